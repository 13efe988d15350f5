/*
 * Reads a line edit's text as the user sees it and pairs it with the text the same mask shows when
 * empty, so the filter can tell an untouched masked field from one holding data.
 */
#include "ui/CondicaoCampo.h"

#include <QLineEdit>

namespace {

QString textoMostrado(const QLineEdit* campo)
{
    // displayText includes the mask's separators and blanks; an unmasked field gives its plain
    // text.
    return campo->inputMask().isEmpty() ? campo->text() : campo->displayText();
}

QString textoVazioDaMascara(const QLineEdit* campo)
{
    if (campo->inputMask().isEmpty())
        return {};
    // A throwaway field with the same mask yields the empty look without touching the real field.
    QLineEdit vazio;
    vazio.setInputMask(campo->inputMask());
    return vazio.displayText();
}

} // namespace

CondicaoFiltro CondicaoDoCampo(const QLineEdit* campo, const QString& coluna, bool excluido)
{
    CondicaoFiltro c = CondicaoFiltro::campo(coluna.isEmpty() ? ColunaDoComponente(campo->objectName()) : coluna,
                                             textoMostrado(campo), textoVazioDaMascara(campo));
    c.excluido = excluido;
    return c;
}

CondicaoFiltro CondicaoDoIntervalo(const QLineEdit* inicial, const QLineEdit* final, const QString& coluna)
{
    CondicaoFiltro c = CondicaoFiltro::intervalo(coluna, textoMostrado(inicial), textoMostrado(final));
    // The empty text comes from the initial field only, so both fields of a pair are expected to
    // share one mask.
    c.mascaraVazia = textoVazioDaMascara(inicial);
    return c;
}
