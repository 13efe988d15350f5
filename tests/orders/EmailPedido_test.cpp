/*
 * Exercises mailing an order as a PDF, first the subject and opening line for each kind of order,
 * then the whole flow against a local database holding order 45 and an SMTP server run by the test
 * rig. The flow asks for an address (and first whether to resend when the order was already
 * mailed), checks it, asks for the PDF, sends it or writes it to an outbox folder, and deletes the
 * PDF. It then marks the order row with the sent flag, user code, address and date. The cases
 * check that cancelling or any failure leaves the row and the folder as they were.
 */
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Progresso.h"
#include "orders/EmailPedido.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/Rig.h"
#include "sync/ClienteSmtp.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/ApoioEmail.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

using Registro = MensagensTeste::Registro;
using Situacao = ResultadoEmailPedido::Situacao;

const Rig& rig() { return Rig::instancia(); }

// Discards every progress call, so sending runs without any display.
class ProgressoMudo : public Progresso
{
public:
    void texto(const QString&) override {}
    void acrescenta(const QString&) override {}
    void maximo(int) override {}
    void posicao(int) override {}
};

TEST(TextosEmailPedido, KindTexts)
{
    struct Caso
    {
        QString tipo, assunto, linha;
    };
    // Each subject is the kind followed by " de Vendas " with a trailing space, and the opening
    // line switches between "nosso" and "nossa" to match the kind.
    for (const Caso& caso : {
             Caso{QStringLiteral("Pedido"), QStringLiteral("Pedido de Vendas "),
                  QStringLiteral("Segue anexo nosso pedido de vendas número 000045.")},
             Caso{QStringLiteral("Cotação"), QStringLiteral("Cotação de Vendas "),
                  QStringLiteral("Segue anexo nossa cotação de vendas número 000045.")},
             Caso{QStringLiteral("Complemento"), QStringLiteral("Complemento de Vendas "),
                  QStringLiteral("Segue anexo nosso complemento de vendas número 000045.")}}) {
        const TextosEmailPedido textos = TextosEmail(caso.tipo, QStringLiteral("000045"));
        EXPECT_EQ(textos.assunto, caso.assunto);
        EXPECT_EQ(textos.primeiraLinha, caso.linha);
    }
}

