# The Debian package (program under /opt/corvanta, desktop entry, icons) and the portable
# archive (one folder, as the build keeps it). scripts/package makes both; the version of a
# package comes from CORVANTA_VERSAO_PACOTE when set, else the project's.
set(CORVANTA_PACOTE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CORVANTA_PACOTE_NOME corvanta-cliente)
# cpack installs what is already built: packaging never starts a build of everything.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The program folder, in both artefacts.
install(TARGETS zuziro-revedav corvanta-cliente DESTINATION . COMPONENT programa)
install(FILES ${CORVANTA_BANCO_MODELO} ${CMAKE_CURRENT_SOURCE_DIR}/resources/imagens/logorel.jpg
        DESTINATION . COMPONENT programa)

# The Debian package only: the mark that makes the launcher run a per-user copy, the desktop
# entry, icons and the files Debian asks of every package.
install(CODE "set(CORVANTA_PACOTE_NOME ${CORVANTA_PACOTE_NOME})
              set(CORVANTA_VERSAO_PADRAO ${PROJECT_VERSION})
              include(${CORVANTA_PACOTE_DIR}/ArquivosVersao.cmake)"
        COMPONENT pacote)
install(FILES ${CORVANTA_PACOTE_DIR}/corvanta-cliente.desktop
        DESTINATION /usr/share/applications COMPONENT pacote)
foreach(tamanho 16 24 32 48 64 128 256)
  install(FILES ${CORVANTA_PACOTE_DIR}/icones/${tamanho}.png
          DESTINATION /usr/share/icons/hicolor/${tamanho}x${tamanho}/apps
          RENAME ${CORVANTA_PACOTE_NOME}.png COMPONENT pacote)
endforeach()
install(FILES ${CORVANTA_PACOTE_DIR}/copyright
        DESTINATION /usr/share/doc/${CORVANTA_PACOTE_NOME} COMPONENT pacote)
install(FILES ${CORVANTA_PACOTE_DIR}/lintian-overrides
        DESTINATION /usr/share/lintian/overrides RENAME ${CORVANTA_PACOTE_NOME} COMPONENT pacote)

set(CPACK_PACKAGE_NAME ${CORVANTA_PACOTE_NOME})
set(CPACK_PACKAGE_VENDOR "Corvanta Network")
set(CPACK_PACKAGE_CONTACT "Corvanta Network <suporte@corvanta.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Cliente de pedidos de autopeças do distribuidor")
set(CPACK_PACKAGE_DESCRIPTION "A loja consulta o catálogo do distribuidor com os seus preços, digita\npedidos mesmo sem conexão e os envia ao distribuidor; imprime e envia\npor e-mail os pedidos em PDF.")
set(CPACK_STRIP_FILES ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Loaded at run time, so no library link names them: the Qt platform plugins and translations,
# and the Firebird engine that opens the local database embedded.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qt6-translations-l10n, firebird3.0-server-core")
set(CPACK_PROJECT_CONFIG_FILE ${CORVANTA_PACOTE_DIR}/PorGerador.cmake)
set(CPACK_GENERATOR "DEB;TGZ")
include(CPack)

if(BUILD_TESTING)
  add_test(NAME pacote COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/launcher/pacote_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(pacote PROPERTIES TIMEOUT 900)
endif()
