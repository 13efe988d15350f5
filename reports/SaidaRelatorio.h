#pragma once

#include "reports/Relatorio.h"

#include <QString>

class QWidget;

// The three outputs of a report, all drawn by relatorio::Desenha: a PDF file, the printer after
// its dialog, and the preview window.
namespace relatorio {

// Document information of a PDF. Qt writes the title and the creator into the document's
// information; the author and the contact address go into its XMP metadata too.
struct InformacaoPdf
{
    QString autor;
    QString titulo;
    QString contato;
};

// Whole or not at all: false, with an older file of the name left as it was, when the file
// cannot be written.
bool ExportaPdf(const Definicao& definicao, const QString& arquivo, const InformacaoPdf& informacao);

// Shows the printer dialog and prints; false when the user cancels it.
bool Imprime(const Definicao& definicao, QWidget* pai);

struct OpcoesVisualizacao
{
    bool maximizada = false;
    bool sempreVisivel = false;
};

// The modal preview, zoomed to show a whole page. Its window title is the report's title.
void Visualiza(const Definicao& definicao, QWidget* pai, OpcoesVisualizacao opcoes = {});

} // namespace relatorio
