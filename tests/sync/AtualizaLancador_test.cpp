/*
 * Tests the install of the launcher archive published in the server's client folder.
 * InstalaLancador fetches ArquivoLancador and its signature file AssinaturaLancador, and checks a
 * signed manifest of digest, version and company against a hex public key. It unpacks into the
 * program folder only when these match and the version is newer than the recorded one. The fixture
 * builds an archive with an executable entry, puts an old launcher in the program folder and makes
 * a fresh key pair; publica and manifesto set up each case. The last tests check manifest parsing,
 * version order and key decoding directly.
 */
#include "support/Rig.h"
#include "sync/AssinaturaArquivo.h"
#include "sync/AtualizaLancador.h"
#include "sync/ChavesAssinatura.h"
#include "sync/demo/ZipDemo.h"
#include "tests/sync/PastaFtpTeste.h"
#include "tests/sync/ProgressoTeste.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as an empty array, which compares unequal to any expected
// content.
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
        // The archive is written in a temporary folder and read into arquivo before that folder is
        // removed when SetUp returns.
        QTemporaryDir zip;
        const QString caminho = zip.filePath(QStringLiteral("l.zip"));
        // The third field is set on the launcher entry only, and the install test expects the
        // installed launcher to be executable.
        GravaZipDemo(caminho, {{QStringLiteral("zuziro-revedav"), "programa novo", true},
                               {QStringLiteral("leiame.txt"), "versão nova"}});
        arquivo = Le(caminho);
        // The old launcher is kept in place so every refused case can check that it was left
        // untouched.
        QFile antigo(programa.filePath(QStringLiteral("zuziro-revedav")));
        antigo.open(QIODevice::WriteOnly);
        antigo.write("programa antigo");
    }

    ResultadoAtualizaLancador executa(const QByteArray& chave)
    {
        // The remote path is the served folder plus /cliente, and the key is passed as hex text;
        // "castova" is the company the manifest must name.
        return InstalaLancador(PastaFtpTeste::conta(), pasta.nome() + QStringLiteral("/cliente"), programa.path(),
                                QString::fromLatin1(chave.toHex()), QStringLiteral("castova"), progresso);
    }
    // The signature file of `conteudo` as the distributor publishes it.
    QByteArray manifesto(const QByteArray& conteudo, const QString& versao = QStringLiteral("10.02.014"),
                         const QString& empresa = QStringLiteral("castova")) const
    {
        return AssinaManifesto(conteudo, versao, empresa, chaves.privada);
    }
    void instalada(const QByteArray& versao)
    {
        QFile f(programa.filePath(VersaoLancador));
        f.open(QIODevice::WriteOnly);
        f.write(versao);
    }
    // std::nullopt publishes no signature file, while an empty QByteArray still writes an empty
    // one.
    void publica(const QByteArray& conteudo, const std::optional<QByteArray>& assinatura)
    {
        QDir(pasta.local()).mkpath(QStringLiteral("cliente"));
        pasta.grava(QStringLiteral("cliente/") + ArquivoLancador, conteudo);
        if (assinatura)
            pasta.grava(QStringLiteral("cliente/") + AssinaturaLancador, *assinatura);
    }
    QStringList conteudoPrograma() const
    {
        // Folders and hidden entries are listed too, so a leftover temporary folder or dot-file
        // fails the comparison.
        QStringList nomes = QDir(programa.path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        nomes.sort();
        return nomes;
    }

    PastaFtpTeste pasta;
    QTemporaryDir programa;
    QByteArray arquivo;
    // A new key pair for each fixture, so no signature carries over between tests.
    const ParChaves chaves = GeraParChaves();
    ProgressoTeste progresso;
};

TEST_F(AtualizaLancadorFtp, ASignedArchiveIsInstalledWithTheFetchTexts)
{
    publica(arquivo, manifesto(arquivo));
    const ResultadoAtualizaLancador r = executa(chaves.publica);
    EXPECT_TRUE(r.instalado) << r.motivo.toStdString();
    EXPECT_EQ(r.motivo, QStringLiteral("Programa de acesso atualizado"));
    EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa novo"));
    EXPECT_TRUE(QFileInfo(programa.filePath(QStringLiteral("zuziro-revedav"))).isExecutable());
    // Besides the two unpacked entries, only ZuziroRevedav.versao is expected.
    EXPECT_EQ(conteudoPrograma(), (QStringList{QStringLiteral("ZuziroRevedav.versao"), QStringLiteral("leiame.txt"),
                                               QStringLiteral("zuziro-revedav")}))
        << "no archive or temporary folder stays behind";
    // The version reported as installed is the one written in the manifest.
    EXPECT_EQ(VersaoLancadorInstalada(programa.path()), QStringLiteral("10.02.014"));
    QStringList rotulos = progresso.rotulos;
    rotulos.removeDuplicates();
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Acessando servidor:"), QStringLiteral("Acessando servidor: OK"),
                                    QStringLiteral("Atualizando: ZuziroRevedav.zip"), QStringLiteral("Atualização OK")}));
    // The single maximum is the archive's size, so the signature fetch sets none; the last
    // position reaching that size means the gauge ends full.
    EXPECT_EQ(progresso.maximos, QList<int>{int(arquivo.size())});
    EXPECT_EQ(progresso.posicoes.last(), int(arquivo.size()));
    // The bar is shown once and hidden once.
    EXPECT_EQ(progresso.barra, (QList<bool>{true, false}));
}

