/*
 * Tests Configuracoes, the reader of the ini settings file. It covers the built-in values when no
 * file exists, each key reaching its typed getter, hand-typed values with commas and quotes, and
 * the combined server location. It also covers the shop database account with its enciphered
 * password, range checks on the port and the download limit, and choosing the file from
 * CORVANTA_CONFIG. leituras() pairs keys with getters that return text, so tests can loop over
 * them. The fixture writes files into a temporary folder through QSettings or as raw bytes, and
 * VariavelAmbiente sets or removes an environment variable for one scope and then restores it.
 */
#include "data/Configuracoes.h"
#include "data/Criptografa.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using Chave = Configuracoes::Chave;

// Pairs a key with a getter that returns its value as text, so every listed setting can be
// compared in one loop.
struct Leitura
{
    Chave chave;
    std::function<QString(const Configuracoes&)> le;
};

// Every setting as text, through its own typed getter.
const std::vector<Leitura>& leituras()
{
    // Built once on first use. The port getter returns an int, so it is wrapped with
    // QString::number to compare as text like the others.
    static const std::vector<Leitura> todas{
        {Chave::SenhaBancoLocal, &Configuracoes::senhaBancoLocal},
        {Chave::BancoUsuario, &Configuracoes::usuarioBanco},
        {Chave::BancoSenhaCifrada, &Configuracoes::senhaBancoCifrada},
        {Chave::ChaveCriptografia, &Configuracoes::chaveCriptografia},
        {Chave::SenhaServidorCifrada, &Configuracoes::senhaServidorCifrada},
        {Chave::ServidorInternetHost, &Configuracoes::servidorInternetHost},
        {Chave::ServidorInternetBanco, &Configuracoes::servidorInternetBanco},
        {Chave::ServidorRedeHost, &Configuracoes::servidorRedeHost},
        {Chave::ServidorLocalizacao, &Configuracoes::servidorLocalizacaoInternet},
        {Chave::FtpHost, &Configuracoes::ftpHost},
        {Chave::FtpPorta, [](const Configuracoes& c) { return QString::number(c.ftpPorta()); }},
        {Chave::FtpUsuario, &Configuracoes::ftpUsuario},
        {Chave::FtpSenha, &Configuracoes::ftpSenha},
        {Chave::FtpUsuarioAlternativo, &Configuracoes::ftpUsuarioAlternativo},
        {Chave::FtpSenhaAlternativa, &Configuracoes::ftpSenhaAlternativa},
        {Chave::FtpUsuarioAtualizaPrecos, &Configuracoes::ftpUsuarioAtualizaPrecos},
        {Chave::FtpSenhaAtualizaPrecos, &Configuracoes::ftpSenhaAtualizaPrecos},
    };
    return todas;
}

class ConfiguracoesArquivo : public ::testing::Test
{
protected:
    // Writes every key through QSettings; sync() flushes to disk before Configuracoes opens the
    // same path, and the status check catches a write failure.
    QString escreve(const QVariantMap& valores, const QString& nomeArquivo = QStringLiteral("corvanta.ini"))
    {
        const QString caminho = pasta_.filePath(nomeArquivo);
        QSettings arquivo(caminho, QSettings::IniFormat);
        for (auto it = valores.begin(); it != valores.end(); ++it)
            arquivo.setValue(it.key(), it.value());
        arquivo.sync();
        EXPECT_EQ(arquivo.status(), QSettings::NoError);
        return caminho;
    }

    // Raw bytes bypass QSettings' own quoting, so the test controls exactly how each line is
    // typed.
    QString escreveTexto(const QByteArray& texto)
    {
        const QString caminho = pasta_.filePath(QStringLiteral("manual.ini"));
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(texto);
        return caminho;
    }

    // This path is never created, so a Configuracoes built on it falls back to its built-in
    // values.
    QString inexistente() const { return pasta_.filePath(QStringLiteral("nao-existe.ini")); }

    QTemporaryDir pasta_;
};

