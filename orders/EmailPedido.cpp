/*
 * Sends an order as a PDF attachment by e-mail and marks the order as sent in the local database.
 * EnviaEmailPedido asks before sending again and asks for the recipients until they parse. It then
 * has the PDF generated, builds the message from the company data and TextosEmail, sends it over
 * SMTP and deletes the PDF. Only after a successful send does marcaEnviado write the date, user
 * and recipients to PEDIDOS. Each outcome is returned in ResultadoEmailPedido.
 */
#include "orders/EmailPedido.h"

#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "reports/DocumentoPedido.h"
#include "sync/ClienteSmtp.h"
#include "sync/ClienteSmtpEnvio.h"
#include "sync/MensagemEmail.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

namespace {

using Situacao = ResultadoEmailPedido::Situacao;

const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte.");

// PEDIDOS.EMAIL holds this many characters.
constexpr qsizetype LarguraEmailPedido = 40;

// The address box, asked again with the typed text until it reads as a mailbox list.
std::optional<ListaEnderecosEmail> perguntaEnderecos(const QString& proposto, Mensagens& mensagens)
{
    QString texto = proposto;
    // Cancelling returns nothing. An unreadable list shows its error and reopens the box with the
    // text as typed, so the clerk corrects it rather than retyping it.
    while (true) {
        const std::optional<QString> digitado =
            mensagens.entrada(QStringLiteral("Envia e-mail Pedido"), QStringLiteral("e-mail:"), texto);
        if (!digitado)
            return std::nullopt;
        ListaEnderecosEmail lista = LeEnderecosEmail(*digitado);
        if (lista.valida())
            return lista;
        mensagens.erro(lista.erro);
        texto = *digitado;
    }
}

// The addresses to keep on the order: as many whole ones, from the first, as the column holds.
std::optional<QString> emailParaOPedido(const QList<EnderecoEmail>& enderecos)
{
    std::optional<QString> cabe;
    // The list grows one address at a time and stops at the first prefix wider than the column. If
    // the first one, two and three addresses give texts of 20, 38 and 55 characters, the first two
    // are kept. When even the first does not fit, nothing is returned and the order keeps its old
    // address.
    for (qsizetype n = 1; n <= enderecos.size(); ++n) {
        const QString texto = TextoEnderecosEmail(enderecos.first(n));
        if (texto.size() > LarguraEmailPedido)
            break;
        cabe = texto;
    }
    return cabe;
}

void marcaEnviado(fb::Conexao& local, const PedidoEmail& pedido, ResultadoEmailPedido& resultado)
{
    fb::Transacao transacao(local);
    fb::TransacaoGuarda guarda(transacao);
    fb::Comando q(local);
    q.adiciona(QStringLiteral("UPDATE PEDIDOS SET DATA_EMAIL = :Data, EMAIL_ENVIADO = 'T', USUARIO_EMAIL = :Usuario,"));
    // A null Email leaves the stored address as it is.
    q.adiciona(QStringLiteral(" EMAIL = COALESCE(:Email, EMAIL)"));
    q.adiciona(QStringLiteral(" WHERE PEDIDO = :Pedido"));
    q.parametro(QStringLiteral("Data"), resultado.dataEmail);
    q.parametro(QStringLiteral("Usuario"), resultado.usuarioEmail);
    q.parametro(QStringLiteral("Email"), resultado.email.isEmpty() ? QVariant() : QVariant(resultado.email));
    q.parametro(QStringLiteral("Pedido"), pedido.pedido);
    q.executa(transacao);
    guarda.confirma();
    // This is set only once the update is confirmed; a database error leaves it false and reaches
    // the caller.
    resultado.marcado = true;
}

} // namespace

TextosEmailPedido TextosEmail(const QString& tipo, const QString& codPedido)
{
    if (tipo == u"Complemento")
        return {QStringLiteral("Complemento de Vendas "),
                QStringLiteral("Segue anexo nosso complemento de vendas número ") + codPedido + u'.'};
    if (tipo == u"Cotação")
        return {QStringLiteral("Cotação de Vendas "),
                QStringLiteral("Segue anexo nossa cotação de vendas número ") + codPedido + u'.'};
    // Any type other than "Complemento" or "Cotação" gets the order texts.
    return {QStringLiteral("Pedido de Vendas "),
            QStringLiteral("Segue anexo nosso pedido de vendas número ") + codPedido + u'.'};
}

