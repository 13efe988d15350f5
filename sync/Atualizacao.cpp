/*
 * Runs one update of a registered installation against the local and server databases in
 * Compartilhados, gathering what it learns in resultado_ instead of writing global state. Atualiza
 * copies the entry, seeds the result with the values a partial run must keep, and runs executa
 * under executaProtegido. executa re-authenticates, checks the version, takes the exclusive lock,
 * deals with an interrupted download and reads the server clock and the watermarks. It then either
 * obeys the server's wipe order or runs DownloadDados and FinalizaAtualizacao. Only a concluded
 * run reaches the launcher step, and aplicaEm later copies the result into Globais in two tiers.
 */
#include "sync/Atualizacao.h"

#include "data/Compartilhados.h"
#include "data/Funcoes_f.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "sync/DownloadDados.h"
#include "sync/AtualizacaoExclusiva.h"
#include "sync/DownloadInterrompido.h"
#include "sync/ExecucaoProtegida.h"
#include "sync/RegrasDownload.h"
#include "sync/TextosDownload.h"

namespace {

// Appended to a step's log line once that step succeeds.
const QString Ok = QStringLiteral(" OK");

using TextosDownload::texto;

} // namespace

// Two tiers: an authenticated run updates the customer fields even if it later failed, while the
// billing, message and overdue fields are copied only from a concluded run.
void ResultadoAtualizacao::aplicaEm(Globais& g) const
{
    if (!autenticado)
        return;
    g.CodCliente = CodCliente;
    g.RazaoCliente = RazaoCliente;
    g.DescMax = DescMax;
    if (!concluida)
        return;
    g.CodFat = CodFat;
    g.MsgVendasRep = MsgVendasRep;
    g.DiasAtrasoTitulo = DiasAtrasoTitulo;
}

Atualizacao::Atualizacao(Compartilhados& conexoes, ProgressoAtualizacao& progresso, Mensagens& mensagens,
                         AtualizaLancador lancador)
    : c_(conexoes), progresso_(progresso), mensagens_(mensagens), lancador_(std::move(lancador))
{
}

QString Atualizacao::mensagemVersao(TipoAtualizacao tipo)
{
    return tipo == TipoAtualizacao::Cadastro
               ? QStringLiteral("Existe uma atualização de versão obrigatória do sistema. Favor providenciar a atualização.")
               : QStringLiteral("Existe uma atualização obrigatória do sistema. Favor providenciar a atualização.");
}

QString Atualizacao::observacao(TipoAtualizacao tipo)
{
    return tipo == TipoAtualizacao::Cadastro ? QStringLiteral("Atualização do Cadastro")
                                             : QStringLiteral("Atualização do Preço");
}

// Takes a snapshot of Globais::atual(), so the update works from this copy and does not read
// global state while it runs.
EntradaAtualizacao EntradaAtualizacao::deGlobais(TipoAtualizacao tipo)
{
    const Globais& g = Globais::atual();
    EntradaAtualizacao entrada;
    entrada.tipo = tipo;
    entrada.codCliente = g.CodCliente;
    entrada.senhaUsuario = g.SenhaUsuario;
    entrada.versao = g.Versao;
    entrada.nomeComputador = g.NomeComputador;
    entrada.representante = g.Representante;
    entrada.empresaNome = g.EmpresaNome;
    entrada.mascaraTransportadora = g.MascaraTransportadora;
    entrada.diasAtrasoTitulo = g.DiasAtrasoTitulo;
    entrada.codFat = g.CodFat;
    entrada.msgVendasRep = g.MsgVendasRep;
    return entrada;
}

// Both members are reset on each call, so one Atualizacao can run several updates; the three
// seeded fields keep the entry's values when the run stops before anything replaces them.
ResultadoAtualizacao Atualizacao::Atualiza(const EntradaAtualizacao& entrada)
{
    entrada_ = entrada;
    resultado_ = {};
    resultado_.CodFat = entrada.codFat;
    resultado_.MsgVendasRep = entrada.msgVendasRep;
    resultado_.DiasAtrasoTitulo = entrada.diasAtrasoTitulo;
    // Any failure, guarded or not, rolls back both transactions: no later update continues in them.
    executaProtegido(c_.TransacaoLocal, c_.TransacaoServidor, mensagens_, [this] { executa(); });
    // The launcher step runs after executaProtegido has returned, outside the protected call, and
    // only when the data update concluded.
    if (resultado_.concluida)
        atualizaLancador();
    return resultado_;
}

