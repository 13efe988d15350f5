/*
 * Checks how the age of the local prices is judged: first the pure functions PrecosVencidos and
 * IdadePrecosDias against a fixed clock, then VerificaPrecos end to end against a local test
 * database and a server database. The fixture points the shared connections at both databases. It
 * writes the server's allowed day count into CONTROLE and the local last update into PARAMETROS.
 * Each test then compares the returned SituacaoPrecos with the messages the installed message
 * double recorded. Every age is built from the server's own current_timestamp, so the boundaries
 * do not depend on the test machine's clock.
 */
#include "sync/VerificaPrecos.h"
#include "data/Compartilhados.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "support/Rig.h"

#include <gtest/gtest.h>

namespace {

using Registro = MensagensTeste::Registro;

const QString Suporte = QStringLiteral("Entre em contato com o nosso suporte");
const QString AtualizarPrecos = QStringLiteral("Necessário fazer atualização do preços");

// The cases show a strict "greater than": exactly 7 days with a limit of 7 is not expired, and one
// second more is. A limit of 0 expires an update an hour old but not one at the same instant. An
// update dated after the server's clock is not expired. An invalid date counts as expired even
// with a 3650-day limit.
TEST(PrecosVencidos, OnlyAnAgeStrictlyAboveTheLimitCounts)
{
    const QDateTime agora(QDate(2026, 3, 10), QTime(14, 30, 0));
    const struct
    {
        QDateTime atualizacao;
        int dias;
        bool vencidos;
    } casos[] = {
        {agora.addDays(-7), 7, false},
        {agora.addDays(-7).addSecs(-1), 7, true},
        {agora.addDays(-7).addSecs(1), 7, false},
        {agora.addSecs(-3600), 0, true},
        {agora, 0, false},
        {agora.addDays(2), 1, false}, // a server clock behind the last update
        {QDateTime(), 3650, true},    // never updated
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(PrecosVencidos(caso.atualizacao, agora, caso.dias), caso.vencidos)
            << caso.atualizacao.toString(Qt::ISODate).toStdString() << " limite " << caso.dias;
    }
    // 36 hours gives 1.5, so the age is a fractional number of days and is not rounded to whole
    // days.
    EXPECT_DOUBLE_EQ(IdadePrecosDias(agora.addSecs(-36 * 3600), agora), 1.5);
}

class VerificaPrecosTeste : public ::testing::Test
{
protected:
    // The connections are set before diasPermitidos because it writes through the server
    // transaction; each test starts with a limit of 7 days.
    void SetUp() override
    {
        c.dbCorvanta.defineBanco(local.caminho());
        c.dbServer.defineBanco(servidor.localizacao());
        c.dbServer.defineSenha(Rig::instancia().fbSenha());
        diasPermitidos(7);
    }

    void diasPermitidos(int dias)
    {
        // There is no WHERE clause, so every row in CONTROLE takes the new limit.
        fb::Comando q(c.dbServer, QStringLiteral("UPDATE CONTROLE SET CT_DIAS_ATUALIZACAO = :Dias"));
        q.parametro(QStringLiteral("Dias"), dias);
        q.executa(c.transacaoServidor());
    }

    QDateTime agoraServidor()
    {
        // The reference time is the server's clock, so the offsets built from it land on the
        // intended side of the limit whatever the local clock says.
        fb::Comando q(c.dbServer, QStringLiteral("SELECT current_timestamp FROM rdb$database"));
        q.abre(c.transacaoServidor());
        const QDateTime agora = q.campo(0).dataHora();
        q.fecha();
        return agora;
    }

    void ultimaAtualizacao(const QDateTime& quando)
    {
        fb::Comando q(c.dbCorvanta, QStringLiteral("UPDATE PARAMETROS SET ATUALIZACAO = :Quando"));
        // An invalid QDateTime is written as a null QVariant, which is the never-updated state.
        q.parametro(QStringLiteral("Quando"), quando.isValid() ? QVariant(quando) : QVariant());
        q.executa(c.transacaoLocal());
    }

    SituacaoPrecos verifica() { return VerificaPrecos(c, plataforma, mensagens); }

