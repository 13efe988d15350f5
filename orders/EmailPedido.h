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

// "Complemento" when the order is a complement, else "Cotação" for a quotation, else "Pedido".
QString TipoDocumentoPedido(const QString& complemento, const QString& cotacao);

// Subject and first body line of the message for a document kind.
struct TextosEmailPedido
{
    QString assunto;
    QString primeiraLinha;
};
TextosEmailPedido TextosEmail(const QString& tipo, const QString& codPedido);

// `EmpresaNome` + " - " + kind + " No. " + number + ".pdf", reduced to one plain file name: path
// separators, characters Windows refuses and control characters become "_".
QString NomeArquivoPdfPedido(const QString& empresaNome, const QString& tipo, const QString& codPedido);

// What the order document must be written for the message.
struct DocumentoPdfPedido
{
    int pedido = 0;
    QString tipo;     // document kind, for the PDF's information ("Cotação de vendas")
    QString titulo;   // kind + " Venda No. " + number
    QString caminho;  // the PDF file to write (replaced when it exists)
};
// Renders the order document into the PDF file; false with the reason when it could not. Called
// on the caller's thread, after the address was confirmed.
using GeraPdfPedido = std::function<bool(const DocumentoPdfPedido& documento, QString& erro)>;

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
// again with the text typed), writes the PDF into the program folder, sends it off the screen's
// thread and, once the server took it, marks the order as mailed. Every message goes through
// `mensagens`; the bytes sent go to `progresso`.
ResultadoEmailPedido EnviaEmailPedido(const std::optional<PedidoEmail>& pedido, const Globais& globais,
                                      const ContaSmtp& conta, const GeraPdfPedido& geraPdf, fb::Conexao& local,
                                      Mensagens& mensagens, Progresso& progresso);