TEST_F(AtualizaLancadorFtp, UnsignedTamperedOrForeignArchivesAreNotInstalled)
{
    const ParChaves outra = GeraParChaves();
    // Flips the lowest bit of the middle byte, so the archive no longer matches the digest that
    // was signed.
    QByteArray adulterado = arquivo;
    adulterado[adulterado.size() / 2] = char(adulterado[adulterado.size() / 2] ^ 0x01);
    QByteArray assinaturaAdulterada = manifesto(arquivo);
    {
        // "assinatura " takes 11 characters, so offset 20 is the tenth hex digit of the signature;
        // it is swapped between '0' and '1'.
        const qsizetype digito = assinaturaAdulterada.indexOf("assinatura ") + 20;
        assinaturaAdulterada[digito] = assinaturaAdulterada[digito] == '0' ? '1' : '0';
    }
    // Whatever a line of the manifest says, changed after signing.
    QByteArray versaoTrocada = manifesto(arquivo, QStringLiteral("10.02.014"));
    // The text still parses; only the bytes that were signed have changed.
    versaoTrocada.replace("versao 10.02.014", "versao 99.02.014");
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
    // Each case differs from a valid publication in one way. The last uses the five-byte key
    // "curta" and gives no aviso, so its expected notice is empty.
    const Caso casos[] = {
        {"no signature beside it", arquivo, std::nullopt, chaves.publica, recusada + QStringLiteral("arquivo sem assinatura no servidor"),
         semAssinatura},
        {"archive changed after signing", adulterado, manifesto(arquivo), chaves.publica,
         recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"signature changed", arquivo, assinaturaAdulterada, chaves.publica, recusada + QStringLiteral("assinatura inválida"),
         naoConfere},
        {"version changed after signing", arquivo, versaoTrocada, chaves.publica,
         recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"signed by another key", arquivo, AssinaManifesto(arquivo, QStringLiteral("10.02.014"), QStringLiteral("castova"), outra.privada),
         chaves.publica, recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"the bare archive signed, without a manifest", arquivo, Assina(arquivo, chaves.privada), chaves.publica,
         recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"empty signature", arquivo, QByteArray(), chaves.publica, recusada + QStringLiteral("assinatura inválida"), naoConfere},
        {"signed for another company", arquivo, manifesto(arquivo, QStringLiteral("10.02.014"), QStringLiteral("brevik")),
         chaves.publica, recusada + QStringLiteral("arquivo assinado para outra empresa (brevik)"),
         "o arquivo foi assinado para outra empresa (brevik)"},
        {"no usable key in the settings", arquivo, manifesto(arquivo), QByteArray("curta"),
         recusada + QStringLiteral("chave pública inválida nas configurações")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.descricao);
        // The previous case's signature is removed first, so a case with no signature cannot find
        // a stale file.
        QFile::remove(pasta.local() + QStringLiteral("/cliente/") + AssinaturaLancador);
        publica(caso.conteudo, caso.assinatura);
        const ResultadoAtualizaLancador r = executa(caso.chave);
        EXPECT_FALSE(r.instalado);
        EXPECT_EQ(r.motivo, caso.motivo);
        // The notice sets the reason text inside a fixed sentence for the shop.
        EXPECT_EQ(r.aviso, caso.aviso ? QStringLiteral("A nova versão do programa de acesso publicada pelo distribuidor "
                                                       "(ZuziroRevedav.zip) não foi instalada: %1. Os dados foram "
                                                       "atualizados normalmente. Informe o distribuidor.")
                                            .arg(QString::fromUtf8(caso.aviso))
                                      : QString());
        EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa antigo"));
        // Only the old launcher remains: no version file and nothing half unpacked.
        EXPECT_EQ(conteudoPrograma(), QStringList{QStringLiteral("zuziro-revedav")});
    }
}

