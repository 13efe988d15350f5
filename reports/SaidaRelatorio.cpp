/*
 * Sends a report definition to one of three outputs: a PDF file, a printer chosen in a dialog, or
 * a modal preview. Each sets up a device with an A4 page, the definition's margins and its title,
 * then hands it to Desenha, which does all the layout and drawing.
 */
#include "reports/SaidaRelatorio.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSaveFile>

namespace relatorio {

namespace {

QByteArray Xmp(const InformacaoPdf& info)
{
    // Escaping keeps characters such as & or < in the title, author or contact from breaking the
    // XML. The author fills both creator fields.
    const auto e = [](const QString& texto) { return texto.toHtmlEscaped(); };
    const QString xmp = QStringLiteral(
        "<?xpacket begin='\uFEFF' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
        " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n"
        "    xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\"\n"
        "    xmlns:Iptc4xmpCore=\"http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/\">\n"
        "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">%1</rdf:li></rdf:Alt></dc:title>\n"
        "   <dc:creator><rdf:Seq><rdf:li>%2</rdf:li></rdf:Seq></dc:creator>\n"
        "   <xmp:CreatorTool>%2</xmp:CreatorTool>\n"
        "   <Iptc4xmpCore:CreatorContactInfo rdf:parseType=\"Resource\">\n"
        "    <Iptc4xmpCore:CiEmailWork>%3</Iptc4xmpCore:CiEmailWork>\n"
        "   </Iptc4xmpCore:CreatorContactInfo>\n"
        "  </rdf:Description>\n"
        " </rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end='w'?>").arg(e(info.titulo), e(info.autor), e(info.contato));
    return xmp.toUtf8();
}

QPageLayout Layout(const Definicao& definicao)
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, definicao.margensMm, QPageLayout::Millimeter);
}

} // namespace

bool ExportaPdf(const Definicao& definicao, const QString& arquivo, const InformacaoPdf& informacao)
{
    // Written under a temporary name and put in place only once whole: a failure part way (a
    // full disk) leaves the older file, or none, never half a document.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    {
        // The writer lives in its own scope, so it has finished writing the PDF into saida before
        // commit runs.
        QPdfWriter escritor(&saida);
        escritor.setTitle(informacao.titulo);
        escritor.setCreator(informacao.autor);
        escritor.setDocumentXmpMetadata(Xmp(informacao));
        // The resolution is 600 dpi, and Desenha scales points to it.
        escritor.setResolution(600);
        Desenha(escritor, definicao, QDateTime::currentDateTime());
    }
    return saida.commit();
}

bool Imprime(const Definicao& definicao, QWidget* pai)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(Layout(definicao));
    impressora.setDocName(definicao.titulo);
    QPrintDialog dialogo(&impressora, pai);
    // Cancelling the dialog prints nothing and returns false.
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    // true keeps the paper and margins the user picked in the dialog.
    Desenha(impressora, definicao, QDateTime::currentDateTime(), true);
    return true;
}

void Visualiza(const Definicao& definicao, QWidget* pai, OpcoesVisualizacao opcoes)
{
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPageLayout(Layout(definicao));
    impressora.setDocName(definicao.titulo);
    // The time is taken once, so every repaint of the preview shows the same print time.
    const QDateTime impressao = QDateTime::currentDateTime();

    QPrintPreviewDialog dialogo(&impressora, pai);
    dialogo.setWindowTitle(definicao.titulo);
    // The preview can ask for its pages more than once, and each request repaints the whole
    // report. The lambda captures definicao by reference, which holds because exec blocks until
    // the dialog closes.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&definicao, impressao](QPrinter* p) { Desenha(*p, definicao, impressao, true); });
    // If the dialog has no preview widget child, it keeps its default zoom.
    if (auto* visao = dialogo.findChild<QPrintPreviewWidget*>())
        visao->setZoomMode(QPrintPreviewWidget::FitInView);
    if (opcoes.sempreVisivel)
        dialogo.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (opcoes.maximizada)
        dialogo.setWindowState(dialogo.windowState() | Qt::WindowMaximized);
    dialogo.exec();
}

} // namespace relatorio
