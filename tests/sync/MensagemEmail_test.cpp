/*
 * Tests the e-mail code: LeEnderecosEmail reading of typed address lists and its error texts,
 * MensagemEmail::emMime as seen by an outside mail reader, and NovoIdMensagem. The MensagemLida
 * fixture writes the MIME bytes to a temporary .eml file and gets the parsed fields back as JSON
 * from apoioEmail::leEml. It keeps the raw bytes in mime_ for checks on each line. exemplo()
 * builds one message that holds the awkward cases: a quoted name with a comma, markup in the body,
 * a trailing space, long lines, accents and a binary attachment.
 */
#include "sync/MensagemEmail.h"
#include "tests/sync/ApoioEmail.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The exact texts that LeEnderecosEmail puts in erro. invalido appends the offending item exactly
// as typed.
const QString QuebraDeLinha = QStringLiteral("O endereço de e-mail não pode ter quebra de linha.");
const QString Vazio = QStringLiteral("Informe o endereço de e-mail.");
QString invalido(const QString& item) { return QStringLiteral("Endereço de e-mail inválido: ") + item; }

// Accepted forms: items separated by ',' or ';', surrounding spaces and empty items dropped,
// optional display names, quoted names that may hold commas and backslash-escaped quotes, and a
// bare <address> with an empty name. For example, a single address followed by " ; ," gives one
// entry.
TEST(EnderecosEmail, AcceptedLists)
{
    struct Caso
    {
        QString texto;
        QList<EnderecoEmail> esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("compras@loja.com.br"), {{QString(), QStringLiteral("compras@loja.com.br")}}},
        {QStringLiteral("  compras@loja.com.br ; ,"), {{QString(), QStringLiteral("compras@loja.com.br")}}},
        {QStringLiteral("a@x.com, b.c+d@y.com.br;e_f@z.net"),
         {{QString(), QStringLiteral("a@x.com")}, {QString(), QStringLiteral("b.c+d@y.com.br")},
          {QString(), QStringLiteral("e_f@z.net")}}},
        {QStringLiteral("João Peças <joao@loja.com.br>"), {{QStringLiteral("João Peças"), QStringLiteral("joao@loja.com.br")}}},
        {QStringLiteral("\"Silva, Filial 2\" <silva@loja.com.br>, x@y.com"),
         {{QStringLiteral("Silva, Filial 2"), QStringLiteral("silva@loja.com.br")}, {QString(), QStringLiteral("x@y.com")}}},
        {QStringLiteral("\"Diz \\\"oi\\\"\" <a@b.com>"), {{QStringLiteral("Diz \"oi\""), QStringLiteral("a@b.com")}}},
        {QStringLiteral("<a@b.com>"), {{QString(), QStringLiteral("a@b.com")}}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        const ListaEnderecosEmail lista = LeEnderecosEmail(caso.texto);
        EXPECT_EQ(lista.erro, QString());
        EXPECT_EQ(lista.enderecos, caso.esperado);
        // Written back and read again, the list is the same.
        EXPECT_EQ(LeEnderecosEmail(TextoEnderecosEmail(lista.enderecos)).enderecos, caso.esperado);
    }
}

TEST(EnderecosEmail, RefusedTextsSayWhy)
{
    struct Caso
    {
        QString texto;
        QString erro;
    };
    const Caso casos[] = {
        // A line break would let the typed text add headers of its own.
        {QStringLiteral("a@b.com\r\nBcc: todos@concorrente.com"), QuebraDeLinha},
        {QStringLiteral("a@b.com\nBcc: x@y.com"), QuebraDeLinha},
        {QStringLiteral("a@b.com\r"), QuebraDeLinha},
        {QStringLiteral("a@b.com\tx"), invalido(QStringLiteral("a@b.com\tx"))},
        {QStringLiteral("a@b.com, semarroba"), invalido(QStringLiteral("semarroba"))},
        {QStringLiteral("@b.com"), invalido(QStringLiteral("@b.com"))},
        {QStringLiteral("a@"), invalido(QStringLiteral("a@"))},
        {QStringLiteral("a b@c.com"), invalido(QStringLiteral("a b@c.com"))},
        {QStringLiteral("a..b@c.com"), invalido(QStringLiteral("a..b@c.com"))},
        {QStringLiteral(".a@c.com"), invalido(QStringLiteral(".a@c.com"))},
        {QStringLiteral("a@c..com"), invalido(QStringLiteral("a@c..com"))},
        {QStringLiteral("a@-c.com"), invalido(QStringLiteral("a@-c.com"))},
        {QStringLiteral("joão@loja.com"), invalido(QStringLiteral("joão@loja.com"))},
        {QStringLiteral("Nome <a@b.com"), invalido(QStringLiteral("Nome <a@b.com"))},
        {QStringLiteral("Nome <a@b.com> x"), invalido(QStringLiteral("Nome <a@b.com> x"))},
        {QStringLiteral("No\"me <a@b.com>"), invalido(QStringLiteral("No\"me <a@b.com>"))},
        {QStringLiteral("a@b.com>"), invalido(QStringLiteral("a@b.com>"))},
        {QStringLiteral("<a@b.com><c@d.com>"), invalido(QStringLiteral("<a@b.com><c@d.com>"))},
        {QString(), Vazio},
        {QStringLiteral(" ; , "), Vazio},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        const ListaEnderecosEmail lista = LeEnderecosEmail(caso.texto);
        EXPECT_EQ(lista.erro, caso.erro);
        // A refused text never yields a partial list, even when its earlier items were valid.
        EXPECT_TRUE(lista.enderecos.isEmpty());
    }
}