TEST_F(AtualizaLancadorFtp, AMissingArchiveOrServerInstallsNothing)
{
    // No cliente folder exists on the server yet, which is reported as a server failure.
    ResultadoAtualizaLancador r = executa(chaves.publica);
    EXPECT_FALSE(r.instalado);
    EXPECT_TRUE(r.motivo.startsWith(QStringLiteral("Atualização do programa de acesso não concluída: Falha no servidor FTP ("))) << r.motivo.toStdString();

    // The folder now exists but holds no archive, which gives a different reason.
    QDir(pasta.local()).mkpath(QStringLiteral("cliente"));
    r = executa(chaves.publica);
    EXPECT_EQ(r.motivo, QStringLiteral("Atualização do programa de acesso não concluída: arquivo não localizado no servidor"));
    EXPECT_EQ(conteudoPrograma(), QStringList{QStringLiteral("zuziro-revedav")});
}

TEST_F(AtualizaLancadorFtp, ASignedArchiveWithAnEntryLeavingTheFolderIsRefusedWhole)
{
    QTemporaryDir zip;
    const QString caminho = zip.filePath(QStringLiteral("l.zip"));
    // "../fora.txt" would land outside the program folder. The signature is valid, so the refusal
    // comes from that entry alone, and the launcher entry is not installed either.
    GravaZipDemo(caminho, {{QStringLiteral("zuziro-revedav"), "programa novo", true}, {QStringLiteral("../fora.txt"), "x"}});
    const QByteArray hostil = Le(caminho);
    publica(hostil, manifesto(hostil));
    const ResultadoAtualizaLancador r = executa(chaves.publica);
    EXPECT_FALSE(r.instalado);
    EXPECT_TRUE(r.motivo.startsWith(QStringLiteral("Atualização do programa de acesso não concluída: "))) << r.motivo.toStdString();
    EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa antigo"));
}

// Someone on the path who kept an archive the distributor once signed serves it again after a
// newer one was installed: it is refused, and the shop is told. The version already installed
// is not fetched again and counts as in place.
TEST_F(AtualizaLancadorFtp, AnOlderOrTheSameVersionIsNeverInstalled)
{
    QTemporaryDir zip;
    const QString caminho = zip.filePath(QStringLiteral("v.zip"));
    // 10.02.015 is installed first, so every case below is compared against it.
    GravaZipDemo(caminho, {{QStringLiteral("zuziro-revedav"), "programa 15", true}});
    const QByteArray novo = Le(caminho);
    publica(novo, manifesto(novo, QStringLiteral("10.02.015")));
    ASSERT_TRUE(executa(chaves.publica).instalado);
    ASSERT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa 15"));

    const QString recusada = QStringLiteral("Atualização do programa de acesso recusada: ");
    struct Caso
    {
        const char* versao;
        bool emOrdem;
        QString motivo;
        QString problema;
    };
    // "10.2.15" reads as equal to 10.02.015 because parts compare as numbers (2 = 02, 15 = 015),
    // so it counts as already in place: instalado is true, but nothing is replaced.
    const Caso casos[] = {
        {"10.02.014", false, recusada + QStringLiteral("versão 10.02.014 anterior à instalada (10.02.015)"),
         QStringLiteral("a versão publicada (10.02.014) é anterior à instalada (10.02.015)")},
        {"9.99.999", false, recusada + QStringLiteral("versão 9.99.999 anterior à instalada (10.02.015)"),
         QStringLiteral("a versão publicada (9.99.999) é anterior à instalada (10.02.015)")},
        {"10.2.15", true, QStringLiteral("Programa de acesso já está na versão 10.02.015"), QString()},
        {"10.02.015", true, QStringLiteral("Programa de acesso já está na versão 10.02.015"), QString()},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.versao);
        // Each case republishes the fixture's archive ("programa novo"); the check below shows it
        // never replaces "programa 15".
        publica(arquivo, manifesto(arquivo, QString::fromLatin1(caso.versao)));
        const ResultadoAtualizaLancador r = executa(chaves.publica);
        EXPECT_EQ(r.instalado, caso.emOrdem);
        EXPECT_EQ(r.motivo, caso.motivo);
        EXPECT_EQ(r.aviso, caso.problema.isEmpty()
                               ? QString()
                               : QStringLiteral("A nova versão do programa de acesso publicada pelo distribuidor "
                                                "(ZuziroRevedav.zip) não foi instalada: %1. Os dados foram "
                                                "atualizados normalmente. Informe o distribuidor.")
                                     .arg(caso.problema));
        EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa 15"));
        EXPECT_EQ(VersaoLancadorInstalada(programa.path()), QStringLiteral("10.02.015"));
    }

    // A newer one is installed over it.
    publica(arquivo, manifesto(arquivo, QStringLiteral("10.03")));
    EXPECT_TRUE(executa(chaves.publica).instalado);
    EXPECT_EQ(Le(programa.filePath(QStringLiteral("zuziro-revedav"))), QByteArray("programa novo"));
    EXPECT_EQ(VersaoLancadorInstalada(programa.path()), QStringLiteral("10.03"));
}

