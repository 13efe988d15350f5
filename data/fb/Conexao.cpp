/*
 * Manages one Firebird attachment through the dispatcher, building its parameter block from the
 * stored settings. anexo() opens on demand, so any use after fecha(), or after a setter has
 * changed a value, reattaches. Each attach stamps a new process-wide generation and, on ODS 13 or
 * above, asks for the legacy type forms. fecha() and apagaBanco() zero both the pointer and the
 * generation. Statements kept by comandoGuardado() are owned here and destroyed before the final
 * close.
 */
#include "data/fb/Conexao.h"

#include "data/fb/Comando.h"
#include "data/fb/Motor.h"

#include <QByteArray>
#include <QRegularExpression>

#include <atomic>

using namespace Firebird;

namespace fb {

namespace {

// Atomic and shared by every Conexao, so attachments opened on different threads get distinct
// generations. It is pre-incremented from 0, so the first generation is 1 and 0 keeps meaning
// closed.
std::atomic<quint64> ultimaGeracao{0};

// Refuses a name that the constructor and defineConjuntoCaracteres accept with a UTF8 fallback, so
// abre() and criaBanco() fail with ErroBanco before attaching.
ConjuntoCaracteres conjuntoExigido(const QString& nome)
{
    const std::optional<ConjuntoCaracteres> conjunto = conjuntoPorNome(nome);
    if (!conjunto)
        throw ErroBanco(QStringLiteral("Conjunto de caracteres não suportado: %1").arg(nome));
    return *conjunto;
}

// The major version of the database's on-disk structure: 13 and above belong to Firebird 4
// and newer. One round trip, instead of three refused statements on every Firebird 3 link.
int versaoOds(IAttachment* anexo)
{
    const unsigned char pedido[] = {isc_info_ods_version, isc_info_end};
    unsigned char resposta[16] = {};
    chama([&](ThrowStatusWrapper& s) { anexo->getInfo(&s, sizeof pedido, pedido, sizeof resposta, resposta); });
    // Anything other than the item echoed first, such as an error or truncation marker, counts as
    // version 0, which skips the legacy requests.
    if (resposta[0] != isc_info_ods_version)
        return 0;
    // A two-byte little-endian length precedes the value: an answer of item, 2, 0, 13, 0 gives
    // length 2 and version 13.
    const short tamanho = short(resposta[1] | (resposta[2] << 8));
    return int(isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(resposta + 3), tamanho));
}


std::vector<unsigned char> montaDpb(const Conexao::Parametros& p, bool criacao)
{
    std::vector<unsigned char> resultado;
    chama([&](ThrowStatusWrapper& s) {
        IXpbBuilder* dpb = util()->getXpbBuilder(&s, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&s, isc_dpb_user_name, p.usuario.toUtf8().constData());
        dpb->insertString(&s, isc_dpb_password, p.senha.toUtf8().constData());
        dpb->insertString(&s, isc_dpb_lc_ctype, nomeNoMotor(conjuntoExigido(p.conjuntoCaracteres)).toLatin1().constData());
        if (Conexao::ehArquivoLocal(p.banco)) {
            // Without this a file path that a running server also serves would quietly go over TCP.
            dpb->insertString(&s, isc_dpb_config, "Providers = Engine12");
        } else {
            const QString rede = QStringLiteral("WireCrypt = %1\nAuthClient = %2").arg(p.criptografiaRede, p.autenticacao);
            dpb->insertString(&s, isc_dpb_config, rede.toLatin1().constData());
        }
        if (criacao) {
            dpb->insertString(&s, isc_dpb_set_db_charset, "UTF8");
            dpb->insertInt(&s, isc_dpb_sql_dialect, 3);
            dpb->insertInt(&s, isc_dpb_page_size, 8192);
        }
        // The buffer belongs to the builder, so it is copied before dispose().
        const unsigned char* buffer = dpb->getBuffer(&s);
        resultado.assign(buffer, buffer + dpb->getBufferLength(&s));
        dpb->dispose();
    });
    return resultado;
}

} // namespace

Conexao::Conexao(Parametros parametros) : parametros_(std::move(parametros))
{
    conjunto_ = conjuntoPorNome(parametros_.conjuntoCaracteres).value_or(ConjuntoCaracteres::Utf8);
}

Conexao::~Conexao()
{
    // Freed while their attachment is still there.
    guardados_.clear();
    try {
        fecha();
    } catch (const ErroBanco&) {
        // A destructor cannot report; the engine releases the attachment with the process.
    }
}

void Conexao::defineBanco(const QString& banco)
{
    // An equal value keeps an open attachment; a different one closes it first, so the next
    // anexo() reattaches with the new value under a new generation.
    if (banco == parametros_.banco)
        return;
    fecha();
    parametros_.banco = banco;
}

void Conexao::defineUsuario(const QString& usuario)
{
    if (usuario == parametros_.usuario)
        return;
    fecha();
    parametros_.usuario = usuario;
}

void Conexao::defineSenha(const QString& senha)
{
    if (senha == parametros_.senha)
        return;
    fecha();
    parametros_.senha = senha;
}

