#pragma once

#include "orders/RegrasPreco.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

class Compartilhados;
class ConjuntoDados;
class Mensagens;
class Progresso;
namespace fb {
class Transacao;
class Comando;
class Conexao;
}

enum class ModoPedido { Inc, Alt };

// The unregistered customer typed into the order (columns CN_...).
struct ClienteNovoPedido
{
    QString razao, endereco, bairro, cep, numero, fisJur, cnpj, cpf, rg, inscEstadual, fone1, fax, cidade, uf,
        email, homePage;
};

// The header values the save writes into PEDIDOS.
struct CabecalhoPedido
{
    QString codPedido;
    int cliente = 0;
    int condicaoPgto = 0;
    QString cotacao = QStringLiteral("F");
    QString retira = QStringLiteral("F");
    QString picado = QStringLiteral("F");
    QString complemento = QStringLiteral("F");
    QString obs;
    QDate emissao;
    int representante = 0;
    int transportadora = 0; // 0 is written as 1: an order without a carrier goes by the default one
    QString cep;
    bool aVista = false;
    QString prazoAVista;     // the cash term's text ("AV" marks CONPAG)
    double descontoAVista = 0;
    QString email;
    QString nomeComputador;
    QString tipoFrete;
    bool clienteNovo = false;
    ClienteNovoPedido cn;
};

constexpr int PrazosPagamento = 20;

// The payment row (PAGAMENTOS) of an order.
struct PagamentoPedido
{
    int tipoPgto = 0;
    int nParcelas = 1;
    int nParcelasOs = 1;
    std::array<int, PrazosPagamento> prazos{};
    std::array<int, PrazosPagamento> prazosOs{};
};

// Who saves, and when.
struct ContextoGravacao
{
    ModoPedido modo = ModoPedido::Inc;
    int codigoID = 0;
    QString empresaNome;
    int usuario = 0;     // CodCliente
    QDateTime agora;
};

// A product read by the product step (released products only).
struct ProdutoPedido
{
    int produto = 0;
    QString codigo;
    QString descricao;
    QString unidade;
    double embalagem = 0;
    double estoque = 0;
    QString liberado;
    QString status;
    double peso = 0;
    int linha = 0;
    QString estcon;
    QString nomeImagem;
    QString similar;
    PrecosProduto precos;
};

// A line the add step appends: the product being entered and its working prices.
struct LinhaNova
{
    int codigoID = 0;
    int codigoIDSrv = 0;
    int produto = 0;
    double preco = 0;
    double quantidade = 0;
    double embalagem = 0;
    QString unidade;
    QString descontoAVista;
    PrecoCarregado precos;   // promotion flag, chains and maximums
    PartesPreco partes;
};

// A stored order as the "Alt" screen opens it.
struct PedidoGravado
{
    CabecalhoPedido cabecalho;
    QString status;
    QString emailEnviado;
    QString codCliente;
    QString razaoCliente;
    QString razaoRepresentante;
    QString codTransportadora;
    QString razaoTransportadora;
    int planoConta = 0;
    int pedidoSrv = 0;
    PagamentoPedido pagamento;
};

// Where the order entry keeps its orders: the header and payment row, the lines, the new-order
// code and its placeholder row. Every save runs in one local transaction of its own.
class PedidoLocal
{
public:
    explicit PedidoLocal(Compartilhados& compartilhados);
    ~PedidoLocal();

    // Reserves the next sales-order code with a placeholder header row; first removes the
    // placeholders that crashed or killed sessions left behind. Nothing when it failed (the
    // shared routines have reported it).
    struct CodigoNovo
    {
        QString codigo;
        int codigoID = 0;
        int codigoIDSrv = 0;
    };
    std::optional<CodigoNovo> NovoCodigoPedido(const QString& mascaraPedido);

    // Deletes header rows that hold only a code (no status, no line) and that no open screen of
    // this program holds. Returns how many went.
    int LimpaPedidosReservados();
    // The placeholder of a closing screen: deleted, and released either way.
    void ExcluiReservado(int codigoID);
    static void LiberaReserva(int codigoID);

    // The order's lines, with the product data the grid shows and the computed columns.
    static void DeclaraLinhas(ConjuntoDados& linhas);
    // A weight as the lines show it: thousands points, three decimals ("1.234,500").
    static QString TextoPeso(double peso);
    void CarregaLinhas(ConjuntoDados& linhas, int codigoID);

    // Appends the line (pending until the next save) and returns its row.
    static int AcrescentaLinha(ConjuntoDados& linhas, const LinhaNova& nova);
    // The row of the product in the order, -1 when it has none.
    static int LinhaDoProduto(const ConjuntoDados& linhas, int produto);
    // A number of a line, whatever type its column came as (NUMERIC columns come as decimals).
    static double Numero(const ConjuntoDados& linhas, int linha, const QString& coluna);

    // Writes the pending line changes, the header and the payment row in one transaction.
    // Returns false after showing the error; then nothing of it was written and the lines are
    // reloaded as stored.
    bool GravaPedido(ConjuntoDados& linhas, const CabecalhoPedido& cabecalho, const PagamentoPedido& pagamento,
                     const ContextoGravacao& contexto, Mensagens& mensagens);

    // Re-prices every line from its product's current prices and writes the lines in one
    // transaction. False after showing the error (the lines are then reloaded as stored).
    bool RecalculaItens(ConjuntoDados& linhas, int codigoID, const ContextoPreco& contexto, const QString& codFat,
                        Progresso& progresso, Mensagens& mensagens);

    std::optional<ProdutoPedido> LeProduto(const QString& codigo);
    QStringList Similares(const QString& similar);
    // The photo name of a product of a line, empty when it has none.
    QString NomeImagem(int produto);
    // The code of the product with this description, chosen in the description list.
    std::optional<QString> CodigoPorDescricao(const QString& descricao);
    std::optional<PedidoGravado> CarregaPedido(int codigoID);

private:
    void recarregaComoGravado(ConjuntoDados& linhas, int codigoID);
    void seguraNumeracao(fb::Transacao& trava);

    Compartilhados& c_;
    fb::Conexao& conexao_;
    std::unique_ptr<fb::Comando> produto_;
    std::unique_ptr<fb::Comando> linhas_;
    std::unique_ptr<fb::Comando> temPagamento_;
};
