#pragma once

#include "sync/RegrasDownload.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class DownloadInterrompido;
class Mensagens;
class Progresso;
namespace fb {
class Comando;
class Conexao;
class Transacao;
}

// Which caller runs the download; each has its fixed sequence of numbered steps.
enum class VarianteDownload
{
    Acesso,              // the first download at sign-in: every table replaced in full
    AtualizacaoCompleta, // the full update: changed products upserted, bills, history, carriers in turn
    AtualizacaoPrecos,   // the price update: prices, stock and discounts of changed products
};

struct ContextoDownload
{
    VarianteDownload variante = VarianteDownload::Acesso;
    QDateTime dataServidor;         // server time read by the caller (:Data, the month columns)
    QString empresaNome;            // selects the company rules
    int codCliente = 0;             // :Cliente
    QString mascaraTransportadora;  // carrier code mask
    QDateTime alteracao;            // update variants: the watermark (:Alteracao), products changed after it
    int diasAtrasoTitulo = 0;       // full update: replaced by the server's value when the bills are read
};

// The engine that fills the local tables from the distributor's database. It works inside
// the caller's open local and server transactions, which the caller commits after the last
// step. Every row is written by its own execution of one statement prepared once per step.
class DownloadDados
{
public:
    DownloadDados(fb::Conexao& local, fb::Transacao& transacaoLocal, fb::Conexao& servidor,
                  fb::Transacao& transacaoServidor, const ContextoDownload& contexto,
                  Progresso& progresso, Mensagens& mensagens);

    // Runs the steps of the variant in order. On any failure both transactions are rolled
    // back, the user is told, and false comes back; the local tables then keep their state.
    bool executa();

    // Each step names the table it rewrites in the marker before writing to it.
    void registraEscritasEm(DownloadInterrompido& marca) { marca_ = &marca; }

    // The steps every variant picks its sequence from.
    enum class Passo {
        Grupos, Produtos, ProdutosFor, DescontosEPrazos, DescontosCliente, Transportadoras,
        Titulos, HistoricoPedidos, DescontosLinha, VezTransportadoras,
    };
    static QList<Passo> passos(VarianteDownload variante);

    // The local tables whose rows the steps replace or upsert in bulk.
    static QStringList tabelasReescritas();

    // The lines of the sign-in product query for a server time.
    static QStringList consultaProdutosAcesso(const QDateTime& dataServidor);

    // The tolerance of overdue bills in days, as the full update read it from the server.
    int diasAtrasoTitulo() const { return contexto_.diasAtrasoTitulo; }

private:
    using LigaLinha = std::function<void(fb::Comando& insercao)>;
    using EscreveLinha = std::function<void()>;

    // One server query copied row by row into one local table (the step pattern).
    struct CopiaTabela
    {
        QString tabela;              // the local table written
        bool contagemLimitaEscrita = false; // the count bounds the rows written (else: the whole table)
        QString verificando;
        QString atualizando;
        QStringList consulta;
        QStringList contagem;        // empty: the step has no count
        QList<QPair<QString, QVariant>> parametros; // bound on the query and its count
        QString exclusao;            // empty: nothing is deleted in advance
        QStringList insercao;
        QString falhaConsulta;       // guard messages; empty: not guarded
        QString falhaContagem;
        QString falhaExclusao;
        QString falhaLinhas;
        bool okAposConsulta = false;
        // Given the opened server query, returns what binds its current row onto the insert.
        std::function<LigaLinha(const fb::Comando& consulta)> preparaLigacao;
        // In place of the insert: what writes the current row by itself (upserts).
        std::function<EscreveLinha(const fb::Comando& consulta)> preparaEscrita;
    };

    bool atualizacao() const { return contexto_.variante != VarianteDownload::Acesso; }

    void executaPasso(Passo passo);
    void registraEscrita(const QString& tabela, int linhasNoMaximo = -1);
    void copia(const CopiaTabela& passo);
    void grupos();
    void produtos();
    void produtosFor();
    void descontosEPrazos();
    void descontosCliente();
    // The customer's seven discounts on the server, read once per run.
    const std::array<double, 7>& descontosDoCliente();
    // In the update variants a written product takes the customer's discounts at once, as the
    // customer step would leave them, unless its line is spared by the company rules.
    void ligaDescontosCliente(fb::Comando& destino, int linha);
    bool catalogoTemDescontos(const std::array<double, 7>& descontos);
    void transportadoras();
    // The carriers' server read, shared by the sign-in's copy and the update's upsert.
    static CopiaTabela leituraTransportadoras();
    static void ligaTransportadora(const fb::Comando& servidor, const QString& mascara, fb::Comando& destino);
    // The steps of the update variants (DownloadIncremental.cpp).
    void titulos();
    void historicoPedidos();
    void produtosAlterados();
    void produtosForAlterados();
    void descontosLinha();
    void vezTransportadoras();
    void transportadorasAlteradas();

    fb::Conexao& local_;
    fb::Transacao& transacaoLocal_;
    fb::Conexao& servidor_;
    fb::Transacao& transacaoServidor_;
    ContextoDownload contexto_;
    RegrasEmpresa regras_;
    Progresso& progresso_;
    Mensagens& mensagens_;
    DownloadInterrompido* marca_ = nullptr;
    std::optional<std::array<double, 7>> descontosCliente_;
    bool catalogoJaTinhaDescontos_ = false; // the update variants' products, before any was written
};