// A local database with order 45 (a quotation), the distributor's settings and a PDF writer
// that records what it was asked for.
class EmailPedidoTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The row matches pedido_ and is what Intacto describes: no sent flag, no user, no date,
        // and an observation that must survive every send.
        apoio::executa(banco_.conexao(),
                       {QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS, COTACAO, COMPLEMENTO, EMAIL, "
                                       "OBS) VALUES (45, '000045', 'Digitado', 'T', 'F', 'antigo@loja.com.br', "
                                       "'observação mantida')")});
        // Ends with a slash because caminhoPdf appends the file name directly.
        globais_.CaminhoSistema = pasta_.path() + u'/';
        globais_.EmpresaNome = QStringLiteral("ACME");
        globais_.EmpresaRazao = QStringLiteral("Distribuidora Castová Ltda");
        globais_.EmpresaEmail = QStringLiteral("vendas@castova.com.br");
        // This code comes back as USUARIO_EMAIL in the row and as usuarioEmail in the result.
        globais_.CodCliente = 1234;

        // Sends over TLS to the rig's port with its credentials and CA file, so the rig can
        // confirm that the message arrived encrypted.
        conta_.host = QStringLiteral("127.0.0.1");
        conta_.porta = rig().smtpTlsPorta();
        conta_.conexaoSegura = true;
        conta_.autentica = true;
        conta_.usuario = rig().valor(QStringLiteral("SMTP_USER"));
        conta_.senha = rig().valor(QStringLiteral("SMTP_PASSWORD"));
        conta_.arquivoCa = rig().valor(QStringLiteral("SMTP_CA_CERT"));
        conta_.tempoLimiteSegundos = 10;

        pedido_.pedido = 45;
        pedido_.codPedido = QStringLiteral("000045");
        pedido_.cotacao = QStringLiteral("T");
        pedido_.complemento = QStringLiteral("F");
        pedido_.email = QStringLiteral("antigo@loja.com.br");
        pedido_.emailEnviado = QStringLiteral("F");
        // The angle brackets and ampersand let the test check that the customer name is
        // HTML-escaped in the body.
        pedido_.razaoCliente = QStringLiteral("Auto Peças <Centro> & Cia");
        pedido_.razaoRepresentante = QStringLiteral("Marcos Ribeiro");

        // Unique among the tests that share the rig, and short enough for the order's column.
        destinatario_ = QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral("@loja.com.br");
    }

    // Reads conta_ and globais_ at each call, so a test changes them before calling, and each call
    // gets a fresh silent progress.
    ResultadoEmailPedido envia(const std::optional<PedidoEmail>& pedido)
    {
        ProgressoMudo progresso;
        return EnviaEmailPedido(pedido, globais_, conta_, geraPdf(), banco_.conexao(), mensagens_, progresso);
    }

    // Records each order number it is asked for, then writes pdf_ to caminhoPdf. When falhaPdf_ is
    // set or the file cannot be opened, it reports the error through the messages and returns an
    // empty path, which the "PDF not written" case expects to end as PdfNaoGerado.
    GeradorPdfEmail geraPdf()
    {
        return [this](int pedido) -> QString {
            pedidosPdf_.push_back(pedido);
            QFile arquivo(caminhoPdf());
            if (falhaPdf_ || !arquivo.open(QIODevice::WriteOnly)) {
                mensagens().erro(QStringLiteral("Não foi possível gravar o arquivo ") + caminhoPdf());
                return {};
            }
            arquivo.write(pdf_);
            return caminhoPdf();
        };
    }

    // Returns the order row's columns joined by "|", with nulls written as "<null>" and the date
    // test as true or false, as the expected strings show.
    QString marcacao()
    {
        return apoio::linhas(banco_.conexao(),
                             QStringLiteral("SELECT EMAIL_ENVIADO, USUARIO_EMAIL, EMAIL, DATA_EMAIL IS NOT NULL, OBS "
                                            "FROM PEDIDOS WHERE PEDIDO = 45"))
            .value(0);
    }

    // Fixed to the quotation name because order 45 is marked COTACAO 'T'.
    QString caminhoPdf() const { return globais_.CaminhoSistema + QStringLiteral("ACME - Cotação No. 000045.pdf"); }

    const QString Intacto = QStringLiteral("<null>|<null>|antigo@loja.com.br|false|observação mantida");

    BancoTeste banco_;
    QTemporaryDir pasta_;
    Globais globais_;
    ContaSmtp conta_;
    PedidoEmail pedido_;
    MensagensTesteInstalado mensagens_;
    QString destinatario_;
    // A real PDF header plus 2048 filler bytes, 2057 bytes in all, so the size check on the
    // attachment means something.
    QByteArray pdf_ = QByteArray("%PDF-1.4\n") + QByteArray(2048, '\x01');
    bool falhaPdf_ = false;
    std::vector<int> pedidosPdf_;
};

