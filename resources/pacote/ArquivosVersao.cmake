# Run when the package is assembled: the files that carry the package's version.
set(versao "$ENV{CORVANTA_VERSAO_PACOTE}")
if(versao STREQUAL "")
  set(versao "${CORVANTA_VERSAO_PADRAO}")
endif()
set(raiz "$ENV{DESTDIR}")
file(WRITE "${raiz}${CMAKE_INSTALL_PREFIX}/pacote.versao" "${versao}\n")

set(documentos "${raiz}/usr/share/doc/${CORVANTA_PACOTE_NOME}")
file(MAKE_DIRECTORY "${documentos}")
string(TIMESTAMP data "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE "${documentos}/changelog"
"${CORVANTA_PACOTE_NOME} (${versao}) stable; urgency=medium

  * Versão ${versao}.

 -- Corvanta Network <suporte@corvanta.example>  ${data}
")
execute_process(COMMAND gzip -9nf "${documentos}/changelog" COMMAND_ERROR_IS_FATAL ANY)