class MensagemLida : public ::testing::Test
{
protected:
    // mime_ keeps the bytes for later checks. Each call overwrites the same m.eml in the fixture's
    // temporary folder. EXPECT is used rather than ASSERT because gtest's ASSERT cannot return
    // from a function that returns a value.
    QJsonObject le(const MensagemEmail& m)
    {
        mime_ = m.emMime();
        const QString caminho = pasta_.filePath(QStringLiteral("m.eml"));
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(mime_);
        arquivo.close();
        return apoioEmail::leEml(caminho);
    }

    // The body lines test HTML escaping, a trailing space, text that looks like a quoted-printable
    // escape, a leading dot, and a 200-character line longer than any transport line. The subject
    // keeps a trailing space, and the name with a comma forces quoting.
    static MensagemEmail exemplo()
    {
        MensagemEmail m;
        m.remetente = {QStringLiteral("Distribuidora Castová Peças Ltda"), QStringLiteral("vendas@castova.com.br")};
        m.destinatarios = {{QStringLiteral("Compras, Matriz"), QStringLiteral("compras@loja.com.br")},
                           {QString(), QStringLiteral("gerente@loja.com.br")}};
        m.confirmacaoLeitura = QStringLiteral("vendas@castova.com.br");
        m.assunto = QStringLiteral("Cotação de Vendas ");
        m.linhasCorpo = {QStringLiteral("Segue anexo nossa cotação de vendas número 000045."), QString(),
                         QStringLiteral("Auto Peças <Centro> & Filhos \"Ltda\""),
                         QStringLiteral("linha com espaço no fim "), QStringLiteral("=3D e . no começo"),
                         QString(200, u'ç')};
        // The offset of -3 * 3600 = -10800 seconds is read back as "-03:00".
        m.data = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7), QTimeZone(-3 * 3600));
        m.idMensagem = QStringLiteral("abc-123@castova.com.br");
        // 37 is odd, so i * 37 % 256 passes through all 256 byte values, zero and high bytes
        // included. The attachment is then true binary behind a PDF header.
        QByteArray pdf("%PDF-1.4\n");
        for (int i = 0; i < 5000; ++i)
            pdf += char(i * 37 % 256);
        m.anexos = {{QStringLiteral("ACME - Cotação No. 000045.pdf"), QStringLiteral("application/pdf"), pdf}};
        return m;
    }

    QTemporaryDir pasta_;
    QByteArray mime_;
};