// Authentication and the version check come before the lock, so a wrong password or an old version
// is reported without touching local data, and the lock comes before any repair or download.
void Atualizacao::executa()
{
    VerificaServidor(c_);
    // Both checks have already told the user, and returning leaves concluida false.
    if (!reautentica() || !versaoAceita())
        return;
    progresso_.acrescenta(Ok);

    // The lock is held until exclusiva leaves scope at the end of executa, covering repair,
    // download and finalization.
    AtualizacaoExclusiva exclusiva(c_.dbCorvanta);
    if (!exclusiva.obtem()) {
        mensagens_.informacao(AtualizacaoExclusiva::mensagemOcupada());
        return;
    }
    // Handled before the local watermark is read, so a run left marked in progress by an earlier
    // failure is dealt with first.
    DownloadInterrompido interrompido(c_.dbCorvanta, DownloadDados::tabelasReescritas());
    interrompido.reparaSeNecessario(progresso_);

    progresso_.texto(QStringLiteral("Verificando Data de Atualização:"));
    passoGuardado(QStringLiteral("Verificação da Data de Atualização não concluída"), [this] {
        fb::Comando q(c_.dbServer, QStringLiteral("SELECT current_timestamp as Data from rdb$database"));
        q.abre(c_.transacaoServidor());
        // The server's clock, not this computer's, dates the access row and is handed to the
        // download.
        xDataServer = q.campo(0).dataHora();
    });
    progresso_.acrescenta(Ok);

    // A wipe order replaces the download entirely; concluida stays false, so the launcher step
    // does not run.
    if (apagaInformacoes_) {
        apagaPorOrdemDoServidor();
        return;
    }

    passoGuardado(QStringLiteral("Verificação da Data de Atualização não concluída"), [this] {
        fb::Comando q(c_.dbCorvanta, texto({QStringLiteral("SELECT ATUALIZACAO"), QStringLiteral("  FROM PARAMETROS")}));
        q.abre(c_.transacaoLocal());
        // A watermark kept with its fraction of a second (older versions did) counts from its
        // whole second, so what changed later in that second is fetched again.
        ultimaAtualizacao_ = q.fim() || q.campo(0).nulo() ? QDateTime() : HoraEmSegundos(q.campo(0).dataHora());
    });
    // Never updated: every product counts as changed.
    const QDateTime alteracao = ultimaAtualizacao_.isValid() ? ultimaAtualizacao_ : QDateTime(QDate(1900, 1, 1), QTime(0, 0));

    progresso_.texto(QStringLiteral("Verificando Data de Atualização dos Produtos:"));
    passoGuardado(QStringLiteral("Verificação da Data de atualização dos Produtos não concluída"), [this, &alteracao] {
        // From the watermark on, the server's index on ALTERACAO reads only the changed rows;
        // the newest change is among them or the watermark stays (a watermark never goes back).
        fb::Comando q(c_.dbServer, QStringLiteral("SELECT MAX(ALTERACAO) as ALTERACAO FROM CADPRO WHERE ALTERACAO >= :Alteracao"));
        q.parametro(QStringLiteral("Alteracao"), alteracao);
        q.abre(c_.transacaoServidor());
        // Kept in whole seconds ("mm/dd/yyyy hh:nn:ss"): a product stamped in that second by a
        // transaction that commits after this read is fetched by the next update.
        xDataServerProdutos = q.campo(0).nulo() ? QDateTime() : HoraEmSegundos(q.campo(0).dataHora());
    });
    progresso_.acrescenta(Ok);

    // The download writes through both transactions; each is started here only if it is not
    // already active.
    if (!c_.TransacaoLocal.ativa())
        c_.TransacaoLocal.inicia();
    if (!c_.TransacaoServidor.ativa())
        c_.TransacaoServidor.inicia();

    ContextoDownload contexto;
    // The screen's type picks the variant; the customer code comes from the server's row, not from
    // the entry.
    contexto.variante = precos() ? VarianteDownload::AtualizacaoPrecos : VarianteDownload::AtualizacaoCompleta;
    contexto.dataServidor = xDataServer;
    contexto.empresaNome = entrada_.empresaNome;
    contexto.codCliente = resultado_.CodCliente;
    contexto.mascaraTransportadora = entrada_.mascaraTransportadora;
    contexto.alteracao = alteracao;
    contexto.diasAtrasoTitulo = entrada_.diasAtrasoTitulo;
    DownloadDados download(c_.dbCorvanta, c_.TransacaoLocal, c_.dbServer, c_.TransacaoServidor, contexto, progresso_,
                           mensagens_);
    // Marked in progress just before any writing, and cleared only after a concluded finalization,
    // so a failure in between leaves the mark for the next run.
    interrompido.marca(true);
    download.registraEscritasEm(interrompido);
    // A failed download returns without finalizing, leaving concluida false.
    if (!download.executa())
        return;
    // The download's figure replaces the seeded entry value only after a successful download.
    resultado_.DiasAtrasoTitulo = download.diasAtrasoTitulo();

    FinalizaAtualizacao();
    if (resultado_.concluida)
        interrompido.conclui();
}

