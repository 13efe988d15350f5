/*
 * Reads address lists typed by the user and writes a MIME message. LeEnderecosEmail rejects line
 * breaks, splits the text with itens, rejects control characters, and parses each piece with
 * leItem, which checks the display name, the local part and the domain. TextoEnderecosEmail turns
 * parsed addresses back into editable text. MensagemEmail::emMime writes the headers, folding them
 * and using UTF-8 encoded words for text that is not printable ASCII. It follows them with a
 * quoted-printable HTML body and base64 attachments, separated by a fresh random boundary.
 * NovoIdMensagem builds a Message-ID from a UUID and the sender's domain.
 */
#include "sync/MensagemEmail.h"

#include <QRegularExpression>
#include <QUuid>

#include <optional>

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

// --- reading addresses -------------------------------------------------------

bool ehAtext(QChar c)
{
    // Characters above 0x7E are rejected first, because isLetterOrNumber would also accept
    // non-ASCII letters such as 'é'.
    if (c.unicode() > 0x7E)
        return false;
    if (c.isLetterOrNumber())
        return true;
    // The cast to char keeps the value, since c is at most 0x7E here.
    return QByteArrayView("!#$%&'*+/=?^_`{|}~-").contains(char(c.unicode()));
}

bool localValido(const QString& local)
{
    // For example ".ana", "ana." and "a..b" all fail, as does any local part longer than 64
    // characters.
    if (local.isEmpty() || local.size() > 64 || local.startsWith(u'.') || local.endsWith(u'.') ||
        local.contains(QLatin1String("..")))
        return false;
    for (QChar c : local) {
        if (c != u'.' && !ehAtext(c))
            return false;
    }
    return true;
}

bool dominioValido(const QString& dominio)
{
    if (dominio.isEmpty() || dominio.size() > 253)
        return false;
    // An empty label rejects a trailing or doubled dot: "x.com." and "x..com" both fail.
    for (const QString& rotulo : dominio.split(u'.')) {
        if (rotulo.isEmpty() || rotulo.size() > 63 || rotulo.startsWith(u'-') || rotulo.endsWith(u'-'))
            return false;
        for (QChar c : rotulo) {
            if (c.unicode() > 0x7E || !(c.isLetterOrNumber() || c == u'-'))
                return false;
        }
    }
    return true;
}

bool enderecoValido(const QString& endereco)
{
    // arroba > 0 rejects both a missing '@' (-1) and an address that starts with '@'.
    const qsizetype arroba = endereco.lastIndexOf(u'@');
    return arroba > 0 && localValido(endereco.left(arroba)) && dominioValido(endereco.mid(arroba + 1));
}

// Splits at commas and semicolons that stand outside quotes and angle brackets.
QStringList itens(const QString& texto)
{
    QStringList partes{QString()};
    bool aspas = false;
    bool escape = false;
    bool angulo = false;
    for (QChar c : texto) {
        // An escape is only recognised inside quotes. The escaped character is copied as it is and
        // cannot end the quoted string.
        if (escape) {
            escape = false;
        } else if (aspas && c == u'\\') {
            escape = true;
        } else if (c == u'"') {
            aspas = !aspas;
        } else if (!aspas && c == u'<') {
            angulo = true;
        } else if (!aspas && c == u'>') {
            angulo = false;
        } else if (!aspas && !angulo && (c == u',' || c == u';')) {
            partes.append(QString());
            continue;
        }
        // Quotes, brackets and backslashes stay in the part so that leItem can parse them.
        partes.last().append(c);
    }
    return partes;
}

// A display name as typed: a quoted string loses its quotes and escapes; a bare one may not
// hold quotes or brackets of its own.
std::optional<QString> nomeExibicao(const QString& texto)
{
    if (texto.size() >= 2 && texto.startsWith(u'"') && texto.endsWith(u'"')) {
        QString nome;
        bool escape = false;
        // The interior is unescaped: `"A \"B\""` gives A "B".
        for (QChar c : QStringView(texto).sliced(1, texto.size() - 2)) {
            if (!escape && c == u'\\') {
                escape = true;
                continue;
            }
            // An unescaped quote inside the quoted name means the quoted string ended early, so
            // the name is rejected.
            if (!escape && c == u'"')
                return std::nullopt;
            escape = false;
            nome += c;
        }
        // A trailing lone backslash escapes nothing and is rejected.
        if (escape)
            return std::nullopt;
        return nome;
    }
    for (QChar c : texto) {
        if (c == u'"' || c == u'<' || c == u'>')
            return std::nullopt;
    }
    return texto;
}

