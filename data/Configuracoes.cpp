/*
 * Reads an INI file once into an array of strings indexed by Chave. A key the file lacks takes its
 * built-in value. The definicoes table gives each key its INI name and default. A compile-time
 * check ties row i to key i, so definicao can index the table directly. The getters trim,
 * range-check or parse those strings, and several fall back to the built-in value when the stored
 * one is out of range or not understood.
 */
#include "data/Configuracoes.h"

#include "data/Criptografa.h"
#include "data/fb/ConjuntoCaracteres.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>

namespace {

using Chave = Configuracoes::Chave;

// One row of the table: the key, its INI path as group/name, and its default text.
struct Definicao
{
    Chave chave;
    const char* nome;
    const char* padrao;
};

// The one table of settings and their built-in values.
constexpr Definicao definicoes[] = {
    {Chave::SenhaBancoLocal, "banco/senhaLocal", "lindworth"},
    {Chave::BancoLocalizacao, "banco/localizacao", ""},
    {Chave::BancoUsuario, "banco/usuario", "SYSDBA"},
    {Chave::BancoSenhaCifrada, "banco/senhaCifrada", ""},
    {Chave::ChaveCriptografia, "cifra/chave", "270413"},
    {Chave::SenhaServidorCifrada, "servidor/senhaCifrada", "0B0301074E5B"},
    {Chave::ServidorInternetHost, "servidor/hostInternet", "db.castova.com.br"},
    {Chave::ServidorInternetBanco, "servidor/bancoInternet", "C:\\Castova\\dados\\CASTOVA.FDB"},
    {Chave::ServidorRedeHost, "servidor/hostRede", "servidor"},
    {Chave::ServidorLocalizacao, "servidor/localizacao", ""},
    {Chave::FtpHost, "ftp/host", "ftp.corvanta.com.br"},
    {Chave::FtpPorta, "ftp/porta", "21"},
    {Chave::FtpUsuario, "ftp/usuario", "corvanta1"},
    {Chave::FtpSenha, "ftp/senha", "Vetrano4471"},
    {Chave::FtpUsuarioAlternativo, "ftp/usuarioAlternativo", "corvanta1"},
    {Chave::FtpSenhaAlternativa, "ftp/senhaAlternativa", "plumtree739261"},
    {Chave::FtpUsuarioAtualizaPrecos, "ftp/usuarioAtualizaPrecos", "qtlinkup"},
    {Chave::FtpSenhaAtualizaPrecos, "ftp/senhaAtualizaPrecos", "Tolvar2846"},
    {Chave::FtpTls, "ftp/tls", "quandoOferecido"},
    {Chave::FtpCertificadosCa, "ftp/certificadosCa", ""},
    {Chave::FtpPastaLocal, "ftp/pastaLocal", ""},
    {Chave::FtpTempoLimite, "ftp/tempoLimite", "30"},
    {Chave::FtpLimiteDownloadMb, "ftp/limiteDownloadMB", "512"},
    {Chave::ChavePublicaLancador, "lancador/chavePublica",
     "1E4905AF053F03D0DD65348B873470553AB9013A4509D83CB5E82FC911300D55"},
    {Chave::ServidorConjuntoCaracteres, "servidor/conjuntoCaracteres", "NONE"},
    {Chave::ServidorCriptografiaRede, "servidor/criptografiaRede", "Enabled"},
    {Chave::ServidorAutenticacao, "servidor/autenticacao", "Srp256, Srp"},
    {Chave::SmtpPorta, "email/porta", "587"},
    {Chave::SmtpArquivoCa, "email/arquivoCa", ""},
    {Chave::SmtpTempoLimiteSegundos, "email/tempoLimiteSegundos", "30"},
    {Chave::EmailTransporte, "email/transporte", "smtp"},
    {Chave::EmailPastaSaida, "email/pastaSaida", ""},
    {Chave::ContatoDocumentos, "documentos/contato", "vendas@corvanta.com.br"},
};

// Checks that each row's key equals its position and that the row count equals Chave::Quantidade.
// A missing, extra or swapped row fails the build.
constexpr bool tabelaNaOrdemDasChaves()
{
    std::size_t indice = 0;
    for (const Definicao& definicao : definicoes) {
        if (static_cast<std::size_t>(definicao.chave) != indice++)
            return false;
    }
    return indice == static_cast<std::size_t>(Chave::Quantidade);
}
static_assert(tabelaNaOrdemDasChaves(), "one row per key, in the order of the keys");

// Direct indexing relies on the static_assert above.
const Definicao& definicao(Chave chave)
{
    return definicoes[static_cast<std::size_t>(chave)];
}

} // namespace

Configuracoes::Configuracoes()
    : Configuracoes(caminhoPadrao())
{
}