// Sets (or, with nullopt, removes) an environment variable for one test and
// puts the old state back.
class VariavelAmbiente
{
public:
    // Records whether the variable was set, and its old value, before changing it; nullopt unsets
    // it.
    VariavelAmbiente(const char* nome, const std::optional<QString>& valor)
        : nome_(nome), tinha_(qEnvironmentVariableIsSet(nome)), anterior_(qgetenv(nome))
    {
        if (valor)
            qputenv(nome, valor->toLocal8Bit());
        else
            qunsetenv(nome);
    }
    // Restores the earlier state exactly, keeping "unset" distinct from "set to empty".
    ~VariavelAmbiente()
    {
        if (tinha_)
            qputenv(nome_, anterior_);
        else
            qunsetenv(nome_);
    }

private:
    const char* nome_;
    bool tinha_;
    QByteArray anterior_;
};

TEST_F(ConfiguracoesArquivo, WithoutAFileEveryValueIsTheBuiltInOne)
{
    // With no file, each getter returns its built-in value; the FTP password is only checked to be
    // non-empty.
    const Configuracoes c(inexistente());
    EXPECT_EQ(c.senhaBancoLocal(), QStringLiteral("lindworth"));
    EXPECT_EQ(c.chaveCriptografia(), QStringLiteral("270413"));
    EXPECT_EQ(c.senhaServidorCifrada(), QStringLiteral("0B0301074E5B"));
    EXPECT_EQ(c.servidorInternetHost(), QStringLiteral("db.castova.com.br"));
    EXPECT_EQ(c.servidorInternetBanco(), QStringLiteral("C:\\Castova\\dados\\CASTOVA.FDB"));
    EXPECT_EQ(c.servidorRedeHost(), QStringLiteral("servidor"));
    EXPECT_EQ(c.servidorLocalizacaoInternet(), QStringLiteral("db.castova.com.br:C:\\Castova\\dados\\CASTOVA.FDB"));
    EXPECT_EQ(c.ftpHost(), QStringLiteral("ftp.corvanta.com.br"));
    EXPECT_EQ(c.ftpPorta(), 21);
    EXPECT_EQ(c.ftpUsuario(), QStringLiteral("corvanta1"));
    EXPECT_FALSE(c.ftpSenha().isEmpty());
    EXPECT_EQ(c.ftpUsuarioAlternativo(), QStringLiteral("corvanta1"));
    EXPECT_EQ(c.ftpSenhaAlternativa(), QStringLiteral("plumtree739261"));
    EXPECT_EQ(c.ftpUsuarioAtualizaPrecos(), QStringLiteral("qtlinkup"));
    EXPECT_EQ(c.ftpSenhaAtualizaPrecos(), QStringLiteral("Tolvar2846"));
}

TEST_F(ConfiguracoesArquivo, TheBuiltInServerPasswordDeciphersWithTheBuiltInKey)
{
    const Configuracoes c(inexistente());
    TCriptografa cripto;
    // The enciphered built-in server password must decipher under the built-in key to the expected
    // text.
    cripto.SetKey(c.chaveCriptografia());
    cripto.SetCriptoHex(c.senhaServidorCifrada());
    EXPECT_EQ(cripto.Text(), QStringLiteral("cv2613"));
}

TEST_F(ConfiguracoesArquivo, EveryValueOfTheFileReachesItsGetter)
{
    QVariantMap valores;
    for (const Leitura& leitura : leituras()) {
        const QString nome = Configuracoes::nome(leitura.chave);
        // The port gets "2121" because its getter only accepts a valid number. Every other key
        // gets "valor de " plus its own name, so a getter reading the wrong key gives a visible
        // mismatch.
        valores[nome] = leitura.chave == Chave::FtpPorta ? QStringLiteral("2121")
                                                         : QStringLiteral("valor de ") + nome;
    }
    const Configuracoes c(escreve(valores));
    for (const Leitura& leitura : leituras()) {
        SCOPED_TRACE(Configuracoes::nome(leitura.chave).toStdString());
        EXPECT_EQ(leitura.le(c), valores[Configuracoes::nome(leitura.chave)].toString());
    }
}

TEST_F(ConfiguracoesArquivo, KeysMissingFromTheFileKeepTheirDefaults)
{
    // Only FtpHost is written; each other getter must match the file-less defaults.
    const Configuracoes c(escreve({{Configuracoes::nome(Chave::FtpHost), QStringLiteral("127.0.0.1")}}));
    const Configuracoes padrao(inexistente());
    for (const Leitura& leitura : leituras()) {
        SCOPED_TRACE(Configuracoes::nome(leitura.chave).toStdString());
        if (leitura.chave == Chave::FtpHost)
            EXPECT_EQ(leitura.le(c), QStringLiteral("127.0.0.1"));
        else
            EXPECT_EQ(leitura.le(c), leitura.le(padrao));
    }
}

