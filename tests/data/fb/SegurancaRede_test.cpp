#include "data/Compartilhados.h"
#include "data/Configuracoes.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"
#include "support/Rig.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// A database of its own on the rig's second Firebird server, which requires wire encryption
// and takes Srp256 or Srp only; dropped afterwards.
class BancoCriptografado
{
public:
    BancoCriptografado()
    {
        const Rig& rig = Rig::instancia();
        parametros_.banco = QStringLiteral("127.0.0.1/%1:%2/%3.fdb")
                                .arg(rig.valor(QStringLiteral("FB_CRYPT_PORT")),
                                     rig.valor(QStringLiteral("FB_CRYPT_DATA_DIR")),
                                     QUuid::createUuid().toString(QUuid::Id128));
        parametros_.senha = rig.valor(QStringLiteral("FB_CRYPT_PASSWORD"));
        fb::Conexao::criaBanco(parametros_);
    }
    ~BancoCriptografado()
    {
        try {
            fb::Conexao(parametros_).apagaBanco();
        } catch (const fb::ErroBanco&) {
        }
    }
    const fb::Conexao::Parametros& parametros() const { return parametros_; }

private:
    fb::Conexao::Parametros parametros_;
};

struct Ligacao
{
    QString metodo;
    QString criptografada;
};

// How the server sees this attachment: the authentication method and whether the wire is encrypted.
Ligacao ComoOServidorVe(fb::Conexao& conexao)
{
    fb::Transacao t(conexao, fb::Transacao::Modo::Autocommit);
    fb::Comando q(conexao, QStringLiteral("SELECT MON$AUTH_METHOD, RDB$GET_CONTEXT('SYSTEM', 'WIRE_ENCRYPTED')\n"
                                          "  FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    q.abre(t);
    Ligacao l{q.campo(0).texto().trimmed(), q.campo(1).texto().trimmed()};
    q.fecha();
    return l;
}

QString Ini(const QTemporaryDir& pasta, const QString& criptografia, const QString& autenticacao)
{
    const QString caminho = pasta.filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".ini"));
    QSettings arquivo(caminho, QSettings::IniFormat);
    if (!criptografia.isNull())
        arquivo.setValue(Configuracoes::nome(Configuracoes::Chave::ServidorCriptografiaRede), criptografia);
    if (!autenticacao.isNull())
        arquivo.setValue(Configuracoes::nome(Configuracoes::Chave::ServidorAutenticacao), autenticacao);
    return caminho;
}

TEST(SegurancaRede, TheSettingsGiveWireEncryptionAndSrpFirstWithLegacyOnlyWhenNamed)
{
    struct Caso
    {
        QString criptografia, autenticacao;
        const char* esperadaCriptografia;
        const char* esperadaAutenticacao;
    };
    const Caso casos[] = {
        {{}, {}, "Enabled", "Srp256, Srp"},
        {QStringLiteral("required"), QStringLiteral("Srp"), "Required", "Srp"},
        {QStringLiteral(" Enabled "), QStringLiteral("srp, Srp256"), "Enabled", "Srp, Srp256"},
        // Anything else is the safe side: a server that will not encrypt is refused.
        {QStringLiteral("Disabled"), QStringLiteral("Srp256 Srp"), "Required", "Srp256, Srp"},
        {QString(""), QStringLiteral("Legacy_Auth, Srp"), "Required", "Srp, Legacy_Auth"},
        {QStringLiteral("Enabled"), QStringLiteral("Legacy_Auth"), "Enabled", "Srp256, Srp, Legacy_Auth"},
        {QStringLiteral("Enabled"), QStringLiteral("Srp, Win_Sspi"), "Enabled", "Srp256, Srp"},
        {QStringLiteral("Enabled"), QStringLiteral("Srp\nWireCrypt = Disabled"), "Enabled", "Srp256, Srp"},
    };
    QTemporaryDir pasta;
    for (const Caso& caso : casos) {
        SCOPED_TRACE((caso.criptografia + u'|' + caso.autenticacao).toStdString());
        const Configuracoes configuracoes(Ini(pasta, caso.criptografia, caso.autenticacao));
        EXPECT_EQ(configuracoes.criptografiaRedeServidor(), QString::fromLatin1(caso.esperadaCriptografia));
        EXPECT_EQ(configuracoes.autenticacaoServidor(), QString::fromLatin1(caso.esperadaAutenticacao));
        // What the shared server connection and a worker's copy of it attach with.
        Compartilhados c(configuracoes);
        EXPECT_EQ(c.dbServer.parametros().criptografiaRede, configuracoes.criptografiaRedeServidor());
        EXPECT_EQ(c.dbServer.parametros().autenticacao, configuracoes.autenticacaoServidor());
        Compartilhados trabalhador(Configuracoes(Ini(pasta, {}, {})));
        trabalhador.apontaPara(c.destinos());
        EXPECT_EQ(trabalhador.dbServer.parametros().criptografiaRede, configuracoes.criptografiaRedeServidor());
        EXPECT_EQ(trabalhador.dbServer.parametros().autenticacao, configuracoes.autenticacaoServidor());
    }
}

// The methods and the encryption travel with each attachment: the client library's own
// defaults (Srp, then Srp256, then Legacy_Auth) would sign in with Srp.
TEST(SegurancaRede, AServerRequiringEncryptionIsReachedEncryptedWithTheMethodsOfTheSettings)
{
    BancoCriptografado banco;
    QTemporaryDir pasta;
    struct Caso
    {
        QString criptografia, autenticacao;
        const char* metodo; // empty: refused
    };
    const Caso casos[] = {
        {{}, {}, "Srp256"},
        {QStringLiteral("Required"), QStringLiteral("Srp"), "Srp"},
        {QStringLiteral("Required"), QStringLiteral("Legacy_Auth"), "Srp256"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE((caso.criptografia + u'|' + caso.autenticacao).toStdString());
        Compartilhados c(Configuracoes(Ini(pasta, caso.criptografia, caso.autenticacao)));
        c.dbServer.defineBanco(banco.parametros().banco);
        c.dbServer.defineSenha(banco.parametros().senha);
        const Ligacao ligacao = ComoOServidorVe(c.dbServer);
        EXPECT_EQ(ligacao.metodo, QString::fromLatin1(caso.metodo));
        EXPECT_EQ(ligacao.criptografada, QStringLiteral("TRUE"));
    }

    // Offered Legacy_Auth alone, an attachment gets no method this server takes: refused,
    // although the client library would offer Srp.
    fb::Conexao::Parametros soLegado = banco.parametros();
    soLegado.autenticacao = QStringLiteral("Legacy_Auth");
    fb::Conexao conexao(soLegado);
    EXPECT_THROW(conexao.abre(), fb::ErroBanco);
}

} // namespace
