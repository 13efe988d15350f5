#pragma once

// Helpers of the document tests: rows written into a test database, the global state of a
// distributor, and the text of a PDF as poppler's pdftotext reads it.

#include "data/Globais.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

using Valores = QMap<QString, QVariant>;

inline void InsereLinha(fb::Conexao& conexao, const QString& tabela, const Valores& valores)
{
    QStringList nomes, parametros;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        nomes << it.key();
        parametros << QLatin1Char(':') + it.key();
    }
    fb::Transacao t(conexao, fb::Transacao::Modo::Autocommit);
    fb::Comando q(conexao, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(", "), parametros.join(", ")));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        q.parametro(it.key(), it.value());
    q.executa(t);
}

// A program folder of its own and the distributor's data, put back afterwards.
class DistribuidorTeste
{
public:
    DistribuidorTeste() : anterior_(Globais::atual())
    {
        Globais& g = Globais::atual();
        g.CaminhoSistema = pasta_.path() + QLatin1Char('/');
        g.EmpresaNome = QStringLiteral("ACME");
        g.EmpresaRazao = QStringLiteral("ACME Distribuidora de Peças Ltda");
        g.EmpresaEndereco = QStringLiteral("Rua das Oficinas, 120");
        g.EmpresaBairro = QStringLiteral("Centro");
        g.EmpresaCep = QStringLiteral("89010-000");
        g.EmpresaFone1 = QStringLiteral("47 3333-1000");
        g.EmpresaFax = QStringLiteral("47 3333-1001");
        g.EmpresaEmail = QStringLiteral("vendas@acme.com.br");
        g.EmpresaSite = QStringLiteral("www.acme.com.br");
    }
    ~DistribuidorTeste() { Globais::atual() = anterior_; }

    QString pasta() const { return pasta_.path() + QLatin1Char('/'); }

private:
    Globais anterior_;
    QTemporaryDir pasta_;
};

inline QString SaidaDe(const QString& programa, const QStringList& argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " failed: " << processo.readAllStandardError().toStdString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The text of the PDF (or of one page), laid out as on paper.
inline QString TextoPdf(const QString& arquivo, int pagina = 0)
{
    QStringList argumentos{QStringLiteral("-layout")};
    if (pagina > 0)
        argumentos << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    return SaidaDe(QStringLiteral("pdftotext"), argumentos << arquivo << QStringLiteral("-"));
}

// One field of pdfinfo's answer ("Title", "Creator", "Pages").
inline QString InfoPdf(const QString& arquivo, const QString& campo)
{
    const QString saida = SaidaDe(QStringLiteral("pdfinfo"), {arquivo});
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(campo), QRegularExpression::MultilineOption);
    return re.match(saida).captured(1).trimmed();
}

inline int PaginasPdf(const QString& arquivo)
{
    return InfoPdf(arquivo, QStringLiteral("Pages")).toInt();
}

inline int Ocorrencias(const QString& texto, const QString& trecho)
{
    return int(texto.count(trecho));
}