Configuracoes::Configuracoes(const QString& caminhoArquivo)
    : caminho_(caminhoArquivo)
{
    // A read error is only logged. Construction goes on and each key falls back as below.
    const QSettings arquivo(caminho_, QSettings::IniFormat);
    if (arquivo.status() != QSettings::NoError)
        qWarning().noquote() << "Arquivo de configuracoes ilegivel, valores padrao em uso:" << caminho_;
    for (const Definicao& d : definicoes) {
        // A key absent from the file gives an invalid QVariant and takes the default. Values are
        // stored untrimmed, and the getters trim where they need to.
        const QVariant valor = arquivo.value(QString::fromLatin1(d.nome));
        // An unquoted value with commas comes back as a list: keep it whole.
        valores_[static_cast<std::size_t>(d.chave)] =
            !valor.isValid()                          ? QString::fromUtf8(d.padrao)
            : valor.typeId() == QMetaType::QStringList ? valor.toStringList().join(QLatin1Char(','))
                                                       : valor.toString();
    }
}

QString Configuracoes::caminhoPadrao()
{
    // A non-empty environment variable wins over the INI file beside the executable.
    const QString doAmbiente = qEnvironmentVariable("CORVANTA_CONFIG");
    if (!doAmbiente.isEmpty())
        return doAmbiente;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/corvanta.ini");
}

QString Configuracoes::caminho() const
{
    return caminho_;
}

QString Configuracoes::nome(Chave chave)
{
    return QString::fromLatin1(definicao(chave).nome);
}

QString Configuracoes::texto(Chave chave) const
{
    return valores_[static_cast<std::size_t>(chave)];
}

QString Configuracoes::senhaBancoLocal() const { return texto(Chave::SenhaBancoLocal); }
QString Configuracoes::localizacaoBanco(const QString& pastaPrograma) const
{
    const QString localizacao = texto(Chave::BancoLocalizacao).trimmed();
    if (!localizacao.isEmpty())
        return localizacao;
    return QDir(pastaPrograma).filePath(QStringLiteral("CorvantaCli"));
}

QString Configuracoes::usuarioBanco() const { return texto(Chave::BancoUsuario).trimmed(); }
QString Configuracoes::senhaBancoCifrada() const { return texto(Chave::BancoSenhaCifrada).trimmed(); }
fb::Conexao::Parametros Configuracoes::contaBancoLoja(const QString& banco) const
{
    fb::Conexao::Parametros conta;
    conta.banco = banco;
    conta.usuario = usuarioBanco();
    const QString cifrada = senhaBancoCifrada();
    // Without cipher text, the plain local password setting is used. Otherwise the text is read as
    // hex and deciphered with the cifra/chave key.
    if (cifrada.isEmpty()) {
        conta.senha = senhaBancoLocal();
    } else {
        TCriptografa cifra;
        cifra.SetKey(chaveCriptografia());
        cifra.SetCriptoHex(cifrada);
        conta.senha = cifra.Text();
    }
    return conta;
}

QString Configuracoes::chaveCriptografia() const { return texto(Chave::ChaveCriptografia); }
QString Configuracoes::senhaServidorCifrada() const { return texto(Chave::SenhaServidorCifrada); }
QString Configuracoes::servidorInternetHost() const { return texto(Chave::ServidorInternetHost); }
QString Configuracoes::servidorInternetBanco() const { return texto(Chave::ServidorInternetBanco); }
QString Configuracoes::servidorRedeHost() const { return texto(Chave::ServidorRedeHost); }

QString Configuracoes::servidorLocalizacaoInternet() const
{
    const QString inteira = texto(Chave::ServidorLocalizacao).trimmed();
    if (!inteira.isEmpty())
        return inteira;
    // Example: host h and database path p give "h:p", the host:path form of a Firebird location.
    return servidorInternetHost() + QLatin1Char(':') + servidorInternetBanco();
}

QString Configuracoes::ftpHost() const { return texto(Chave::FtpHost); }

int Configuracoes::inteiro(Chave chave, int minimo, int maximo) const
{
    bool ok = false;
    // Text that is not a number, or is out of range, gives the built-in value. Example: a port of
    // 70000 is outside 1..65535, so it falls back. The built-in value itself is not range-checked.
    const int numero = texto(chave).trimmed().toInt(&ok);
    if (ok && numero >= minimo && numero <= maximo)
        return numero;
    return QString::fromLatin1(definicao(chave).padrao).toInt();
}

int Configuracoes::ftpPorta() const { return inteiro(Chave::FtpPorta, 1, 65535); }

QString Configuracoes::ftpUsuario() const { return texto(Chave::FtpUsuario); }
QString Configuracoes::ftpSenha() const { return texto(Chave::FtpSenha); }
QString Configuracoes::ftpUsuarioAlternativo() const { return texto(Chave::FtpUsuarioAlternativo); }
QString Configuracoes::ftpSenhaAlternativa() const { return texto(Chave::FtpSenhaAlternativa); }
QString Configuracoes::ftpUsuarioAtualizaPrecos() const { return texto(Chave::FtpUsuarioAtualizaPrecos); }
QString Configuracoes::ftpSenhaAtualizaPrecos() const { return texto(Chave::FtpSenhaAtualizaPrecos); }