std::optional<EnderecoEmail> leItem(const QString& item)
{
    // Without '<', the whole item must be a bare address with an empty name.
    const qsizetype abre = item.indexOf(u'<');
    if (abre < 0) {
        if (!enderecoValido(item))
            return std::nullopt;
        return EnderecoEmail{QString(), item};
    }
    if (!item.endsWith(u'>') || item.indexOf(u'<', abre + 1) >= 0 || item.indexOf(u'>') != item.size() - 1)
        return std::nullopt;
    const QString endereco = item.sliced(abre + 1, item.size() - abre - 2).trimmed();
    const std::optional<QString> nome = nomeExibicao(item.left(abre).trimmed());
    if (!nome || !enderecoValido(endereco))
        return std::nullopt;
    return EnderecoEmail{*nome, endereco};
}

// --- writing headers ---------------------------------------------------------

bool asciiImprimivel(const QString& texto)
{
    for (QChar c : texto) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// Characters an encoded word may carry as they are, anywhere in a header (RFC 2047, 5 (3)).
bool livreEmPalavraCodificada(char c)
{
    // Every other byte, including '=', '?' and '_', must be hex-escaped inside a Q word.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!*+-/").contains(c);
}

// UTF-8 "Q" encoded words, never cutting a character in two, joined by folding white space
// (which a reader drops between encoded words). Each line stays within 78 characters: the first
// word starts at `coluna` of its line, the following ones after a blank, and `reserva`
// characters are left free at the end for what follows the words (a quote, a semicolon).
QByteArray palavrasCodificadas(const QString& texto, qsizetype coluna, qsizetype reserva = 0)
{
    static const QByteArray inicio = QByteArrayLiteral("=?UTF-8?Q?");
    static const QByteArray fim = QByteArrayLiteral("?=");
    constexpr qsizetype Linha = 78;
    constexpr qsizetype Palavra = 75;
    QList<QByteArray> palavras{QByteArray()};
    // The first word's limit depends on its start column. For the subject, coluna 9 and reserva 0
    // give min(75, 78 - 9 - 0) = 69 characters.
    qsizetype limite = qMin(Palavra, Linha - coluna - reserva);
    const QByteArray utf8 = texto.toUtf8();
    for (qsizetype i = 0; i < utf8.size();) {
        // One whole character: a lead byte and its continuation bytes.
        qsizetype n = 1;
        // Continuation bytes have the form 10xxxxxx, so a multi-byte character is encoded and
        // placed as one unit.
        while (i + n < utf8.size() && (uchar(utf8[i + n]) & 0xC0) == 0x80)
            ++n;
        QByteArray codificado;
        for (qsizetype k = 0; k < n; ++k) {
            const char c = utf8[i + k];
            // A blank becomes '_', and other bytes outside the free set become =XX: 'é' (C3 A9)
            // gives "=C3=A9".
            if (c == ' ')
                codificado += '_';
            else if (livreEmPalavraCodificada(c))
                codificado += c;
            else
                codificado += '=' + QByteArray(1, c).toHex().toUpper();
        }
        // A new word starts when this character would pass the limit. An empty word always takes
        // the character, so an oversized character still lands in a word instead of looping.
        if (inicio.size() + palavras.last().size() + codificado.size() + fim.size() > limite &&
            !palavras.last().isEmpty()) {
            palavras.append(QByteArray());
            // Later words start after the one folding blank, at column 1, hence 78 - 1 - reserva.
            limite = qMin(Palavra, Linha - 1 - reserva);
        }
        palavras.last() += codificado;
        i += n;
    }
    QByteArray resultado;
    for (const QByteArray& palavra : palavras) {
        // Each later word goes on a continuation line that begins with a blank, which the reader
        // unfolds and drops between encoded words.
        if (!resultado.isEmpty())
            resultado += Crlf + ' ';
        resultado += inicio + palavra + fim;
    }
    return resultado;
}

// An unstructured header value (the subject): as it is when plain ASCII, else encoded words.
QByteArray textoCabecalho(const QString& texto, qsizetype coluna)
{
    // toLatin1 loses nothing here, since every character is printable ASCII.
    return asciiImprimivel(texto) ? texto.toLatin1() : palavrasCodificadas(texto, coluna);
}

// A mailbox starting at `coluna`; an encoded name puts the address on a line of its own.
QByteArray caixaPostal(const EnderecoEmail& e, qsizetype coluna)
{
    const QByteArray endereco = '<' + e.endereco.toLatin1() + '>';
    if (e.nome.isEmpty())
        return endereco;
    if (!asciiImprimivel(e.nome))
        return palavrasCodificadas(e.nome, coluna) + Crlf + ' ' + endereco;
    // A plain name goes in quotes, so commas and other specials in it stay part of the name.
    QByteArray nome = e.nome.toLatin1();
    // Backslashes are doubled first, so the backslashes added before quotes are not doubled again.
    nome.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + nome + "\" " + endereco;
}

QByteArray listaCaixas(const QList<EnderecoEmail>& enderecos)
{
    QByteArray lista;
    for (const EnderecoEmail& e : enderecos) {
        if (!lista.isEmpty())
            lista += ',' + Crlf + ' ';
        // The first mailbox starts at column 4, after "To: "; each later one starts at column 1,
        // after the folding blank.
        lista += caixaPostal(e, lista.isEmpty() ? qsizetype(4) : qsizetype(1));
    }
    return lista;
}

// The file name parameter of RFC 2231: percent-encoded UTF-8, in continuations of at most 50
// characters that never cut an escape in two.
QByteArray nomeArquivoRfc2231(const QString& nome)
{
    // Everything except letters, digits and the listed characters is percent-encoded, so a blank
    // becomes %20 and 'é' becomes %C3%A9.
    const QByteArray codificado =
        nome.toUtf8().toPercentEncoding(QByteArrayLiteral("!#$&+-.^_`|~"), QByteArray(), '%');
    QList<QByteArray> partes{QByteArray()};
    for (qsizetype i = 0; i < codificado.size();) {
        // An escape is counted as one 3-character unit, so it is never split across two
        // continuations.
        const qsizetype n = codificado[i] == '%' ? 3 : 1;
        // For example, 120 plain characters give parts of 50, 50 and 20, written as filename*0*,
        // filename*1* and filename*2*.
        if (partes.last().size() + n > 50)
            partes.append(QByteArray());
        partes.last() += codificado.mid(i, n);
        i += n;
    }
    // A name that fits in one part gets the unnumbered form.
    if (partes.size() == 1)
        return "filename*=UTF-8''" + partes.first();
    QByteArray resultado;
    for (qsizetype k = 0; k < partes.size(); ++k) {
        if (k > 0)
            resultado += ';' + Crlf + ' ';
        // Only the first continuation carries the charset prefix UTF-8''.
        resultado += "filename*" + QByteArray::number(k) + "*=" + (k == 0 ? "UTF-8''" : "") + partes[k];
    }
    return resultado;
}

// Quoted-printable (RFC 2045) of text whose lines end with CR LF: soft breaks keep every line
// within 76 characters, and blanks at the end of a line are encoded so no relay strips them.
QByteArray quotedPrintable(const QByteArray& texto)
{
    QByteArray saida;
    qsizetype coluna = 0;
    auto poe = [&](const QByteArray& pedaco) {
        // The limit is 75 so that the '=' of a soft break brings the line to at most 76.
        if (coluna + pedaco.size() > 75) {
            saida += '=' + Crlf;
            coluna = 0;
        }
        saida += pedaco;
        coluna += pedaco.size();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        // A CR LF pair is a hard line break and resets the column. A lone CR or LF is not free and
        // is written as =0D or =0A.
        if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
            saida += Crlf;
            coluna = 0;
            ++i;
            continue;
        }
        // A blank before CR or at the very end is written as =20.
        const bool fimDeLinha = i + 1 == texto.size() || texto[i + 1] == '\r';
        const bool livre = (c >= 33 && c <= 126 && c != '=') || (c == ' ' && !fimDeLinha);
        poe(livre ? QByteArray(1, c) : '=' + QByteArray(1, c).toHex().toUpper());
    }
    return saida;
}