TEST_F(EmailPedidoTeste, MailsTheQuotationAndMarksTheOrder)
{
    // The typed answer carries a display name; the message goes to the bare address under
    // "Compras", and the row keeps the full text.
    mensagens_.respondeEntrada(QStringLiteral("Compras <") + destinatario_ + u'>');
    const ResultadoEmailPedido resultado = envia(pedido_);
    ASSERT_EQ(resultado.situacao, Situacao::Enviado);
    // The address box opens with the order's stored address as its default text.
    EXPECT_EQ(mensagens_.registros(),
              (std::vector<Registro>{{Registro::Entrada, QStringLiteral("e-mail:"), QStringLiteral("Envia e-mail Pedido"),
                                      QStringLiteral("antigo@loja.com.br")},
                                     {Registro::Informacao, QStringLiteral("Operação executada com sucesso!")}}));
    EXPECT_EQ(pedidosPdf_, std::vector<int>{45});
    EXPECT_FALSE(QFile::exists(caminhoPdf())) << "the PDF made for the message is removed once it went";

    const QStringList recebidas = rig().mensagensPara(destinatario_);
    ASSERT_EQ(recebidas.size(), 1);
    // The rig stamps this header on messages it received over TLS.
    EXPECT_EQ(Rig::cabecalho(recebidas[0], QStringLiteral("X-Rig-Tls")), QStringLiteral("yes"));
    const QJsonObject lido = apoioEmail::leEml(recebidas[0]);
    EXPECT_EQ(lido[QStringLiteral("assunto")].toString(), QStringLiteral("Cotação de Vendas "));
    EXPECT_EQ(lido[QStringLiteral("de_nome")].toString(), QStringLiteral("Distribuidora Castová Ltda"));
    EXPECT_EQ(lido[QStringLiteral("de_endereco")].toString(), QStringLiteral("vendas@castova.com.br"));
    EXPECT_EQ(lido[QStringLiteral("confirmacao")].toString(), QStringLiteral("<vendas@castova.com.br>"));
    EXPECT_TRUE(lido[QStringLiteral("id")].toString().endsWith(QStringLiteral("@castova.com.br>")));
    EXPECT_FALSE(lido[QStringLiteral("data")].toString().isEmpty());
    EXPECT_EQ(lido[QStringLiteral("para")].toArray(), (QJsonArray{QJsonArray{QStringLiteral("Compras"), destinatario_}}));
    // Everything after the body tag: the lines are joined with <br> and the customer name appears
    // escaped.
    EXPECT_EQ(lido[QStringLiteral("html")].toString().section(QStringLiteral("<body>"), 1).trimmed(),
              QStringLiteral("Segue anexo nossa cotação de vendas número 000045.<br>\n<br>\nAguardamos o retorno.<br>\n"
                             "<br>\nGrato<br>\n<br>\nAuto Peças &lt;Centro&gt; &amp; Cia<br>\n<br>\nMarcos Ribeiro<br>\n"
                             "Distribuidora Castová Ltda<br>\n</body></html>"));
    const QJsonArray anexos = lido[QStringLiteral("anexos")].toArray();
    ASSERT_EQ(anexos.size(), 1);
    EXPECT_EQ(anexos[0].toObject()[QStringLiteral("nome")].toString(), QStringLiteral("ACME - Cotação No. 000045.pdf"));
    EXPECT_EQ(anexos[0].toObject()[QStringLiteral("tamanho")].toInt(), pdf_.size());

    // Marked as sent by user 1234 to the typed address with a date, and OBS is untouched.
    EXPECT_EQ(marcacao(), QStringLiteral("T|1234|Compras <%1>|true|observação mantida").arg(destinatario_));
    EXPECT_EQ(resultado.email, QStringLiteral("Compras <%1>").arg(destinatario_));
    EXPECT_EQ(resultado.usuarioEmail, 1234);
    EXPECT_TRUE(resultado.marcado);
}

TEST_F(EmailPedidoTeste, NoRowAndTheUsersNoChangeNothing)
{
    // With no order at all, the flow stops before asking for anything.
    EXPECT_EQ(envia(std::nullopt).situacao, Situacao::NenhumRegistro);
    EXPECT_EQ(mensagens_.textos(), QStringList{QStringLiteral("Nenhum registro localizado")});

    // Cancelling the address box.
    mensagens_.limpa();
    mensagens_.respondeEntrada(std::nullopt);
    EXPECT_EQ(envia(pedido_).situacao, Situacao::Desistiu);

    // An order already mailed asks first.
    mensagens_.respondePergunta(false);
    pedido_.emailEnviado = QStringLiteral("T");
    EXPECT_EQ(envia(pedido_).situacao, Situacao::Desistiu);
    // The messages are not cleared after the cancelled box, so its prompt is listed first, and the
    // resend question that was answered no stops before any new prompt.
    EXPECT_EQ(mensagens_.textos(),
              (QStringList{QStringLiteral("e-mail:"), QStringLiteral("E-mail já enviado. Deseja enviar novamente")}));

    // None of the three cases reached the PDF writer.
    EXPECT_TRUE(pedidosPdf_.empty());
    EXPECT_FALSE(QFile::exists(caminhoPdf()));
    EXPECT_EQ(marcacao(), Intacto);
}

