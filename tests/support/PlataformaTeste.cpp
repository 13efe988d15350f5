/*
 * Each platform query returns one of the public fields, and process kills and opened addresses are
 * appended to lists; the installed variant remembers the previous platform before replacing it and
 * restores it on destruction.
 */
#include "tests/support/PlataformaTeste.h"

bool PlataformaTeste::janelaExiste(const QString& titulo)
{
    return janelas.contains(titulo);
}

void PlataformaTeste::encerraProcessos(const QString& nomeExecutavel)
{
    processosEncerrados << nomeExecutavel;
}

int PlataformaTeste::profundidadeCor()
{
    return profundidade;
}

QSize PlataformaTeste::resolucao()
{
    return tamanho;
}

QString PlataformaTeste::nomeComputador()
{
    return nome;
}

bool PlataformaTeste::conectadoInternet()
{
    return internet;
}

bool PlataformaTeste::abreEndereco(const QUrl& endereco)
{
    enderecosAbertos << endereco;
    return abreEnderecos;
}

PlataformaTesteInstalada::PlataformaTesteInstalada()
    : anterior_(&plataforma())
{
    definePlataforma(this);
}

PlataformaTesteInstalada::~PlataformaTesteInstalada()
{
    definePlataforma(anterior_);
}