ResultadoEmailPedido EnviaEmailPedido(const std::optional<PedidoEmail>& pedido, const Globais& globais,
                                      const ContaSmtp& conta, const GeradorPdfEmail& geraPdf, fb::Conexao& local,
                                      Mensagens& mensagens, Progresso& progresso)
{
    ResultadoEmailPedido resultado;
    if (!pedido) {
        mensagens.informacao(QStringLiteral("Nenhum registro localizado"));
        resultado.situacao = Situacao::NenhumRegistro;
        return resultado;
    }
    // Declining the question returns the default result without any message.
    if (pedido->emailEnviado == u"T" &&
        !mensagens.pergunta(QStringLiteral("E-mail já enviado. Deseja enviar novamente")))
        return resultado;
    const std::optional<ListaEnderecosEmail> destinatarios = perguntaEnderecos(pedido->email, mensagens);
    if (!destinatarios)
        return resultado;

    const QString tipo = EspeciePedido(pedido->complemento, pedido->cotacao);
    resultado.arquivoPdf = geraPdf(pedido->pedido);
    // An empty file name means no PDF: nothing is sent, and no message is shown here.
    if (resultado.arquivoPdf.isEmpty()) {
        resultado.situacao = Situacao::PdfNaoGerado;
        return resultado;
    }
    const QString nomePdf = QFileInfo(resultado.arquivoPdf).fileName();

    const TextosEmailPedido textos = TextosEmail(tipo, pedido->codPedido);
    MensagemEmail mensagem;
    mensagem.remetente = {globais.EmpresaRazao, globais.EmpresaEmail.trimmed()};
    mensagem.destinatarios = destinatarios->enderecos;
    mensagem.confirmacaoLeitura = mensagem.remetente.endereco;
    mensagem.assunto = textos.assunto;
    mensagem.linhasCorpo = {textos.primeiraLinha, QString(), QStringLiteral("Aguardamos o retorno."), QString(),
                            QStringLiteral("Grato"), QString(), pedido->razaoCliente, QString(),
                            pedido->razaoRepresentante, globais.EmpresaRazao};
    mensagem.data = QDateTime::currentDateTime();
    mensagem.idMensagem = NovoIdMensagem(mensagem.remetente.endereco);

    // The sender comes from the distributor's data: it must be one plain address too.
    const ListaEnderecosEmail remetente = LeEnderecosEmail(mensagem.remetente.endereco);
    QFile pdf(resultado.arquivoPdf);
    ResultadoEnvioEmail envio;
    // The sender must parse as exactly one address with no display name. Otherwise it counts as a
    // failed send, as does a PDF that cannot be opened, and both go through the same messages
    // below.
    if (remetente.enderecos.size() != 1 || !remetente.enderecos.first().nome.isEmpty()) {
        envio = {ResultadoEnvioEmail::Situacao::FalhaEnvio,
                 QStringLiteral("endereço do remetente inválido: ") + mensagem.remetente.endereco, {}};
    } else if (!pdf.open(QIODevice::ReadOnly)) {
        envio = {ResultadoEnvioEmail::Situacao::FalhaEnvio, pdf.errorString(), {}};
    } else {
        // The PDF is read whole into the attachment and closed before the SMTP client is created.
        mensagem.anexos = {{nomePdf, QStringLiteral("application/pdf"), pdf.readAll()}};
        pdf.close();
        const std::unique_ptr<ClienteSmtp> cliente = CriaClienteSmtp(conta);
        envio = EnviaEmail(*cliente, mensagem, progresso);
    }
    // Made for this message only: it does not outlive the sending, whatever came of it.
    QFile::remove(resultado.arquivoPdf);

    switch (envio.situacao) {
    case ResultadoEnvioEmail::Situacao::SemConexao:
        // Host and port go only to the log; the clerk sees the generic connection messages and the
        // support line.
        qWarning().noquote() << "E-mail: sem conexão com" << conta.host << conta.porta << '-' << envio.falha;
        mensagens.erro(QStringLiteral("Não foi possível conectar-se ao servidor."));
        mensagens.erro(QStringLiteral("Erro ao conectar no servidor de e-mail "));
        mensagens.informacao(Suporte);
        resultado.situacao = Situacao::SemConexao;
        return resultado;
    case ResultadoEnvioEmail::Situacao::FalhaEnvio:
        qWarning().noquote() << "E-mail: envio recusado -" << envio.falha;
        if (!envio.aviso.isEmpty())
            mensagens.erro(envio.aviso);
        mensagens.erro(QStringLiteral("Erro ao enviar e-mail "));
        mensagens.informacao(Suporte);
        resultado.situacao = Situacao::FalhaEnvio;
        return resultado;
    case ResultadoEnvioEmail::Situacao::Enviado:
        break;
    }

    resultado.situacao = Situacao::Enviado;
    resultado.destino = envio.destino;
    resultado.dataEmail = QDateTime::currentDateTime();
    resultado.usuarioEmail = globais.CodCliente;
    // The list of recipients is cut to what PEDIDOS.EMAIL holds; an empty text becomes a null
    // parameter, so the stored address stays.
    resultado.email = emailParaOPedido(destinatarios->enderecos).value_or(QString());
    try {
        marcaEnviado(local, *pedido, resultado);
    } catch (const fb::ErroBanco& e) {
        mensagens.erro(QStringLiteral("O e-mail foi enviado, mas não foi possível registrar o envio no pedido.\n") +
                       e.texto());
        return resultado;
    }
    QString sucesso = QStringLiteral("Operação executada com sucesso!");
    // When the sending reports a destino, it is added to the success message.
    if (!resultado.destino.isEmpty())
        sucesso += QStringLiteral("\nO e-mail foi gravado em ") + resultado.destino;
    mensagens.informacao(sucesso);
    return resultado;
}