TEST_F(EmailPedidoTeste, ARefusedAddressIsAskedAgainWithTheTypedText)
{
    pedido_.emailEnviado = QStringLiteral("T");
    mensagens_.respondePergunta(true);
    // A line break followed by a Bcc header must be refused rather than sent.
    const QString injetado = destinatario_ + QStringLiteral("\r\nBcc: todos@concorrente.com");
    mensagens_.respondeEntrada(injetado);
    mensagens_.respondeEntrada(QStringLiteral("sem arroba"));
    // Each address is 12 + 12 = 24 characters, so the two joined by "; " take 50.
    mensagens_.respondeEntrada(destinatario_ + QStringLiteral("; ") + destinatario_.toUpper());
    ASSERT_EQ(envia(pedido_).situacao, Situacao::Enviado);
    const std::vector<Registro> esperado{
        {Registro::Pergunta, QStringLiteral("E-mail já enviado. Deseja enviar novamente")},
        {Registro::Entrada, QStringLiteral("e-mail:"), QStringLiteral("Envia e-mail Pedido"), QStringLiteral("antigo@loja.com.br")},
        {Registro::Erro, QStringLiteral("O endereço de e-mail não pode ter quebra de linha.")},
        {Registro::Entrada, QStringLiteral("e-mail:"), QStringLiteral("Envia e-mail Pedido"), injetado},
        {Registro::Erro, QStringLiteral("Endereço de e-mail inválido: sem arroba")},
        {Registro::Entrada, QStringLiteral("e-mail:"), QStringLiteral("Envia e-mail Pedido"), QStringLiteral("sem arroba")},
        {Registro::Informacao, QStringLiteral("Operação executada com sucesso!")}};
    // Each new prompt offers the text that was just refused as its default.
    EXPECT_EQ(mensagens_.registros(), esperado);
    ASSERT_EQ(rig().mensagensPara(destinatario_).size(), 1);
    // No Bcc header reached the delivered message.
    EXPECT_EQ(Rig::cabecalho(rig().mensagensPara(destinatario_)[0], QStringLiteral("Bcc")), QString());
    // Both addresses do not fit the 40 characters of the column: the first one is kept.
    EXPECT_EQ(marcacao(), QStringLiteral("T|1234|%1|true|observação mantida").arg(destinatario_));
}

TEST_F(EmailPedidoTeste, OnlyWholeAddressesThatFitTheColumnAreKept)
{
    // With an outbox folder the message is written to a file, so no SMTP delivery is needed here.
    conta_.pastaSaida = pasta_.filePath(QStringLiteral("CaixaSaida"));
    struct Caso
    {
        QString digitado, guardado;
    };
    // Each address is 13 characters. Two joined by ", " take 28, and a third would take 43, past
    // the 40 of the column, so two are kept.
    for (const Caso& caso : {Caso{QStringLiteral("a@loja.com.br, b@loja.com.br, c@loja.com.br"),
                                  QStringLiteral("a@loja.com.br, b@loja.com.br")},
                             // Not even the first fits: the address the order had stays.
                             Caso{QStringLiteral("departamento.de.compras.matriz@loja.com.br"),
                                  QStringLiteral("a@loja.com.br, b@loja.com.br")}}) {
        SCOPED_TRACE(caso.digitado.toStdString());
        // The resend question is driven by pedido_, not by the row, so clearing the flag keeps it
        // from being asked.
        pedido_.emailEnviado = QStringLiteral("F");
        mensagens_.respondeEntrada(caso.digitado);
        ASSERT_EQ(envia(pedido_).situacao, Situacao::Enviado);
        EXPECT_EQ(marcacao(), QStringLiteral("T|1234|%1|true|observação mantida").arg(caso.guardado));
    }
}

