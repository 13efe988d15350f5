/*
 * Loads named PNGs from the program's resources and keeps a cache for the whole run. The start-up
 * fills it from the icon and bitmap lists, and ImagemCompartilhada serves from it, loading and
 * keeping any name that is missing or null.
 */
#include "ui/Imagens.h"

#include <QHash>

namespace {

QPixmap carregaRecurso(const QString& nome)
{
    // Only plain names reach the resource path.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\')))
        return {};
    // A name such as "Lupa" becomes ":/imagens/Lupa.png".
    return QPixmap(QStringLiteral(":/imagens/%1.png").arg(nome));
}

QHash<QString, QPixmap>& guardadas()
{
    // A function-local static, built on first use by any caller.
    static QHash<QString, QPixmap> imagens;
    return imagens;
}

const QStringList icones = {
    QStringLiteral("Usuario"), QStringLiteral("SetaUp"), QStringLiteral("Mais"), QStringLiteral("Menos"),
    QStringLiteral("Lupa"), QStringLiteral("SetaDown"), QStringLiteral("MaisA"), QStringLiteral("MenosA"),
    QStringLiteral("MaisV"), QStringLiteral("MenosV"),
};
const QStringList bitmaps = {
    QStringLiteral("Consulta_Top"), QStringLiteral("Consulta_Left"), QStringLiteral("Consulta_Left_Bottom"),
    QStringLiteral("Consulta_Bottom_Right"), QStringLiteral("Resultado_Pesquisa"), QStringLiteral("Barra_Divisao"),
    QStringLiteral("Logo_Relatorio"),
};

} // namespace

QPixmap ImageIcon(const QString& nome)
{
    return carregaRecurso(nome);
}

QPixmap ImageBmp(const QString& nome)
{
    return carregaRecurso(nome);
}

QStringList NomesImagensCompartilhadas()
{
    return icones + bitmaps;
}

bool CarregaImagensCompartilhadas()
{
    bool todas = true;
    for (const QString& nome : icones + bitmaps) {
        // Both lists load the same way; the split only chooses which of the two loaders runs.
        const QPixmap imagem = icones.contains(nome) ? ImageIcon(nome) : ImageBmp(nome);
        // One failure makes the result false, yet the loop still loads every remaining name.
        todas = todas && !imagem.isNull();
        // A failed load is kept as a null pixmap, which ImagemCompartilhada treats as missing and
        // tries again.
        guardadas().insert(nome, imagem);
    }
    return todas;
}

QPixmap ImagemCompartilhada(const QString& nome)
{
    auto it = guardadas().constFind(nome);
    if (it != guardadas().constEnd() && !it->isNull())
        return *it;
    const QPixmap imagem = carregaRecurso(nome);
    if (!imagem.isNull())
        guardadas().insert(nome, imagem);
    return imagem;
}