TEST(AssinaturaArquivo, ManifestsAndVersionsReadStrictly)
{
    const ParChaves par = GeraParChaves();
    // A manifest over the bytes "arquivo" with version 1.2.
    const QByteArray publicado = AssinaManifesto("arquivo", QStringLiteral("1.2"), QStringLiteral("castova"), par.privada);
    const std::optional<ManifestoLancador> m = ManifestoConfere(publicado, par.publica);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->arquivo, ArquivoLancador);
    EXPECT_EQ(m->sha256, QCryptographicHash::hash("arquivo", QCryptographicHash::Sha256));
    EXPECT_EQ(m->versao, QStringLiteral("1.2"));
    EXPECT_EQ(m->empresa, QStringLiteral("castova"));
    // A signed manifest whose fields are not well formed is refused all the same.
    for (const char* versao : {"", "1..2", "1.2a", "v1"}) {
        SCOPED_TRACE(versao);
        EXPECT_FALSE(ManifestoConfere(AssinaManifesto("a", QString::fromLatin1(versao), QStringLiteral("castova"), par.privada),
                                      par.publica));
    }
    // A company name containing a space is refused as well.
    EXPECT_FALSE(ManifestoConfere(AssinaManifesto("a", QStringLiteral("1"), QStringLiteral("com espaço"), par.privada),
                                  par.publica));
    // Texts signed with the right key that are not the manifest's layout.
    const QByteArray digesto = QCryptographicHash::hash("a", QCryptographicHash::Sha256).toHex();
    // The texts are a header alone, an empty text, sha256 placed before arquivo, an extra line,
    // header version 2, and a digest cut to 62 hex digits.
    for (const QByteArray& texto :
         {QByteArray("manifesto-lancador 1\n"), QByteArray(),
          "manifesto-lancador 1\nsha256 " + digesto + "\narquivo ZuziroRevedav.zip\nversao 1\nempresa castova\n",
          "manifesto-lancador 1\narquivo ZuziroRevedav.zip\nsha256 " + digesto + "\nversao 1\nempresa castova\nextra 1\n",
          "manifesto-lancador 2\narquivo ZuziroRevedav.zip\nsha256 " + digesto + "\nversao 1\nempresa castova\n",
          "manifesto-lancador 1\narquivo ZuziroRevedav.zip\nsha256 " + digesto.left(62) + "\nversao 1\nempresa castova\n"}) {
        SCOPED_TRACE(texto.toStdString());
        // Each text is signed with the right key and the signature line is appended, so only the
        // layout can cause the refusal.
        EXPECT_FALSE(ManifestoConfere(texto + "assinatura " + Assina(texto, par.privada).toHex() + "\n", par.publica));
    }

    struct Caso
    {
        const char* a;
        const char* b;
        std::optional<int> ordem;
    };
    // 10.10 is above 10.9 because 10 > 9; missing parts count as zero, so 10.2 equals 10.2.0; an
    // empty or non-numeric side gives no order.
    const Caso casos[] = {
        {"10.02.013", "10.02.014", -1}, {"10.02.014", "10.02.013", 1}, {"10.2.13", "10.02.013", 0},
        {"10.2", "10.2.0", 0},          {"10.10", "10.9", 1},          {"9.99.999", "10", -1},
        {"10.02", "", std::nullopt},    {"10.x", "10", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.a) + " vs " + caso.b);
        EXPECT_EQ(ComparaVersoes(QString::fromLatin1(caso.a), QString::fromLatin1(caso.b)), caso.ordem);
    }
}

TEST(AssinaturaArquivo, KeysFromHexOnlyWhenWhole)
{
    // 64 hex digits decode to 32 bytes; 63 digits, a non-hex pair or an empty text give an empty
    // key.
    EXPECT_EQ(ChavePublicaDeHex(QString(64, QLatin1Char('a'))).size(), 32);
    EXPECT_TRUE(ChavePublicaDeHex(QString(63, QLatin1Char('a'))).isEmpty());
    EXPECT_TRUE(ChavePublicaDeHex(QString(62, QLatin1Char('a')) + QStringLiteral("zz")).isEmpty());
    EXPECT_TRUE(ChavePublicaDeHex(QString()).isEmpty());
    const ParChaves par = GeraParChaves();
    EXPECT_TRUE(AssinaturaConfere("dados", Assina("dados", par.privada), par.publica));
    // Changing one letter of the data makes verification fail.
    EXPECT_FALSE(AssinaturaConfere("dadoz", Assina("dados", par.privada), par.publica));
}

} // namespace
