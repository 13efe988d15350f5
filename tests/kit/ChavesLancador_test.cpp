/*
 * Checks the launcher signing keys and the signing step: the private key file is created
 * owner-only and never overwritten, unreadable or foreign key files are refused, a signed archive
 * installs through the client's update path and bad inputs give no signature.
 */
#include "kit/AssinaLancador.h"
#include "kit/ChavesLancador.h"
#include "kit/ConfiguracaoLoja.h"
#include "data/Configuracoes.h"
#include "sync/AtualizaLancador.h"
#include "sync/OrigemArquivos.h"
#include "sync/demo/ZipDemo.h"
#include "tests/sync/ProgressoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares unequal to any
// content.
QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

mode_t Permissoes(const QString& caminho)
{
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(caminho).constData(), &s), 0);
    // Keeps only the rwx bits for owner, group and others.
    return s.st_mode & 0777;
}

TEST(ChavesLancador, ThePrivateKeyIsOwnerOnlyFromTheStartAndNeverReplaced)
{
    QTemporaryDir pasta;
    // With the umask at 0, the 0600 result can only come from the key code itself; the umask is
    // restored on both the throwing and the normal path.
    const mode_t mascara = ::umask(0); // the most open umask: the file must still be owner-only
    QByteArray publica;
    try {
        publica = ChavesLancador::geraPar(pasta.filePath(QStringLiteral("chaves")));
    } catch (...) {
        ::umask(mascara);
        throw;
    }
    ::umask(mascara);
    const QString privada = pasta.filePath(QStringLiteral("chaves/lancador.chave"));

    EXPECT_EQ(Permissoes(privada), mode_t(0600));
    // The public key file holds the key as hex followed by a newline.
    EXPECT_EQ(Le(pasta.filePath(QStringLiteral("chaves/lancador.pub"))), publica.toHex() + '\n');
    // Deriving the public key from the private one read back must give what geraPar returned.
    EXPECT_EQ(ChavesLancador::publicaDe(ChavesLancador::lePrivada(privada)), publica);

    // A second geraPar on the same folder must throw with the path in its message and leave the
    // private key's bytes as they were.
    const QByteArray antes = Le(privada);
    try {
        ChavesLancador::geraPar(pasta.filePath(QStringLiteral("chaves")));
        FAIL() << "an existing private key was replaced";
    } catch (const ChavesLancador::Erro& e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("Já existe uma chave privada em %1; ela não será substituída.").arg(privada));
    }
    EXPECT_EQ(Le(privada), antes);
}

TEST(ChavesLancador, AKeyFileOthersMayReadOrThatHoldsNoKeyIsRefused)
{
    QTemporaryDir pasta;
    ChavesLancador::geraPar(pasta.path());
    const QString privada = pasta.filePath(QStringLiteral("lancador.chave"));
    // Group read access alone makes lePrivada refuse the key.
    ASSERT_EQ(::chmod(QFile::encodeName(privada).constData(), 0640), 0);
    EXPECT_THROW(ChavesLancador::lePrivada(privada), ChavesLancador::Erro);

    const QString estranho = pasta.filePath(QStringLiteral("outra.chave"));
    QFile f(estranho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto nao e uma chave\n");
    f.close();
    // Owner-only permissions are not enough: text that is not a key is refused too.
    ASSERT_EQ(::chmod(QFile::encodeName(estranho).constData(), 0600), 0);
    EXPECT_THROW(ChavesLancador::lePrivada(estranho), ChavesLancador::Erro);
}

// The kit's signature, put where the shops fetch it, is installed by the client's own update.
TEST(AssinaLancador, ASignedArchiveIsInstalledByTheClientsLauncherUpdate)
{
    QTemporaryDir chaves, servidor, programa;
    const QByteArray publica = ChavesLancador::geraPar(chaves.path());
    const QByteArray privada = ChavesLancador::lePrivada(chaves.filePath(QStringLiteral("lancador.chave")));
    ASSERT_TRUE(QDir(servidor.path()).mkpath(QStringLiteral("cliente")));
    // The archive sits in the client's folder on the server, where InstalaLancador looks for it.
    const QString zip = servidor.filePath(QStringLiteral("cliente/") + ArquivoLancador);
    GravaZipDemo(zip, {{QStringLiteral("zuziro-revedav"), "lancador novo", true}});

    const QString assinatura = AssinaArquivoLancador(zip, privada, QStringLiteral("10.02.014"), QStringLiteral("castova"));
    // The signature is written beside the archive under the fixed AssinaturaLancador name.
    EXPECT_EQ(assinatura, servidor.filePath(QStringLiteral("cliente/") + AssinaturaLancador));

    ContaArquivos conta;
    conta.pastaLocal = servidor.path();
    ProgressoTeste progresso;
    // The server folder stands as the local account path, so the install reads the archive and
    // signature straight from disk.
    const ResultadoAtualizaLancador resultado = InstalaLancador(
        conta, QStringLiteral("cliente"), programa.path(), QString::fromLatin1(publica.toHex()), QStringLiteral("castova"), progresso);
    EXPECT_TRUE(resultado.instalado) << resultado.motivo.toStdString();
    EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), "lancador novo");
    // The installed version recorded is the one given when signing.
    EXPECT_EQ(VersaoLancadorInstalada(programa.path()), QStringLiteral("10.02.014"));

    // Signed for another company, the shops of this one refuse it.
    AssinaArquivoLancador(zip, privada, QStringLiteral("10.02.015"), QStringLiteral("brevik"));
    EXPECT_FALSE(InstalaLancador(conta, QStringLiteral("cliente"), programa.path(), QString::fromLatin1(publica.toHex()),
                                 QStringLiteral("castova"), progresso).instalado);
}