TEST_F(ConfiguracoesArquivo, AHandWrittenFileKeepsPathsAndPasswordsAsTyped)
{
    // Inside quotes the backslashes are doubled. QSettings reads an unquoted value containing a
    // comma as a list; the getter must still return the text "ab,cd" whole.
    const Configuracoes c(escreveTexto(
        "[servidor]\n"
        "hostInternet=10.0.0.7\n"
        "bancoInternet=\"C:\\\\Outra\\\\dados\\\\OUTRA.FDB\"\n"
        "[ftp]\n"
        "senha=ab,cd\n"
        "senhaAlternativa=\"x;y,z w\"\n"));
    // The location joins host and file with a colon.
    EXPECT_EQ(c.servidorLocalizacaoInternet(), QStringLiteral("10.0.0.7:C:\\Outra\\dados\\OUTRA.FDB"));
    EXPECT_EQ(c.ftpSenha(), QStringLiteral("ab,cd")) << "an unquoted comma must not lose half a password";
    EXPECT_EQ(c.ftpSenhaAlternativa(), QStringLiteral("x;y,z w"));
}

TEST_F(ConfiguracoesArquivo, AWholeServerLocationWinsOverHostAndFile)
{
    struct Caso
    {
        QString localizacao;
        QString esperado;
    };
    // A non-blank location is used as given, after trimming. A blank or empty one falls back to
    // host:file, here "srv.exemplo:D:\base.fdb".
    const Caso casos[] = {
        {QStringLiteral("/var/lib/corvanta/demo/CASTOVA.FDB"), QStringLiteral("/var/lib/corvanta/demo/CASTOVA.FDB")},
        {QStringLiteral("127.0.0.1/3051:/srv/fb/castova.fdb"), QStringLiteral("127.0.0.1/3051:/srv/fb/castova.fdb")},
        {QStringLiteral("  /tmp/demo.fdb  "), QStringLiteral("/tmp/demo.fdb")},
        {QStringLiteral("   "), QStringLiteral("srv.exemplo:D:\\base.fdb")},
        {QString(), QStringLiteral("srv.exemplo:D:\\base.fdb")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.localizacao.toStdString());
        const Configuracoes c(escreve({{Configuracoes::nome(Chave::ServidorInternetHost), QStringLiteral("srv.exemplo")},
                                       {Configuracoes::nome(Chave::ServidorInternetBanco), QStringLiteral("D:\\base.fdb")},
                                       {Configuracoes::nome(Chave::ServidorLocalizacao), caso.localizacao}}));
        EXPECT_EQ(c.servidorLocalizacaoInternet(), caso.esperado);
        EXPECT_EQ(c.servidorInternetHost(), QStringLiteral("srv.exemplo"));
    }
}

// The shop's database: the file beside the program opened embedded, or a server shared by the
// shop's counters with the program's own account, its password kept enciphered.
TEST_F(ConfiguracoesArquivo, TheShopsDatabaseIsTheFileBesideTheProgramOrAServerWithItsOwnAccount)
{
    const Configuracoes padrao(inexistente());
    // With no file, the shop database is a file inside the given folder, opened as SYSDBA.
    EXPECT_EQ(padrao.localizacaoBanco(QStringLiteral("/opt/corvanta/")), QStringLiteral("/opt/corvanta/CorvantaCli"));
    const fb::Conexao::Parametros embutido = padrao.contaBancoLoja(QStringLiteral("/opt/corvanta/CorvantaCli"));
    EXPECT_EQ(embutido.usuario, QStringLiteral("SYSDBA"));
    EXPECT_EQ(embutido.senha, QStringLiteral("lindworth"));

    // The password is enciphered with the same key that the file's cifra/chave holds, and is
    // stored as hex. The location is written with padding and read back trimmed.
    TCriptografa cripto;
    cripto.SetKey(QStringLiteral("chave-da-loja"));
    cripto.SetText(QStringLiteral("s3nh@ da loja"));
    const Configuracoes servidor(escreve({{QStringLiteral("banco/localizacao"), QStringLiteral("  balcao1/3050:/srv/loja.fdb ")},
                                          {QStringLiteral("banco/usuario"), QStringLiteral("CORVANTA_LOJA")},
                                          {QStringLiteral("banco/senhaCifrada"), cripto.CriptoHex()},
                                          {QStringLiteral("cifra/chave"), QStringLiteral("chave-da-loja")}}));
    EXPECT_EQ(servidor.localizacaoBanco(QStringLiteral("/opt/corvanta/")), QStringLiteral("balcao1/3050:/srv/loja.fdb"));
    const fb::Conexao::Parametros conta = servidor.contaBancoLoja(QStringLiteral("balcao1/3050:/srv/loja.fdb"));
    EXPECT_EQ(conta.banco, QStringLiteral("balcao1/3050:/srv/loja.fdb"));
    EXPECT_EQ(conta.usuario, QStringLiteral("CORVANTA_LOJA"));
    EXPECT_EQ(conta.senha, QStringLiteral("s3nh@ da loja"));
}