TEST_F(EmailPedidoTeste, FailuresLeaveTheOrderAsItWas)
{
    struct Caso
    {
        const char* nome;
        std::function<void()> prepara;
        Situacao situacao;
        std::vector<Registro> mensagens;
    };
    const QString suporte = QStringLiteral("Entre em contato com o nosso suporte.");
    // Test server that stops answering once the message text has been sent; only the second case
    // points at it.
    apoioEmail::ServidorSmtpParado parado(apoioEmail::ServidorSmtpParado::Modo::ParaNoFimDosDados);
    const Caso casos[] = {
        {"wrong password", [&] { conta_.senha = QStringLiteral("errada"); }, Situacao::SemConexao,
         {{Registro::Erro, QStringLiteral("Não foi possível conectar-se ao servidor.")},
          {Registro::Erro, QStringLiteral("Erro ao conectar no servidor de e-mail ")},
          {Registro::Informacao, suporte}}},
        {"server silent after the text",
         [&] {
             // Plain, unauthenticated connection with a one-second limit, so the silent server
             // fails the send quickly.
             conta_.conexaoSegura = conta_.autentica = false;
             conta_.porta = parado.porta();
             conta_.tempoLimiteSegundos = 1;
         },
         Situacao::FalhaEnvio,
         {{Registro::Erro, QStringLiteral("Erro ao enviar e-mail ")}, {Registro::Informacao, suporte}}},
        {"sender address from the distributor is not one address",
         [&] { globais_.EmpresaEmail = QStringLiteral("vendas@castova.com.br\r\nBcc: x@y.com"); }, Situacao::FalhaEnvio,
         {{Registro::Erro, QStringLiteral("Erro ao enviar e-mail ")}, {Registro::Informacao, suporte}}},
        {"PDF not written", [&] { falhaPdf_ = true; }, Situacao::PdfNaoGerado,
         {{Registro::Erro, QStringLiteral("Não foi possível gravar o arquivo ") + caminhoPdf()}}},
    };
    // Every case starts from these good settings, so one case's change does not reach the next.
    const ContaSmtp contaBoa = conta_;
    const Globais globaisBons = globais_;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        conta_ = contaBoa;
        globais_ = globaisBons;
        falhaPdf_ = false;
        caso.prepara();
        mensagens_.limpa();
        // Each case answers the address box with the bare address, so the expected records always
        // start with that prompt.
        mensagens_.respondeEntrada(destinatario_);
        EXPECT_EQ(envia(pedido_).situacao, caso.situacao);
        std::vector<Registro> esperado{{Registro::Entrada, QStringLiteral("e-mail:"),
                                        QStringLiteral("Envia e-mail Pedido"), QStringLiteral("antigo@loja.com.br")}};
        esperado.insert(esperado.end(), caso.mensagens.begin(), caso.mensagens.end());
        EXPECT_EQ(mensagens_.registros(), esperado);
        EXPECT_EQ(marcacao(), Intacto);
        // The PDF is removed on failure as well as on success.
        EXPECT_FALSE(QFile::exists(caminhoPdf())) << "nor does a failed sending keep it";
    }
    // None of the failing cases delivered anything to this address.
    EXPECT_TRUE(rig().mensagensPara(destinatario_).isEmpty());
}

TEST_F(EmailPedidoTeste, TheOutboxSaysWhereTheMessageWent)
{
    conta_.pastaSaida = pasta_.filePath(QStringLiteral("CaixaSaida"));
    mensagens_.respondeEntrada(destinatario_);
    const ResultadoEmailPedido resultado = envia(pedido_);
    ASSERT_EQ(resultado.situacao, Situacao::Enviado);
    const QStringList arquivos = QDir(conta_.pastaSaida).entryList({QStringLiteral("*.eml")}, QDir::Files);
    ASSERT_EQ(arquivos.size(), 1);
    // The result and the success message give the file's path in native separators.
    const QString destino = QDir::toNativeSeparators(QDir(conta_.pastaSaida).filePath(arquivos[0]));
    EXPECT_EQ(resultado.destino, destino);
    EXPECT_EQ(mensagens_.registros().back(),
              (Registro{Registro::Informacao,
                        QStringLiteral("Operação executada com sucesso!\nO e-mail foi gravado em ") + destino}));
    EXPECT_EQ(apoioEmail::leEml(destino)[QStringLiteral("anexos")].toArray().size(), 1);
    // Writing to the outbox delivers nothing through the server, yet the order is still marked
    // below.
    EXPECT_TRUE(rig().mensagensPara(destinatario_).isEmpty());
    // Only the flag and user code are compared, the first seven characters of the row.
    EXPECT_EQ(marcacao().left(7), QStringLiteral("T|1234|"));
}

} // namespace
