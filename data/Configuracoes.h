#pragma once

#include "data/fb/Conexao.h"

#include <QString>

#include <array>

// The settings file "corvanta.ini" beside the executable (or the file named by
// CORVANTA_CONFIG): hosts, ports, accounts, passwords and keys of the build.
// Every value has its built-in default, so a missing file or key changes
// nothing. Values are read once, when the object is made.
// In the file, a value holding a backslash, ';' or ',' must be written in
// double quotes with each backslash doubled: "C:\\Castova\\dados\\CASTOVA.FDB".
// Unquoted, the INI reader drops single backslashes, cuts at ';' and splits
// at ',' (the pieces are joined back with ',', blanks after commas are lost).
class Configuracoes
{
public:
    Configuracoes();
    explicit Configuracoes(const QString& caminhoArquivo);

    // The file given by CORVANTA_CONFIG, else "corvanta.ini" in the program folder.
    static QString caminhoPadrao();
    QString caminho() const;

    QString senhaBancoLocal() const;
    // Where the shop's database lives: banco/localizacao, "host:path" or "host/port:path" on a
    // Firebird server shared by the shop's counters; empty (the default) is the file CorvantaCli
    // in the program folder, opened embedded.
    QString localizacaoBanco(const QString& pastaPrograma) const;
    // The program's own account on that server (banco/usuario) and its password enciphered with
    // chaveCriptografia() (banco/senhaCifrada); without the latter, banco/senhaLocal in the clear,
    // which the embedded engine does not check.
    QString usuarioBanco() const;
    QString senhaBancoCifrada() const;
    // The shop's database at `banco` with that account, its password deciphered.
    fb::Conexao::Parametros contaBancoLoja(const QString& banco) const;
    QString chaveCriptografia() const;
    // The server database password, enciphered with chaveCriptografia().
    QString senhaServidorCifrada() const;

    QString servidorInternetHost() const;
    QString servidorInternetBanco() const;
    QString servidorRedeHost() const;
    // "host:banco", or the whole location of "servidor/localizacao" when given
    // (which may be a plain file path, opened embedded).
    QString servidorLocalizacaoInternet() const;

    QString ftpHost() const;
    int ftpPorta() const;
    QString ftpUsuario() const;
    QString ftpSenha() const;
    // The account of the full update's launcher fetch under the "TALMOR" rule.
    QString ftpUsuarioAlternativo() const;
    QString ftpSenhaAlternativa() const;
    // The price update's own account for the launcher fetch.
    QString ftpUsuarioAtualizaPrecos() const;
    QString ftpSenhaAtualizaPrecos() const;

    // TLS on the FTP control and data connections: "quandoOferecido" (the
    // default: used when the server offers it), "exigido", "proibido"; any
    // other value counts as "exigido".
    enum class TlsFtp { QuandoOferecido, Exigido, Proibido };
    TlsFtp ftpTls() const;
    // Certificate authorities for the FTP server's certificate, a PEM file;
    // empty uses the system's.
    QString ftpCertificadosCa() const;
    // A local folder standing in for the FTP server (the demo): the same
    // folder layout under it, no account needed. Empty uses the server.
    QString ftpPastaLocal() const;
    // Seconds an FTP connection, answer or stalled transfer may take.
    int ftpTempoLimite() const;
    // The most bytes one file fetched from the distributor may have (ftp/limiteDownloadMB, in
    // MiB, 1 to 16384, default 512): a transfer that passes it stops and is discarded.
    qint64 ftpLimiteDownload() const;
    // The Ed25519 public key (64 hexadecimal digits) that signs the launcher
    // archive; the private key stays with the distributor.
    QString chavePublicaLancador() const;
    // The server connection's character set. By default NONE: every text column of the
    // distributor's database is read and written in its own declared set, and columns declared
    // in NONE as the Windows-1252 bytes Windows-era tools wrote there; what a WIN1252 or NONE
    // column cannot hold is written as "?". UTF8 or WIN1252 overrides that with one set for the
    // whole connection, also taken for the NONE columns. An unknown name gives the default.
    QString conjuntoCaracteresServidor() const;
    // Wire encryption to the distributor's server, Firebird's WireCrypt of the client: "Enabled"
    // (the default: encrypted whenever the server can) or "Required" (a server that will not
    // encrypt is refused); any other value counts as "Required".
    QString criptografiaRedeServidor() const;
    // The authentication methods offered to the distributor's server, Firebird's AuthClient:
    // the Srp methods first, in the order given, and Legacy_Auth last, only when named. Without
    // an Srp method the default ones lead; a name not known gives the default "Srp256, Srp".
    QString autenticacaoServidor() const;
    // Mail: the port of the distributor's SMTP server (the one the server names is not used), a
    // CA file trusted besides the system's certificates (for a private server), how long a
    // silent server is waited for, and the file transport: "arquivo" writes each message as an
    // .eml file into the outbox folder instead of sending it.
    int smtpPorta() const;
    QString smtpArquivoCa() const;
    int smtpTempoLimiteSegundos() const;
    bool emailEmArquivo() const;
    // The outbox folder as written in the file; empty means "CaixaSaida" beside the program.
    QString emailPastaSaida() const;
    // The contact address written into the document information of every order PDF.
    QString contatoDocumentos() const;

    enum class Chave {
        SenhaBancoLocal,
        BancoLocalizacao,
        BancoUsuario,
        BancoSenhaCifrada,
        ChaveCriptografia,
        SenhaServidorCifrada,
        ServidorInternetHost,
        ServidorInternetBanco,
        ServidorRedeHost,
        ServidorLocalizacao,
        FtpHost,
        FtpPorta,
        FtpUsuario,
        FtpSenha,
        FtpUsuarioAlternativo,
        FtpSenhaAlternativa,
        FtpUsuarioAtualizaPrecos,
        FtpSenhaAtualizaPrecos,
        FtpTls,
        FtpCertificadosCa,
        FtpPastaLocal,
        FtpTempoLimite,
        FtpLimiteDownloadMb,
        ChavePublicaLancador,
        ServidorConjuntoCaracteres,
        ServidorCriptografiaRede,
        ServidorAutenticacao,
        SmtpPorta,
        SmtpArquivoCa,
        SmtpTempoLimiteSegundos,
        EmailTransporte,
        EmailPastaSaida,
        ContatoDocumentos,
        Quantidade
    };
    // The key of a setting inside the file ("grupo/nome").
    static QString nome(Chave chave);

private:
    QString texto(Chave chave) const;
    // The value as a whole number within [minimo, maximo], else the built-in value.
    int inteiro(Chave chave, int minimo, int maximo) const;

    QString caminho_;
    std::array<QString, static_cast<std::size_t>(Chave::Quantidade)> valores_;
};