TEST_F(ConfiguracoesArquivo, AnUnusablePortFallsBackTo21)
{
    struct Caso
    {
        QString texto;
        int esperado;
    };
    // Values from 1 to 65535 are accepted after trimming; 0, negative numbers, 65536, text or an
    // empty value fall back to 21.
    for (const Caso& caso : {Caso{QStringLiteral("2121"), 2121}, Caso{QStringLiteral(" 990 "), 990},
                             Caso{QStringLiteral("65535"), 65535}, Caso{QStringLiteral("0"), 21},
                             Caso{QStringLiteral("-5"), 21}, Caso{QStringLiteral("65536"), 21},
                             Caso{QStringLiteral("ftp"), 21}, Caso{QString(), 21}}) {
        SCOPED_TRACE(caso.texto.toStdString());
        const Configuracoes c(escreve({{Configuracoes::nome(Chave::FtpPorta), caso.texto}}));
        EXPECT_EQ(c.ftpPorta(), caso.esperado);
    }
}

TEST_F(ConfiguracoesArquivo, TheEnvironmentNamesTheFileElseItLivesBesideTheProgram)
{
    const QString caminho = escreve({{Configuracoes::nome(Chave::FtpUsuario), QStringLiteral("rig")}},
                                    QStringLiteral("do-ambiente.ini"));
    {
        // With CORVANTA_CONFIG set, the default constructor reads that file.
        VariavelAmbiente ambiente("CORVANTA_CONFIG", caminho);
        const Configuracoes c;
        EXPECT_EQ(c.caminho(), caminho);
        EXPECT_EQ(c.ftpUsuario(), QStringLiteral("rig"));
    }
    // An unset variable and one set to an empty string both fall back to corvanta.ini in the
    // program's folder.
    for (const std::optional<QString>& valor : {std::optional<QString>(), std::optional(QString())}) {
        VariavelAmbiente ambiente("CORVANTA_CONFIG", valor);
        EXPECT_EQ(Configuracoes::caminhoPadrao(),
                  QCoreApplication::applicationDirPath() + QStringLiteral("/corvanta.ini"));
    }
}

} // namespace

TEST_F(ConfiguracoesArquivo, TheDownloadLimitIsInMebibytesWithinItsRange)
{
    struct Caso
    {
        const char* valor;
        qint64 bytes;
    };
    // The value is in mebibytes, and a shift by 20 gives bytes, for example 2 << 20 = 2097152.
    // Values from 2 up to 16384 are kept; absent, 0, 16385 or text give 512 MiB.
    const Caso casos[] = {
        {nullptr, qint64(512) << 20}, {"2", qint64(2) << 20},       {"16384", qint64(16384) << 20},
        {"0", qint64(512) << 20},     {"16385", qint64(512) << 20}, {"muito", qint64(512) << 20},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.valor ? caso.valor : "(ausente)");
        QVariantMap valores;
        if (caso.valor)
            valores[Configuracoes::nome(Chave::FtpLimiteDownloadMb)] = QString::fromLatin1(caso.valor);
        EXPECT_EQ(Configuracoes(escreve(valores)).ftpLimiteDownload(), caso.bytes);
    }
}