// An empty "defeitos" array means the reader found nothing malformed. The message id and the
// read-receipt address come back inside angle brackets. The attachment is compared by the SHA-256
// hex of the original bytes rather than by content.
TEST_F(MensagemLida, AMailReaderSeesEveryFieldAsWritten)
{
    const MensagemEmail m = exemplo();
    const QJsonObject lido = le(m);
    EXPECT_EQ(lido[QStringLiteral("defeitos")].toArray(), QJsonArray());
    EXPECT_EQ(lido[QStringLiteral("assunto")].toString(), QStringLiteral("Cotação de Vendas "));
    EXPECT_EQ(lido[QStringLiteral("de_nome")].toString(), QStringLiteral("Distribuidora Castová Peças Ltda"));
    EXPECT_EQ(lido[QStringLiteral("de_endereco")].toString(), QStringLiteral("vendas@castova.com.br"));
    const QJsonArray para{QJsonArray{QStringLiteral("Compras, Matriz"), QStringLiteral("compras@loja.com.br")},
                          QJsonArray{QString(), QStringLiteral("gerente@loja.com.br")}};
    EXPECT_EQ(lido[QStringLiteral("para")].toArray(), para);
    EXPECT_EQ(lido[QStringLiteral("data")].toString(), QStringLiteral("2026-03-09T14:05:07-03:00"));
    EXPECT_EQ(lido[QStringLiteral("id")].toString(), QStringLiteral("<abc-123@castova.com.br>"));
    EXPECT_EQ(lido[QStringLiteral("confirmacao")].toString(), QStringLiteral("<vendas@castova.com.br>"));
    EXPECT_EQ(lido[QStringLiteral("tipo")].toString(), QStringLiteral("multipart/mixed"));
    EXPECT_EQ(lido[QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));

    const QJsonArray anexos = lido[QStringLiteral("anexos")].toArray();
    ASSERT_EQ(anexos.size(), 1);
    const QJsonObject anexo = anexos[0].toObject();
    EXPECT_EQ(anexo[QStringLiteral("nome")].toString(), QStringLiteral("ACME - Cotação No. 000045.pdf"));
    EXPECT_EQ(anexo[QStringLiteral("tipo")].toString(), QStringLiteral("application/pdf"));
    EXPECT_EQ(anexo[QStringLiteral("sha256")].toString(),
              QString::fromLatin1(QCryptographicHash::hash(m.anexos[0].conteudo, QCryptographicHash::Sha256).toHex()));
}

// In the HTML each body line ends in <br>, and &, <, > and " are escaped, so the raw "<Centro>"
// never appears as a tag.
TEST_F(MensagemLida, TheBodyShowsEachLineAndEscapesMarkup)
{
    const QString html = le(exemplo())[QStringLiteral("html")].toString();
    EXPECT_TRUE(html.contains(QStringLiteral("Segue anexo nossa cotação de vendas número 000045.<br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("Auto Peças &lt;Centro&gt; &amp; Filhos &quot;Ltda&quot;<br>")));
    EXPECT_FALSE(html.contains(QStringLiteral("<Centro>")));
    EXPECT_TRUE(html.contains(QStringLiteral("linha com espaço no fim <br>")));
    EXPECT_TRUE(html.contains(QStringLiteral("=3D e . no começo<br>")));
    EXPECT_TRUE(html.contains(QString(200, u'ç') + QStringLiteral("<br>")));
}

// A subject of 22 + 80 characters and a long accented attachment name must be encoded across
// several lines, yet they still read back unchanged.
TEST_F(MensagemLida, EveryLineStaysWithinTheLimitsOfMailTransport)
{
    MensagemEmail m = exemplo();
    m.assunto = QStringLiteral("Complemento de Vendas ") + QString(80, u'é');
    m.anexos[0].nome = QStringLiteral("Distribuidora de Autopeças Castová do Brasil - Complemento No. 000045.pdf");
    const QJsonObject lido = le(m);
    EXPECT_EQ(lido[QStringLiteral("assunto")].toString(), m.assunto);
    EXPECT_EQ(lido[QStringLiteral("anexos")].toArray()[0].toObject()[QStringLiteral("nome")].toString(), m.anexos[0].nome);
    // Splitting on '\n' leaves each line's '\r' attached, so the 78-byte limit counts that CR.
    // Every byte must be below 0x80, which means all non-ASCII text was encoded.
    for (const QByteArray& linha : mime_.split('\n')) {
        EXPECT_LE(linha.size(), 78) << linha.toStdString();
        for (char c : linha)
            ASSERT_TRUE(uchar(c) < 0x80) << "7-bit only: " << linha.toStdString();
    }
    EXPECT_FALSE(mime_.contains("\r\r")) << "every line ends with one CR LF";
    // Equal counts of "\n" and "\r\n" mean every LF is preceded by a CR.
    EXPECT_EQ(mime_.count("\n"), mime_.count("\r\n"));
}

// The part after '@' in the sender becomes the id's domain, and two calls give different ids. A
// sender with no '@' falls back to a fixed ".invalid" domain.
TEST(IdMensagem, UniqueUnderTheSendersDomain)
{
    const QString um = NovoIdMensagem(QStringLiteral("vendas@castova.com.br"));
    EXPECT_TRUE(um.endsWith(QStringLiteral("@castova.com.br")));
    EXPECT_NE(um, NovoIdMensagem(QStringLiteral("vendas@castova.com.br")));
    EXPECT_TRUE(NovoIdMensagem(QStringLiteral("sem-dominio")).endsWith(QStringLiteral("@corvanta.invalid")));
}

} // namespace
