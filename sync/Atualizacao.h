#pragma once

#include "data/Progresso.h"

#include <QDateTime>
#include <QString>

#include <functional>

class Compartilhados;
class Globais;
class Mensagens;
namespace fb { class Transacao; }

// The two update screens run the same update; these are the points where they differ.
enum class TipoAtualizacao
{
    Cadastro, // the full update (TIncAltGeraBaseDados)
    Precos,   // the price update (TIncAltAtualizaPrecos)
};

// What the launcher archive fetch is asked for and what it answers: installed, or not
// installed with the reason (no archive, refused signature, no connection...).
struct PedidoLancador
{
    TipoAtualizacao tipo = TipoAtualizacao::Cadastro;
    QString empresaNome; // selects the FTP account of the full update ("TALMOR")
};
struct SituacaoLancador
{
    bool instalado = false;
    QString motivo;
    QString aviso = {}; // refused for its signature: what the shop tells the distributor
};
// Fetches, checks and installs the launcher; `informacao` is the status line and its gauge.
using AtualizaLancador = std::function<SituacaoLancador(const PedidoLancador& pedido, Progresso& informacao)>;

// Where an update reports: the log (one line per step, " OK" appended) with the row bar, the
// caption's customer name, and the status line with the gauge of the launcher fetch.
class ProgressoAtualizacao : public Progresso
{
public:
    virtual void cliente(const QString& razao) = 0;
    virtual Progresso& informacao() = 0;
};

// What the screen hands to the update: the global state it reads.
struct EntradaAtualizacao
{
    TipoAtualizacao tipo = TipoAtualizacao::Cadastro;
    int codCliente = 0;
    QString senhaUsuario; // enciphered hexadecimal form
    QString versao;
    QString nomeComputador;
    int representante = 0;
    QString empresaNome;
    QString mascaraTransportadora;
    int diasAtrasoTitulo = 0;
    QString codFat;
    QString msgVendasRep;

    // The signed-in shop and this program as the global state holds them.
    static EntradaAtualizacao deGlobais(TipoAtualizacao tipo);
};

// What an update hands back; the screen copies it into Globais on the user-interface thread.
struct ResultadoAtualizacao
{
    bool concluida = false;       // committed
    bool lancadorRecusado = false; // committed, but the launcher was not installed
    QString motivoLancador;
    QString avisoLancador;         // refused for its signature: what the shop tells the distributor

    bool autenticado = false;     // the customer was found again on the server
    int CodCliente = 0;
    QString RazaoCliente;
    QString DescMax;
    QString CodFat;
    QString MsgVendasRep;
    int DiasAtrasoTitulo = 0;

    void aplicaEm(Globais& globais) const;
};

// The update of a registered installation: re-authentication, version check, the server's
// wipe order, the download variant of the screen and FinalizaAtualizacao (log row, watermark,
// customer and company data, commit, launcher). It runs on the connections it is given (a
// worker's own) and writes no global state. Nothing is committed before the end: whatever
// fails rolls back both transactions and tells the user, so the watermark only advances with
// a committed update.
class Atualizacao
{
public:
    Atualizacao(Compartilhados& conexoes, ProgressoAtualizacao& progresso, Mensagens& mensagens,
                AtualizaLancador lancador = {});

    ResultadoAtualizacao Atualiza(const EntradaAtualizacao& entrada);

    static QString mensagemVersao(TipoAtualizacao tipo);
    static QString observacao(TipoAtualizacao tipo);

private:
    void executa();
    bool reautentica();
    bool versaoAceita();
    void apagaPorOrdemDoServidor();
    void FinalizaAtualizacao();
    void gravaCliente(bool cadastroCompleto);
    void insereAcessoNoServidor(const QString& obs, fb::Transacao& transacao);
    void atualizaLancador();
    bool precos() const { return entrada_.tipo == TipoAtualizacao::Precos; }

    Compartilhados& c_;
    ProgressoAtualizacao& progresso_;
    Mensagens& mensagens_;
    AtualizaLancador lancador_;

    EntradaAtualizacao entrada_;
    ResultadoAtualizacao resultado_;
    bool apagaInformacoes_ = false;
    QDateTime xDataServer;
    QDateTime xDataServerProdutos;
    QDateTime ultimaAtualizacao_;
    QString atualizaAcessoCliente_; // CT_ATUALIZA_ACESSO_CLIENTE: "T" fetches the launcher
};
