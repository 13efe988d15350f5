#pragma once

#include <QList>
#include <QString>

// A supplier's logo on the main brands screen; the supplier is written as the distributor
// writes RAZAO_FOR, and a click searches it.
struct LogoMarca
{
    QString imagem;
    QString fornecedor;
};

// The brands page of one company build.
struct PainelMarcas
{
    QString empresa; // the build's company identifier
    QString nome;    // the panel's component name
    QString titulo;  // title picture; empty for none
    QList<LogoMarca> logos;
};

// Every company build that has a brands page. Only the demo distributor's (castova) brand
// pictures are part of this build; the other companies' pages carry no logos yet.
const QList<PainelMarcas>& PaineisMarcas();

// The page of a company identifier; nothing when it has none.
const PainelMarcas* PainelDaEmpresa(const QString& empresa);