Configuracoes::TlsFtp Configuracoes::ftpTls() const
{
    const QString modo = texto(Chave::FtpTls).trimmed();
    // An empty value and quandoOferecido in any case give the same mode.
    if (modo.isEmpty() || modo.compare(QLatin1String("quandoOferecido"), Qt::CaseInsensitive) == 0)
        return TlsFtp::QuandoOferecido;
    if (modo.compare(QLatin1String("proibido"), Qt::CaseInsensitive) == 0)
        return TlsFtp::Proibido;
    // A value not understood asks for the safe side.
    return TlsFtp::Exigido;
}

QString Configuracoes::ftpCertificadosCa() const { return texto(Chave::FtpCertificadosCa).trimmed(); }
QString Configuracoes::ftpPastaLocal() const { return texto(Chave::FtpPastaLocal).trimmed(); }

int Configuracoes::ftpTempoLimite() const
{
    bool ok = false;
    const int segundos = texto(Chave::FtpTempoLimite).trimmed().toInt(&ok);
    // Any positive count is taken, with no upper bound, unlike inteiro. Zero, a negative number or
    // text gives the built-in value.
    if (ok && segundos > 0)
        return segundos;
    return QString::fromLatin1(definicao(Chave::FtpTempoLimite).padrao).toInt();
}

qint64 Configuracoes::ftpLimiteDownload() const
{
    // Megabytes become bytes by shifting left 20 bits, so 512 gives 536870912. The 16384 cap keeps
    // the result at or below 16 GiB.
    return qint64(inteiro(Chave::FtpLimiteDownloadMb, 1, 16384)) << 20;
}

QString Configuracoes::chavePublicaLancador() const { return texto(Chave::ChavePublicaLancador).trimmed(); }

QString Configuracoes::conjuntoCaracteresServidor() const
{
    // A name conjuntoPorNome does not know gives the built-in value. A known name is returned in
    // the engine's own spelling.
    const auto conjunto = fb::conjuntoPorNome(texto(Chave::ServidorConjuntoCaracteres));
    if (!conjunto)
        return QString::fromLatin1(definicao(Chave::ServidorConjuntoCaracteres).padrao);
    return fb::nomeNoMotor(*conjunto);
}

QString Configuracoes::criptografiaRedeServidor() const
{
    // Only Enabled, in any case, keeps that mode. Anything else, including an empty value or a
    // misspelling, gives Required.
    if (texto(Chave::ServidorCriptografiaRede).trimmed().compare(QLatin1String("Enabled"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Enabled");
    return QStringLiteral("Required");
}

QString Configuracoes::autenticacaoServidor() const
{
    static const QStringList conhecidos = {QStringLiteral("Srp"), QStringLiteral("Srp224"), QStringLiteral("Srp256"),
                                           QStringLiteral("Srp384"), QStringLiteral("Srp512")};
    const QString padrao = QString::fromLatin1(definicao(Chave::ServidorAutenticacao).padrao);
    QStringList srp;
    bool legado = false;
    static const QRegularExpression separadores(QStringLiteral("[,\\s]+"));
    // Names are split on commas and whitespace and matched without case. A single unknown name
    // returns the whole default. Repeats are dropped, and Legacy_Auth is moved to the end.
    // Example: "srp256 srp256, legacy_auth" gives "Srp256, Legacy_Auth". Legacy_Auth alone gives
    // the default followed by ", Legacy_Auth".
    for (const QString& nome : texto(Chave::ServidorAutenticacao).split(separadores, Qt::SkipEmptyParts)) {
        if (nome.compare(QLatin1String("Legacy_Auth"), Qt::CaseInsensitive) == 0) {
            legado = true;
            continue;
        }
        const auto conhecido = std::find_if(conhecidos.begin(), conhecidos.end(), [&](const QString& c) {
            return c.compare(nome, Qt::CaseInsensitive) == 0;
        });
        if (conhecido == conhecidos.end())
            return padrao;
        if (!srp.contains(*conhecido))
            srp << *conhecido;
    }
    QString metodos = srp.isEmpty() ? padrao : srp.join(QStringLiteral(", "));
    if (legado)
        metodos += QStringLiteral(", Legacy_Auth");
    return metodos;
}

int Configuracoes::smtpPorta() const { return inteiro(Chave::SmtpPorta, 1, 65535); }
QString Configuracoes::smtpArquivoCa() const { return texto(Chave::SmtpArquivoCa).trimmed(); }
int Configuracoes::smtpTempoLimiteSegundos() const { return inteiro(Chave::SmtpTempoLimiteSegundos, 1, 3600); }

bool Configuracoes::emailEmArquivo() const
{
    // Only arquivo, in any case, selects writing to files. Any other value, empty included, means
    // SMTP.
    return texto(Chave::EmailTransporte).trimmed().compare(QLatin1String("arquivo"), Qt::CaseInsensitive) == 0;
}

QString Configuracoes::emailPastaSaida() const { return texto(Chave::EmailPastaSaida).trimmed(); }
QString Configuracoes::contatoDocumentos() const { return texto(Chave::ContatoDocumentos).trimmed(); }
