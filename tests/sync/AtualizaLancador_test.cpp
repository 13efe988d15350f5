#include "support/Rig.h"
#include "sync/AssinaturaArquivo.h"
#include "sync/AtualizaLancador.h"
#include "sync/demo/AssinaturaDemo.h"
#include "sync/demo/ZipDemo.h"
#include "tests/sync/PastaFtpTeste.h"
#include "tests/sync/ProgressoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A launcher archive signed with a test key pair made here; the program folder holds the
// launcher that is running today.
class AtualizaLancadorFtp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QTemporaryDir zip;
        const QString caminho = zip.filePath(QStringLiteral("l.zip"));
        GravaZipDemo(caminho, {{QStringLiteral("zuziro-revedav"), "programa novo", true},
                               {QStringLiteral("leiame.txt"), "versão nova"}});
        arquivo = Le(caminho);
        QFile antigo(programa.filePath(QStringLiteral("zuziro-revedav")));
        antigo.open(QIODevice::WriteOnly);
        antigo.write("programa antigo");
    }

    ResultadoAtualizaLancador executa(const QByteArray& chave)
    {
        return InstalaLancador(PastaFtpTeste::conta(), pasta.nome() + QStringLiteral("/cliente"), programa.path(),
                                QString::fromLatin1(chave.toHex()), progresso);
    }
    void publica(const QByteArray& conteudo, const std::optional<QByteArray>& assinatura)
    {
        QDir(pasta.local()).mkpath(QStringLiteral("cliente"));
        pasta.grava(QStringLiteral("cliente/") + ArquivoLancador, conteudo);
        if (assinatura)
            pasta.grava(QStringLiteral("cliente/") + AssinaturaLancador, *assinatura);
    }
    QStringList conteudoPrograma() const
    {
        QStringList nomes = QDir(programa.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        nomes.sort();
        return nomes;
    }

    PastaFtpTeste pasta;
    QTemporaryDir programa;
    QByteArray arquivo;
    const ParChavesDemo chaves = GeraParChavesDemo();
    ProgressoTeste progresso;
};

TEST_F(AtualizaLancadorFtp, ASignedArchiveIsInstalledWithTheFetchTexts)
{
    publica(arquivo, AssinaDemo(arquivo, chaves.privada));
    const ResultadoAtualizaLancador r = executa(chaves.publica);
    EXPECT_TRUE(r.instalado) << r.motivo.toStdString();
    EXPECT_EQ(r.motivo, QStringLiteral("Programa de acesso atualizado"));
    EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa novo"));
    EXPECT_TRUE(QFileInfo(programa.filePath(QStringLiteral("zuziro-revedav"))).isExecutable());
    EXPECT_EQ(conteudoPrograma(), (QStringList{QStringLiteral("leiame.txt"), QStringLiteral("zuziro-revedav")}))
        << "no archive or temporary folder stays behind";
    QStringList rotulos = progresso.rotulos;
    rotulos.removeDuplicates();
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Acessando servidor:"), QStringLiteral("Acessando servidor: OK"),
                                    QStringLiteral("Atualizando: ZuziroRevedav.zip"), QStringLiteral("Atualização OK")}));
    EXPECT_EQ(progresso.maximos, QList<int>{int(arquivo.size())});
    EXPECT_EQ(progresso.posicoes.last(), int(arquivo.size()));
    EXPECT_EQ(progresso.barra, (QList<bool>{true, false}));
}