QByteArray base64EmLinhas(const QByteArray& dados)
{
    const QByteArray codificado = dados.toBase64();
    QByteArray saida;
    // The reserve allows one CR LF per full 76-character line plus one for the last line.
    saida.reserve(codificado.size() + codificado.size() / 76 * 2 + 2);
    // Every line, the last included, ends with CR LF; empty content gives empty output.
    for (qsizetype i = 0; i < codificado.size(); i += 76)
        saida += codificado.mid(i, 76) + Crlf;
    return saida;
}

QByteArray corpoHtml(const QStringList& linhas)
{
    QString html = QStringLiteral("<!DOCTYPE html>\r\n<html><head><meta charset=\"UTF-8\"></head><body>\r\n");
    for (const QString& linha : linhas)
        html += linha.toHtmlEscaped() + QStringLiteral("<br>\r\n");
    html += QStringLiteral("</body></html>\r\n");
    return html.toUtf8();
}

} // namespace

ListaEnderecosEmail LeEnderecosEmail(const QString& texto)
{
    // Line breaks are refused outright, so a typed address cannot add header lines.
    if (texto.contains(u'\r') || texto.contains(u'\n'))
        return {{}, QStringLiteral("O endereço de e-mail não pode ter quebra de linha.")};
    ListaEnderecosEmail lista;
    for (const QString& bruto : itens(texto)) {
        const QString item = bruto.trimmed();
        if (item.isEmpty())
            continue;
        bool temControle = false;
        // Any control character, such as a tab, makes the item invalid.
        for (QChar c : item)
            temControle = temControle || c.category() == QChar::Other_Control;
        const std::optional<EnderecoEmail> endereco = temControle ? std::nullopt : leItem(item);
        // The first bad item discards the whole list, and the error names that item.
        if (!endereco)
            return {{}, QStringLiteral("Endereço de e-mail inválido: ") + item};
        lista.enderecos << *endereco;
    }
    // Text made only of blanks and separators yields no addresses and this error.
    if (lista.enderecos.isEmpty())
        lista.erro = QStringLiteral("Informe o endereço de e-mail.");
    return lista;
}