TEST(AssinaLancador, WhatTheShopsCouldNotUseIsNotSigned)
{
    QTemporaryDir pasta;
    ChavesLancador::geraPar(pasta.path());
    const QByteArray privada = ChavesLancador::lePrivada(pasta.filePath(QStringLiteral("lancador.chave")));
    const QString certo = pasta.filePath(ArquivoLancador);
    const QString outroNome = pasta.filePath(QStringLiteral("lancador.zip"));
    for (const QString& arquivo : {certo, outroNome})
        GravaZipDemo(arquivo, {{QStringLiteral("zuziro-revedav"), "x", true}});
    struct Caso
    {
        QString arquivo, versao, empresa;
    };
    // Each case breaks one thing: the archive name, the version format, the company name form or
    // the archive's existence.
    const Caso casos[] = {
        {outroNome, QStringLiteral("10.02.014"), QStringLiteral("castova")},
        {certo, QStringLiteral("10.02.x"), QStringLiteral("castova")},
        {certo, QStringLiteral("10.02.014"), QStringLiteral("Castova Ltda")},
        {pasta.filePath(QStringLiteral("falta/") + ArquivoLancador), QStringLiteral("10.02.014"), QStringLiteral("castova")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE((caso.arquivo + QLatin1Char(' ') + caso.versao + QLatin1Char(' ') + caso.empresa).toStdString());
        EXPECT_THROW(AssinaArquivoLancador(caso.arquivo, privada, caso.versao, caso.empresa), ChavesLancador::Erro);
        // A refused call must leave no signature file behind.
        EXPECT_FALSE(QFile::exists(pasta.filePath(AssinaturaLancador)));
    }
}

TEST(ConfiguracaoLoja, TheProgramReadsBackWhatWasGiven)
{
    DadosLoja dados;
    // The server path, with backslashes, a semicolon and a comma, and the password, with a space
    // and quotes, test that the written text reads back unchanged.
    dados.servidor = QStringLiteral("db.distribuidor.com.br/3050:C:\\Dados\\Pedidos;Loja,1.FDB");
    dados.ftpHost = QStringLiteral("ftp.distribuidor.com.br");
    dados.ftpPorta = 2121;
    dados.ftpUsuario = QStringLiteral("lojas");
    dados.ftpSenha = QStringLiteral("s3nh@ \"com\" aspas");
    // 32 repeats of "ab" give a 64-character hex key.
    dados.chavePublicaHex = QStringLiteral("ab").repeated(32);
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("corvanta.ini"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TextoConfiguracaoLoja(dados));
    f.close();

    const Configuracoes lidas(arquivo);
    EXPECT_EQ(lidas.servidorLocalizacaoInternet(), dados.servidor);
    EXPECT_EQ(lidas.ftpHost(), dados.ftpHost);
    EXPECT_EQ(lidas.ftpPorta(), 2121);
    EXPECT_EQ(lidas.ftpUsuario(), dados.ftpUsuario);
    EXPECT_EQ(lidas.ftpSenha(), dados.ftpSenha);
    EXPECT_EQ(lidas.chavePublicaLancador(), dados.chavePublicaHex);
}

} // namespace
