/*
 * Produces an order's document as a PDF in the system folder, a PDF for mailing in a temporary
 * folder, a printout or a preview. Each call builds its own TQrpPedVenda01 on the local connection
 * and opens it through Abre, which sets the order key and the title. When opening fails, nothing
 * else happens. Exporta writes the PDF; when it cannot, it shows an error and returns an empty
 * path.
 */
#include "reports/DocumentoPedido.h"

#include "data/Arquivos.h"
#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "reports/PartesRelatorio.h"
#include "reports/QrpPedVenda01_f.h"
#include "reports/SaidaRelatorio.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Venda titles the PDFs and the printout; Compra is used only by the preview.
enum class Titulo { Venda, Compra };

bool Abre(TQrpPedVenda01& documento, int pedido, Titulo titulo)
{
    // The key is set before abre, and the title is built only after a successful open, from the
    // species and displayed number.
    documento.CodigoID = pedido;
    if (!documento.abre())
        return false;
    documento.qrNomeRel = documento.especie()
        + (titulo == Titulo::Venda ? QStringLiteral(" Venda No. ") : QStringLiteral(" de Compra No. "))
        + documento.codPedido();
    return true;
}

// The PDFs made only to be mailed: a folder of this run's own among the system's temporary
// files, gone when the program ends (each file goes as soon as its message was sent).
QString PastaPdfEmail()
{
    // As a function-local static the folder is made on the first call and reused for the run;
    // QTemporaryDir fills the XXXXXX with random characters and removes the folder when destroyed
    // at exit.
    static const QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/corvanta-email-XXXXXX"));
    return pasta.isValid() ? pasta.path() : QString();
}

// Writes the document into the folder; the file name is made safe as one plain name.
QString Exporta(const TQrpPedVenda01& documento, const QString& pasta, const QString& nome)
{
    const QString arquivo = QDir(pasta).filePath(relatorio::NomeArquivoSeguro(nome));
    const relatorio::InformacaoPdf informacao{QStringLiteral("Corvanta Network"),
                                              documento.especie() + QStringLiteral(" de vendas"),
                                              Configuracoes().contatoDocumentos()};
    if (!relatorio::ExportaPdf(documento.definicao(), arquivo, informacao)) {
        mensagens().erro(QStringLiteral("Não foi possível gravar o arquivo ") + arquivo);
        return {};
    }
    return arquivo;
}

} // namespace

QString EspeciePedido(const QString& complemento, const QString& cotacao)
{
    // The complement flag wins over the quotation flag when both are "T".
    if (complemento == QLatin1String("T"))
        return QStringLiteral("Complemento");
    if (cotacao == QLatin1String("T"))
        return QStringLiteral("Cotação");
    return QStringLiteral("Pedido");
}

QString GeraPdfPedido(fb::Conexao& local, int pedido)
{
    TQrpPedVenda01 documento(local);
    if (!Abre(documento, pedido, Titulo::Venda))
        return {};
    const QString pasta = Globais::atual().CaminhoSistema + QStringLiteral("PDF");
    // The error shows only when the folder is missing and cannot be created.
    if (!DiretorioExiste(pasta) && !CriaDiretorio(pasta)) {
        mensagens().erro(QStringLiteral("Não foi possível criar a pasta para os pdfs. Verifique suas permissões."));
        return {};
    }
    // The saved file's name ends in the internal key; the mailed copy leaves it out and shows only
    // the displayed number.
    return Exporta(documento, pasta,
                   Globais::atual().EmpresaNome + QStringLiteral(" - ") + documento.especie() + QStringLiteral(" No. ")
                       + documento.codPedido() + QStringLiteral(" - ") + QString::number(pedido) + QStringLiteral(".pdf"));
}

QString GeraPdfEmailPedido(fb::Conexao& local, int pedido)
{
    TQrpPedVenda01 documento(local);
    if (!Abre(documento, pedido, Titulo::Venda))
        return {};
    const QString pasta = PastaPdfEmail();
    if (pasta.isEmpty()) {
        mensagens().erro(QStringLiteral("Não foi possível criar a pasta temporária para o PDF do e-mail."));
        return {};
    }
    return Exporta(documento, pasta,
                   Globais::atual().EmpresaNome + QStringLiteral(" - ") + documento.especie() + QStringLiteral(" No. ")
                       + documento.codPedido() + QStringLiteral(".pdf"));
}

void ImprimePedido(fb::Conexao& local, int pedido, QWidget* pai)
{
    TQrpPedVenda01 documento(local);
    if (Abre(documento, pedido, Titulo::Venda))
        relatorio::Imprime(documento.definicao(), pai);
}

void VisualizaPedido(fb::Conexao& local, int pedido, QWidget* pai)
{
    TQrpPedVenda01 documento(local);
    if (Abre(documento, pedido, Titulo::Compra))
        relatorio::Visualiza(documento.definicao(), pai);
}