// Matches customer code and password in one query, so a missing row cannot say which of them was
// wrong. autenticado and the customer fields are set only on a match.
bool Atualizacao::reautentica()
{
    progresso_.texto(QStringLiteral("Autenticando Cliente:"));
    fb::Comando q(c_.dbServer, texto({
        QStringLiteral("SELECT CL_SEQCLI as Cliente, CL_RAZAO, Senha, APAGA_INF_NOTEBOOK, CL_DESC_MAX"),
        QStringLiteral("  FROM CADCLI"),
        QStringLiteral(" WHERE CL_SEQCLI = :Cliente and SENHA = :Senha"),
    }));
    q.parametro(QStringLiteral("Cliente"), entrada_.codCliente);
    q.parametro(QStringLiteral("Senha"), entrada_.senhaUsuario);
    q.abre(c_.transacaoServidor());
    if (q.fim()) {
        q.fecha();
        mensagens_.informacao(QStringLiteral("Usuário ou Senha não localizado"));
        mensagens_.informacao(MensagemSuporte);
        return false;
    }
    resultado_.autenticado = true;
    resultado_.CodCliente = q.campo(QStringLiteral("CLIENTE")).inteiro();
    resultado_.RazaoCliente = q.campo(QStringLiteral("CL_RAZAO")).texto();
    resultado_.DescMax = q.campo(QStringLiteral("CL_DESC_MAX")).texto();
    // Only the exact text "T" orders the wipe; any other value leaves the normal download in
    // place.
    apagaInformacoes_ = q.campo(QStringLiteral("APAGA_INF_NOTEBOOK")).texto() == QLatin1String("T");
    q.fecha();
    progresso_.cliente(resultado_.RazaoCliente);
    return true;
}

// A missing CONTROLE row or a blank CT_VERSAO_CLI accepts any version; otherwise the entry's
// version must equal the server's text exactly, with no trimming.
bool Atualizacao::versaoAceita()
{
    fb::Comando q(c_.dbServer, texto({QStringLiteral("SELECT CT_VERSAO_CLI"), QStringLiteral("  FROM CONTROLE")}));
    q.abre(c_.transacaoServidor());
    const QString versao = q.fim() ? QString() : q.campo(0).texto();
    q.fecha();
    if (versao.trimmed().isEmpty() || versao == entrada_.versao)
        return true;
    mensagens_.informacao(mensagemVersao(entrada_.tipo));
    return false;
}

void Atualizacao::apagaPorOrdemDoServidor()
{
    // The server's order takes effect at once, each deletion on its own.
    for (const char* tabela : {"PRODUTOS", "PEDIDOS", "PEDIDOS_ITENS", "PEDIDOS_HISTORICO", "DOCUMENTOS", "TRANSPORTADORAS"}) {
        try {
            fb::Comando q(c_.dbCorvanta, QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
            q.executa(c_.transacaoLocal());
        } catch (const fb::ErroBanco&) {
        }
    }
    // An access row marked "Bloqueado" records the wipe on the server; a failure there is reported
    // under this step's text.
    passoGuardado(QStringLiteral("Data de Atualização no Servidor não concluída"),
                  [this] { insereAcessoNoServidor(QStringLiteral("Bloqueado"), c_.transacaoServidor()); });
    progresso_.acrescenta(QStringLiteral("."));
}

// Writes an access row dated by the server clock read earlier, cut to whole seconds, with zero
// orders and products and type "C"; it runs in the caller's transaction, so it is committed or
// rolled back with that.
void Atualizacao::insereAcessoNoServidor(const QString& obs, fb::Transacao& transacao)
{
    fb::Comando q(c_.dbServer, texto({
        QStringLiteral("INSERT INTO CADVEN_ACESSO(CLIENTE, DATA, QTDE_PEDIDOS, VERSAO, OBS, NOME_COMPUTADOR, REPRESENTANTE, V_PRODUTOS, TIPO)"),
        QStringLiteral("     VALUES(:CLIENTE, :DATA, :QTDE_PEDIDOS, :VERSAO, :OBS, :NOME_COMPUTADOR, :REPRESENTANTE, :V_PRODUTOS, :TIPO)"),
    }));
    q.parametro(QStringLiteral("CLIENTE"), resultado_.CodCliente);
    q.parametro(QStringLiteral("DATA"), HoraEmSegundos(xDataServer));
    q.parametro(QStringLiteral("QTDE_PEDIDOS"), 0);
    q.parametro(QStringLiteral("VERSAO"), entrada_.versao);
    q.parametro(QStringLiteral("OBS"), obs);
    q.parametro(QStringLiteral("NOME_COMPUTADOR"), entrada_.nomeComputador);
    q.parametro(QStringLiteral("REPRESENTANTE"), entrada_.representante);
    q.parametro(QStringLiteral("V_PRODUTOS"), 0);
    q.parametro(QStringLiteral("TIPO"), QStringLiteral("C"));
    q.executa(transacao);
}