TEST_F(AtualizaLancadorFtp, UnsignedTamperedOrForeignArchivesAreNotInstalled)
{
    const ParChavesDemo outra = GeraParChavesDemo();
    QByteArray adulterado = arquivo;
    adulterado[adulterado.size() / 2] = char(adulterado[adulterado.size() / 2] ^ 0x01);
    QByteArray assinaturaAdulterada = AssinaDemo(arquivo, chaves.privada);
    assinaturaAdulterada[10] = char(assinaturaAdulterada[10] ^ 0x80);
    struct Caso
    {
        const char* descricao;
        QByteArray conteudo;
        std::optional<QByteArray> assinatura;
        QByteArray chave;
        QString motivo;
        // What the shop is told to pass on; only what the distributor must fix.
        const char* aviso = nullptr;
    };
    const char* semAssinatura = "falta o arquivo de assinatura digital ZuziroRevedav.zip.sig";
    const char* naoConfere = "a assinatura digital (ZuziroRevedav.zip.sig) não confere com o arquivo";
    const QString recusada = QStringLiteral("Atualização do programa de acesso recusada: ");
    const Caso casos[] = {
        {"no signature beside it", arquivo, std::nullopt, chaves.publica, recusada + QStringLiteral("arquivo sem assinatura no servidor"),
         semAssinatura},
        {"archive changed after signing", adulterado, AssinaDemo(arquivo, chaves.privada), chaves.publica,
         recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"signature changed", arquivo, assinaturaAdulterada, chaves.publica, recusada + QStringLiteral("assinatura inválida"),
         naoConfere},
        {"signed by another key", arquivo, AssinaDemo(arquivo, outra.privada), chaves.publica,
         recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"empty signature", arquivo, QByteArray(), chaves.publica, recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"no usable key in the settings", arquivo, AssinaDemo(arquivo, chaves.privada), QByteArray("curta"),
         recusada + QStringLiteral("chave pública inválida nas configurações")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        QFile::remove(pasta.local() + QStringLiteral("/cliente/") + AssinaturaLancador);
        publica(caso.conteudo, caso.assinatura);
        const ResultadoAtualizaLancador r = executa(caso.chave);
        EXPECT_FALSE(r.instalado);
        EXPECT_EQ(r.motivo, caso.motivo);
        EXPECT_EQ(r.aviso, caso.aviso ? QStringLiteral("A nova versão do programa de acesso publicada pelo distribuidor "
                                                       "(ZuziroRevedav.zip) não foi instalada: %1. Os dados foram "
                                                       "atualizados normalmente. Informe o distribuidor.")
                                            .arg(QString::fromUtf8(caso.aviso))
                                      : QString());
        EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa antigo"));
        EXPECT_EQ(conteudoPrograma(), QStringList{QStringLiteral("zuziro-revedav")});
    }
}

TEST_F(AtualizaLancadorFtp, AMissingArchiveOrServerInstallsNothing)
{
    ResultadoAtualizaLancador r = executa(chaves.publica);
    EXPECT_FALSE(r.instalado);
    EXPECT_TRUE(r.motivo.startsWith(QStringLiteral("Atualização do programa de acesso não concluída: Falha no servidor FTP ("))) << r.motivo.toStdString();

    QDir(pasta.local()).mkpath(QStringLiteral("cliente"));
    r = executa(chaves.publica);
    EXPECT_EQ(r.motivo, QStringLiteral("Atualização do programa de acesso não concluída: arquivo não localizado no servidor"));
    EXPECT_EQ(conteudoPrograma(), QStringList{QStringLiteral("zuziro-revedav")});
}

TEST_F(AtualizaLancadorFtp, ASignedArchiveWithAnEntryLeavingTheFolderIsRefusedWhole)
{
    QTemporaryDir zip;
    const QString caminho = zip.filePath(QStringLiteral("l.zip"));
    GravaZipDemo(caminho, {{QStringLiteral("zuziro-revedav"), "programa novo", true}, {QStringLiteral("../fora.txt"), "x"}});
    const QByteArray hostil = Le(caminho);
    publica(hostil, AssinaDemo(hostil, chaves.privada));
    const ResultadoAtualizaLancador r = executa(chaves.publica);
    EXPECT_FALSE(r.instalado);
    EXPECT_TRUE(r.motivo.startsWith(QStringLiteral("Atualização do programa de acesso não concluída: "))) << r.motivo.toStdString();
    EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa antigo"));
}

TEST(AssinaturaArquivo, KeysFromHexOnlyWhenWhole)
{
    EXPECT_EQ(ChavePublicaDeHex(QString(64, QLatin1Char('a'))).size(), 32);
    EXPECT_TRUE(ChavePublicaDeHex(QString(63, QLatin1Char('a'))).isEmpty());
    EXPECT_TRUE(ChavePublicaDeHex(QString(62, QLatin1Char('a')) + QStringLiteral("zz")).isEmpty());
    EXPECT_TRUE(ChavePublicaDeHex(QString()).isEmpty());
    const ParChavesDemo par = GeraParChavesDemo();
    EXPECT_TRUE(AssinaturaConfere("dados", AssinaDemo("dados", par.privada), par.publica));
    EXPECT_FALSE(AssinaturaConfere("dadoz", AssinaDemo("dados", par.privada), par.publica));
}

} // namespace