void Conexao::defineConjuntoCaracteres(const QString& nome)
{
    if (nome == parametros_.conjuntoCaracteres)
        return;
    fecha();
    parametros_.conjuntoCaracteres = nome;
    conjunto_ = conjuntoPorNome(nome).value_or(ConjuntoCaracteres::Utf8);
}

void Conexao::defineSegurancaRede(const QString& criptografiaRede, const QString& autenticacao)
{
    if (criptografiaRede == parametros_.criptografiaRede && autenticacao == parametros_.autenticacao)
        return;
    fecha();
    parametros_.criptografiaRede = criptografiaRede;
    parametros_.autenticacao = autenticacao;
}

bool Conexao::ehArquivoLocal(const QString& banco)
{
    // "C:\x" is a Windows drive, not a host called C.
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // "/srv/a.fdb" and "C:\dados\a.fdb" are local; "srv:/a.fdb" has a colon with no drive letter
    // before it and goes to a server; "a.fdb" has no colon and is local.
    if (banco.startsWith(QLatin1Char('/')) || unidade.match(banco).hasMatch())
        return true;
    return !banco.contains(QLatin1Char(':'));
}

void Conexao::abre()
{
    if (anexo_)
        return;
    conjunto_ = conjuntoExigido(parametros_.conjuntoCaracteres);
    const std::vector<unsigned char> dpb = montaDpb(parametros_, false);
    const QByteArray banco = parametros_.banco.toUtf8();
    chama([&](ThrowStatusWrapper& s) {
        IProvider* provedor = mestre()->getDispatcher();
        try {
            anexo_ = provedor->attachDatabase(&s, banco.constData(), dpb.size(), dpb.data());
        } catch (...) {
            provedor->release();
            throw;
        }
        provedor->release();
    });
    devolveSinaisDeEncerramento();
    geracao_ = ++ultimaGeracao;
    try {
        if (versaoOds(anexo_) >= 13)
            pedeTiposLegados();
    } catch (const ErroBanco&) {
        // Without the answer the server keeps its own forms; reading them fails where used.
    }
}

int Conexao::pedeTiposLegados()
{
    static const char* const comandos[] = {"SET BIND OF TIME ZONE TO LEGACY", "SET BIND OF INT128 TO LEGACY",
                                           "SET BIND OF DECFLOAT TO LEGACY"};
    // Safe to call from abre(): anexo_ is already set there, so abre() returns at once.
    IAttachment* anexo = this->anexo();
    int aceitos = 0;
    ITransaction* transacao = nullptr;
    chama([&](ThrowStatusWrapper& s) { transacao = anexo->startTransaction(&s, 0, nullptr); });
    for (const char* comando : comandos) {
        // Each statement has its own chama, so a refusal neither stops the rest nor counts: three
        // accepted gives 3, all refused gives 0.
        try {
            chama([&](ThrowStatusWrapper& s) { anexo->execute(&s, transacao, 0, comando, 3, nullptr, nullptr, nullptr, nullptr); });
            ++aceitos;
        } catch (const ErroBanco&) {
            // Firebird 3 has no such statement.
        }
    }
    chama([&](ThrowStatusWrapper& s) { transacao->commit(&s); });
    return aceitos;
}

void Conexao::fecha()
{
    if (!anexo_)
        return;
    // Cleared before detaching, so even when detach throws the connection reads as closed and the
    // next use reattaches.
    IAttachment* anexo = anexo_;
    anexo_ = nullptr;
    geracao_ = 0;
    try {
        chama([&](ThrowStatusWrapper& s) { anexo->detach(&s); });
    } catch (const ErroBanco&) {
        // A broken link cannot be detached cleanly; drop our side of it.
        anexo->release();
        return;
    }
}

void Conexao::apagaBanco()
{
    // Attaches first if closed. The fields are cleared only after the drop succeeds; otherwise
    // ErroBanco propagates with the attachment kept.
    IAttachment* anexo = this->anexo();
    chama([&](ThrowStatusWrapper& s) { anexo->dropDatabase(&s); });
    anexo_ = nullptr;
    geracao_ = 0;
}

IAttachment* Conexao::anexo()
{
    abre();
    return anexo_;
}

Comando& Conexao::comandoGuardado(const QString& sql)
{
    auto it = guardados_.find(sql);
    if (it == guardados_.end())
        it = guardados_.emplace(sql, std::make_unique<Comando>(*this, sql)).first;
    Comando& comando = *it->second;
    // Values from the previous use are dropped on every take; the prepared statement stays.
    comando.limpaParametros();
    return comando;
}

void Conexao::criaBanco(const Parametros& parametros)
{
    // Needs no Conexao: it creates the database with the creation-only items and detaches at once.
    const std::vector<unsigned char> dpb = montaDpb(parametros, true);
    const QByteArray banco = parametros.banco.toUtf8();
    chama([&](ThrowStatusWrapper& s) {
        IProvider* provedor = mestre()->getDispatcher();
        try {
            IAttachment* anexo = provedor->createDatabase(&s, banco.constData(), dpb.size(), dpb.data());
            anexo->detach(&s);
        } catch (...) {
            provedor->release();
            throw;
        }
        provedor->release();
    });
    devolveSinaisDeEncerramento();
}

} // namespace fb