    BancoTeste local;
    BancoServidorTeste servidor;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    PlataformaTesteInstalada plataforma;
};

TEST_F(VerificaPrecosTeste, PricesJustInsideTheLimitOpenTheScreenSilently)
{
    // Seven days minus 60 seconds is one minute inside the limit, so the check passes without
    // showing anything.
    ultimaAtualizacao(agoraServidor().addDays(-7).addSecs(60));
    EXPECT_EQ(verifica(), SituacaoPrecos::Atualizados);
    EXPECT_TRUE(mensagens.registros().empty());
}

TEST_F(VerificaPrecosTeste, PricesPastTheLimitOrNeverUpdatedAskForTheUpdate)
{
    // There are two expired cases, one minute past the limit and a null date. The messages are
    // cleared on each pass, so each pass checks only its own single message.
    for (const QDateTime& quando : {agoraServidor().addDays(-7).addSecs(-60), QDateTime()}) {
        mensagens.limpa();
        ultimaAtualizacao(quando);
        EXPECT_EQ(verifica(), SituacaoPrecos::Vencidos) << quando.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(mensagens.registros(), (std::vector<Registro>{{Registro::Informacao, AtualizarPrecos}}));
    }
}

TEST_F(VerificaPrecosTeste, TheServersLimitIsTheOneThatCounts)
{
    // The last update is two days old, so a limit of 1 expires it and a limit of 3 does not; the
    // limit is read from the server on each call.
    ultimaAtualizacao(agoraServidor().addDays(-2));
    diasPermitidos(1);
    EXPECT_EQ(verifica(), SituacaoPrecos::Vencidos);
    diasPermitidos(3);
    EXPECT_EQ(verifica(), SituacaoPrecos::Atualizados);
}

TEST_F(VerificaPrecosTeste, WithoutInternetNothingIsAsked)
{
    // Internet is reported absent and the server points at a file that does not exist. The result
    // is Interrompida with only the two connection messages and no server error, so the check must
    // stop before connecting.
    plataforma.internet = false;
    // Unreachable on purpose: the check must stop before it.
    c.dbServer.defineBanco(Rig::instancia().fbLocal(QStringLiteral("nao_existe.fdb")));

    EXPECT_EQ(verifica(), SituacaoPrecos::Interrompida);
    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{
                  {Registro::Informacao, QStringLiteral("Conexão com Internet Inexistente")},
                  {Registro::Informacao, QStringLiteral("Necessário conexão com Internet para prosseguir")}}));
}

TEST_F(VerificaPrecosTeste, AServerThatCannotTellTheLimitStopsTheCheck)
{
    const std::vector<Registro> esperadas{
        {Registro::Informacao, QStringLiteral("Verificação dos dias de Atualização não concluída")},
        {Registro::Informacao, Suporte}};

    // An empty CONTROLE and an unreachable server must give the same interrupted result and the
    // same two messages.
    fb::Comando(c.dbServer, QStringLiteral("DELETE FROM CONTROLE")).executa(c.transacaoServidor());
    EXPECT_EQ(verifica(), SituacaoPrecos::Interrompida);
    EXPECT_EQ(mensagens.registros(), esperadas);

    mensagens.limpa();
    c.dbServer.defineBanco(Rig::instancia().fbLocal(QStringLiteral("nao_existe.fdb")));
    EXPECT_EQ(verifica(), SituacaoPrecos::Interrompida);
    EXPECT_EQ(mensagens.registros(), esperadas);
}

TEST_F(VerificaPrecosTeste, AServerThatCannotTellItsClockStopsTheCheck)
{
    // A server that answers the limit and then refuses any further work: the
    // limit's view marks the session, and a new transaction in it is refused.
    for (const char* ddl : {
             "DROP TABLE CONTROLE",
             "CREATE VIEW CONTROLE (CT_DIAS_ATUALIZACAO) AS"
             " SELECT 7 + 0 * RDB$SET_CONTEXT('USER_SESSION', 'LIMITE_LIDO', 1) FROM RDB$DATABASE",
             "CREATE EXCEPTION RELOGIO_INDISPONIVEL 'relogio indisponivel'",
             "CREATE TRIGGER SEM_RELOGIO ON TRANSACTION START AS BEGIN"
             " IF (RDB$GET_CONTEXT('USER_SESSION', 'LIMITE_LIDO') = '1') THEN EXCEPTION RELOGIO_INDISPONIVEL; END",
         }) {
        // The view returns 7 as the limit and sets a session variable while doing so. The trigger
        // then refuses any new transaction in that session, so the limit is read but the clock
        // query that follows fails.
        fb::Comando q(c.dbServer);
        q.defineSqlLiteral(QString::fromLatin1(ddl));
        q.executa(c.transacaoServidor());
    }
    // A null last update would be expired anyway, so the expected Interrompida shows that the
    // clock failure is reported before the age is judged.
    ultimaAtualizacao(QDateTime());

    EXPECT_EQ(verifica(), SituacaoPrecos::Interrompida);
    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{
                  {Registro::Informacao, QStringLiteral("Verificação da Data de Atualização não concluída")},
                  {Registro::Informacao, Suporte}}));
}

} // namespace
