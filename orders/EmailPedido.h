#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class Globais;
class Mensagens;
class Progresso;
struct ContaSmtp;
namespace fb { class Conexao; }

// The order list's current row, as far as mailing it needs.
struct PedidoEmail
{
    int pedido = 0;               // PEDIDO
    QString codPedido;            // COD_PEDIDO
    QString complemento;          // "T"/"F"
    QString cotacao;              // "T"/"F"
    QString email;                // the address proposed
    QString emailEnviado;         // "T" once mailed
    QString razaoCliente;         // RAZAOCLIENTE
    QString razaoRepresentante;   // RAZAOREPRESENTANTE
};

// Subject and first body line of the message for a document kind (EspeciePedido).
struct TextosEmailPedido
{
    QString assunto;
    QString primeiraLinha;
};
TextosEmailPedido TextosEmail(const QString& tipo, const QString& codPedido);

// Writes the order document titled kind + " Venda No. " + number as the PDF for the message and
// returns the file; empty when none was written (it has told the user why). Called on the
// caller's thread, after the address was confirmed. The file is the message's own: it is
// removed once the sending ended, sent or not.
using GeradorPdfEmail = std::function<QString(int pedido)>;

struct ResultadoEmailPedido
{
    enum class Situacao {
        NenhumRegistro, // no current row; the screen focuses its first order-number filter
        Desistiu,       // the user answered No or cancelled the address box
        PdfNaoGerado,
        SemConexao,
        FalhaEnvio,
        Enviado,        // sent, and the order row says so unless `marcado` is false
    };
    Situacao situacao = Situacao::Desistiu;
    bool marcado = false;
    // The values written to the order row (DATA_EMAIL, USUARIO_EMAIL, EMAIL), for the list.
    QDateTime dataEmail;
    int usuarioEmail = 0;
    QString email;
    QString arquivoPdf;
    QString destino; // the outbox file when the file transport is in use
};

// Mails the current order of the order list as a PDF: asks before mailing an order again,
// asks for the address (refusing line breaks and addresses the mail parser rejects, asking
// again with the text typed), has the PDF written, sends it off the screen's
// thread and, once the server took it, marks the order as mailed. Every message goes through
// `mensagens`; the bytes sent go to `progresso`.
ResultadoEmailPedido EnviaEmailPedido(const std::optional<PedidoEmail>& pedido, const Globais& globais,
                                      const ContaSmtp& conta, const GeradorPdfEmail& geraPdf, fb::Conexao& local,
                                      Mensagens& mensagens, Progresso& progresso);
