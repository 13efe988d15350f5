# The demo distributor's FTP side as a folder of the build: photo archives and the signed
# launcher archive; the client's settings name the folder in place of the FTP host and carry
# the public key of the pair made for the demo. Made again when the demo database or the
# launcher program changes.
add_executable(corvanta-demo-arquivos ${CMAKE_CURRENT_LIST_DIR}/geraarquivos_main.cpp)
target_link_libraries(corvanta-demo-arquivos PRIVATE corvanta)

set(CORVANTA_DEMO_FTP ${CMAKE_BINARY_DIR}/demo/ftp)
set(CORVANTA_DEMO_FTP_PRONTO ${CMAKE_BINARY_DIR}/demo/ftp.pronto)
add_custom_command(
  OUTPUT ${CORVANTA_DEMO_FTP_PRONTO}
  COMMAND corvanta-demo-arquivos ${CORVANTA_DEMO_BANCO} ${CORVANTA_DEMO_FTP} $<TARGET_FILE:zuziro-revedav>
          ${CMAKE_BINARY_DIR}/corvanta.ini
  COMMAND ${CMAKE_COMMAND} -E touch ${CORVANTA_DEMO_FTP_PRONTO}
  DEPENDS ${CORVANTA_DEMO_BANCO} zuziro-revedav corvanta-demo-arquivos
  COMMENT "Filling the demo FTP folder demo/ftp (photos, signed launcher archive)")
add_custom_target(arquivos_demo ALL DEPENDS ${CORVANTA_DEMO_FTP_PRONTO})
# The demo database is made by its own target first, so this one never makes it a second time
# in parallel.
add_dependencies(arquivos_demo distribuidor_demo)