QString TextoEnderecosEmail(const QList<EnderecoEmail>& enderecos)
{
    QStringList textos;
    for (const EnderecoEmail& e : enderecos) {
        if (e.nome.isEmpty()) {
            textos << e.endereco;
            continue;
        }
        // For example, the name Silva, Ana contains a comma, so it is written as "Silva, Ana"
        // <address>.
        const bool precisaAspas = e.nome.contains(QRegularExpression(QStringLiteral("[\"(),.:;<>@\\[\\]\\\\]")));
        QString nome = e.nome;
        if (precisaAspas)
            nome = u'"' + nome.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\"")) + u'"';
        textos << nome + QStringLiteral(" <") + e.endereco + u'>';
    }
    return textos.join(QStringLiteral(", "));
}

QByteArray MensagemEmail::emMime() const
{
    // Each call draws a new UUID, and Id128 writes it as 32 hex digits with no braces or hyphens.
    const QByteArray fronteira = "=_corvanta_" + QUuid::createUuid().toByteArray(QUuid::Id128);

    QByteArray m;
    m += "Date: " + data.toString(Qt::RFC2822Date).toLatin1() + Crlf;
    // The columns match the header name plus ": ": "From: " is 6 characters and "Subject: " is 9.
    m += "From: " + caixaPostal(remetente, 6) + Crlf;
    m += "To: " + listaCaixas(destinatarios) + Crlf;
    m += "Subject: " + textoCabecalho(assunto, 9) + Crlf;
    m += "Message-ID: <" + idMensagem.toLatin1() + '>' + Crlf;
    // The read-receipt header is written only when an address is set.
    if (!confirmacaoLeitura.isEmpty())
        m += "Disposition-Notification-To: <" + confirmacaoLeitura.toLatin1() + '>' + Crlf;
    m += "MIME-Version: 1.0" + Crlf;
    m += "Content-Type: multipart/mixed;" + Crlf + " boundary=\"" + fronteira + '"' + Crlf;
    m += Crlf;
    // This preamble is text for readers that do not understand MIME.
    m += "This is a multi-part message in MIME format." + Crlf;

    m += "--" + fronteira + Crlf;
    m += "Content-Type: text/html; charset=UTF-8" + Crlf;
    m += "Content-Transfer-Encoding: quoted-printable" + Crlf + Crlf;
    m += quotedPrintable(corpoHtml(linhasCorpo));

    for (const AnexoEmail& anexo : anexos) {
        // The encoded name starts at column 7, after " name=\"", and reserves 1 character for the
        // closing quote.
        const QByteArray nomeTipo = asciiImprimivel(anexo.nome) && !anexo.nome.contains(u'"')
            ? '"' + anexo.nome.toLatin1() + '"'
            : '"' + palavrasCodificadas(anexo.nome, 7, 1) + '"';
        // Each part opens with CR LF and the boundary line, so the line break before the delimiter
        // belongs to the delimiter and not to the previous content.
        m += Crlf + "--" + fronteira + Crlf;
        m += "Content-Type: " + anexo.tipo.toLatin1() + ';' + Crlf + " name=" + nomeTipo + Crlf;
        m += "Content-Disposition: attachment;" + Crlf + ' ' + nomeArquivoRfc2231(anexo.nome) + Crlf;
        m += "Content-Transfer-Encoding: base64" + Crlf + Crlf;
        m += base64EmLinhas(anexo.conteudo);
    }
    // The trailing "--" marks the closing delimiter, which ends the multipart body.
    m += Crlf + "--" + fronteira + "--" + Crlf;
    return m;
}

QString NovoIdMensagem(const QString& enderecoRemetente)
{
    const qsizetype arroba = enderecoRemetente.lastIndexOf(u'@');
    const QString dominio = arroba >= 0 && dominioValido(enderecoRemetente.mid(arroba + 1))
        ? enderecoRemetente.mid(arroba + 1)
        : QStringLiteral("corvanta.invalid");
    return QUuid::createUuid().toString(QUuid::WithoutBraces) + u'@' + dominio;
}
