/*
 * Tests AtualizaFotos, which lists the .zip files of a remote folder and fetches those this
 * computer has not recorded in ARQUIVOS_IMG. It unpacks them into the photo folder and deletes the
 * archives, reporting labels and byte positions to a progress recorder and a final message. The
 * AtualizaFotosFtp fixture owns a test database, a served folder, a temporary photo folder and the
 * recorders. executa resets the recorders and builds a fresh ClienteFtp and AtualizaFotos on each
 * call, so a test can run several times and change computador in between.
 */
#include "data/fb/Comando.h"
#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PastaBloqueada.h"
#include "sync/AtualizaFotos.h"
#include "sync/ClienteFtp.h"
#include "sync/demo/ZipDemo.h"
#include "tests/sync/ApoioBanco.h"
#include "tests/sync/PastaFtpTeste.h"
#include "tests/sync/ProgressoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The only message a successful run is expected to leave; tests compare the whole message list
// against it.
const QString Sucesso = QStringLiteral("Atualização das imagens executada com sucesso");

// Writes the archive in a temporary folder and returns its bytes so tests can publish it and
// compare sizes; the folder goes away when pasta leaves scope, after the read.
QByteArray Zip(const QList<EntradaZipDemo>& entradas)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("z.zip"));
    GravaZipDemo(caminho, entradas);
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

class AtualizaFotosFtp : public ::testing::Test
{
protected:
    // Progress and messages are reset first so each run's assertions see only that run;
    // interromper defaults to null, and only the interrupt test builds its own run instead. The
    // remote folder is passed with a trailing slash here, while two tests below pass it without
    // one.
    ResultadoAtualizaFotos executa(const std::atomic_bool* interromper = nullptr)
    {
        progresso = ProgressoTeste();
        mensagens.limpa();
        ClienteFtp ftp(PastaFtpTeste::conta());
        AtualizaFotos atualiza(banco.conexao(), computador, ftp, progresso, mensagens, interromper);
        return atualiza.executa(pasta.nome() + QStringLiteral("/"), imagens());
    }

    // The photo folder is a subfolder of fotos, so a test can check that nothing lands in fotos
    // itself.
    QString imagens() const { return fotos.path() + QStringLiteral("/imagem/"); }
    QStringList registrados()
    {
        QStringList r = apoio::linhas(banco.conexao(), QStringLiteral("SELECT ARQUIVO FROM ARQUIVOS_IMG"));
        r.sort();
        return r;
    }
    QStringList arquivosLocais() const
    {
        // Hidden files are listed too, so a leftover archive whose name starts with a dot would
        // still show up.
        QStringList r = QDir(imagens()).entryList(QDir::Files | QDir::Hidden);
        r.sort();
        return r;
    }
    QByteArray leFoto(const QString& nome) const
    {
        QFile f(imagens() + nome);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    BancoTeste banco;
    // Read on each executa call; tests change it between runs to act as another computer sharing
    // the same database.
    QString computador = QStringLiteral("BALCAO-1");
    PastaFtpTeste pasta;
    QTemporaryDir fotos;
    ProgressoTeste progresso;
    MensagensTeste mensagens;
};

TEST_F(AtualizaFotosFtp, FetchesRecordsUnpacksAndDeletesWithTheStatusTexts)
{
    // Lower and upper case .zip names are both expected to be fetched; leiame.txt is expected to
    // be neither fetched nor recorded.
    const QByteArray lote1 = Zip({{QStringLiteral("A1.JPG"), "foto a1"}, {QStringLiteral("A2.JPG"), "foto a2"}});
    const QByteArray lote2 = Zip({{QStringLiteral("B1.JPG"), "foto b1 maior"}});
    pasta.grava(QStringLiteral("lote1.zip"), lote1);
    pasta.grava(QStringLiteral("LOTE2.ZIP"), lote2);
    pasta.grava(QStringLiteral("leiame.txt"), "não é foto");

    const ResultadoAtualizaFotos r = executa();
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixados, 2);
    // Names are recorded exactly as on the server, case kept; sorting puts the upper-case name
    // first.
    EXPECT_EQ(registrados(), (QStringList{QStringLiteral("LOTE2.ZIP"), QStringLiteral("lote1.zip")}));
    EXPECT_EQ(arquivosLocais(), (QStringList{QStringLiteral("A1.JPG"), QStringLiteral("A2.JPG"), QStringLiteral("B1.JPG")}))
        << "the archives are deleted after unpacking";
    EXPECT_EQ(leFoto(QStringLiteral("B1.JPG")), QByteArray("foto b1 maior"));
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});

    // The same label repeats for many byte positions, hence removeDuplicates; counters start at 0,
    // so 1/2 is the last step shown before each OK.
    QStringList rotulos = progresso.rotulos;
    rotulos.removeDuplicates();
    EXPECT_EQ(rotulos, (QStringList{QStringLiteral("Acessando servidor:"), QStringLiteral("Acessando servidor: OK"),
                                    QStringLiteral("Download: 0/2"), QStringLiteral("Download: 1/2"),
                                    QStringLiteral("Download OK"), QStringLiteral("Atualizando: 0/2"),
                                    QStringLiteral("Atualizando: 1/2"), QStringLiteral("Deletando: 0/2"),
                                    QStringLiteral("Deletando: 1/2"), QStringLiteral("Atualização OK")}));
    // The first two maxima belong to the two downloads, in listing order, hence the sort before
    // comparing with the two sizes.
    QList<int> maximos = progresso.maximos.mid(0, 2);
    std::sort(maximos.begin(), maximos.end());
    EXPECT_EQ(maximos, (QList<int>{int(lote2.size()), int(lote1.size())}))
        << "the gauge spans each archive's bytes, announced by its transfer";
    // A position equal to the full size of lote1 shows the gauge reaches the end of that archive.
    EXPECT_TRUE(progresso.posicoes.contains(int(lote1.size())));

    // Nothing new: nothing fetched, the unpack pass finds nothing, the run still succeeds.
    QFile::remove(imagens() + QStringLiteral("A1.JPG"));
    const ResultadoAtualizaFotos segunda = executa();
    EXPECT_TRUE(segunda.concluida);
    EXPECT_EQ(segunda.baixados, 0);
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});
    EXPECT_FALSE(QFile::exists(imagens() + QStringLiteral("A1.JPG"))) << "a recorded archive is not fetched again";

    // A new registration empties the table: everything comes again.
    apoio::executa(banco.conexao(), {QStringLiteral("DELETE FROM ARQUIVOS_IMG")});
    EXPECT_EQ(executa().baixados, 2);
    EXPECT_TRUE(QFile::exists(imagens() + QStringLiteral("A1.JPG")));
}

// Counters sharing the shop's database keep their photos on their own disks: what one fetched,
// another still fetches once.
TEST_F(AtualizaFotosFtp, EachComputerFetchesTheArchivesItHasNotFetchedItself)
{
    pasta.grava(QStringLiteral("lote1.zip"), Zip({{QStringLiteral("A1.JPG"), "foto a1"}}));
    ASSERT_EQ(executa().baixados, 1);

    // Same database under another computer name: the first run's row does not count for BALCAO-2,
    // so lote1.zip is fetched once more.
    computador = QStringLiteral("BALCAO-2");
    QFile::remove(imagens() + QStringLiteral("A1.JPG"));
    EXPECT_EQ(executa().baixados, 1);
    EXPECT_TRUE(QFile::exists(imagens() + QStringLiteral("A1.JPG")));
    // Now each computer has its own row for lote1.zip, so neither fetches it again, as the
    // NOME_COMPUTADOR check below confirms.
    EXPECT_EQ(executa().baixados, 0);

    computador = QStringLiteral("BALCAO-1");
    EXPECT_EQ(executa().baixados, 0);
    EXPECT_EQ(apoio::linhas(banco.conexao(), QStringLiteral("SELECT NOME_COMPUTADOR FROM ARQUIVOS_IMG ORDER BY 1")),
              (QStringList{QStringLiteral("BALCAO-1"), QStringLiteral("BALCAO-2")}));
}

TEST_F(AtualizaFotosFtp, EveryPlainFileNameIsFetchedAndOnlyNamesWithAPathAreRefused)
{
    // Plain file names, however unusual: each brings its own photo.
    const QStringList comuns = {QStringLiteral("bom.zip"), QStringLiteral("..zip"), QStringLiteral("x..y.zip"),
                                QStringLiteral(".oculto.zip"), QStringLiteral(" fotos de  maio .zip"),
                                QStringLiteral("nome-longo-demais-para-a-coluna.zip")};
    // Each name gets a photo named after its index, so the six expected photos F0 to F5 match the
    // six names one to one.
    for (int i = 0; i < comuns.size(); ++i)
        pasta.grava(comuns.at(i), Zip({{QStringLiteral("F%1.JPG").arg(i), "foto"}}));
    // Names that carry a path: a separator or a drive could put a file outside the photo folder.
    const QStringList comCaminho = {QStringLiteral("..\\..\\fora.zip"), QStringLiteral("a\\b.zip"),
                                    QStringLiteral("c:fluxo.zip")};
    for (const QString& nome : comCaminho)
        pasta.grava(nome, Zip({{QStringLiteral("FORA.JPG"), "fora"}}));
    // A directory named like an archive: it is expected to be neither fetched nor refused, since
    // baixados equals comuns.size() and recusados holds only the names with a path.
    QDir(pasta.local()).mkdir(QStringLiteral("pasta.zip"));

    const ResultadoAtualizaFotos r = executa();
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixados, comuns.size());
    QStringList recusados = r.recusados;
    recusados.sort();
    QStringList esperados = comCaminho;
    esperados.sort();
    EXPECT_EQ(recusados, esperados);
    EXPECT_EQ(arquivosLocais(), (QStringList{QStringLiteral("F0.JPG"), QStringLiteral("F1.JPG"), QStringLiteral("F2.JPG"),
                                             QStringLiteral("F3.JPG"), QStringLiteral("F4.JPG"), QStringLiteral("F5.JPG")}));
    EXPECT_EQ(QDir(fotos.path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing lands beside the photo folder";
    // ARQUIVOS_IMG holds 30 characters: the long name is not recorded, and comes again next time.
    QStringList gravados = comuns.mid(0, 5);
    gravados.sort();
    EXPECT_EQ(registrados(), gravados);
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});

    // F0 came from a recorded name and F5 from the unrecorded long one, so only F5 comes back and
    // baixados is 1.
    QFile::remove(imagens() + QStringLiteral("F5.JPG"));
    QFile::remove(imagens() + QStringLiteral("F0.JPG"));
    const ResultadoAtualizaFotos segunda = executa();
    EXPECT_EQ(segunda.baixados, 1);
    EXPECT_TRUE(QFile::exists(imagens() + QStringLiteral("F5.JPG")));
    EXPECT_FALSE(QFile::exists(imagens() + QStringLiteral("F0.JPG")));
}

TEST(MotivoNomeRecusado, OnlyNamesThatCarryAPathAreRefused)
{
    struct Caso
    {
        QString nome;
        bool aceito;
    };
    // The 27 digits plus .zip make 31 characters and the name is still accepted, so this check
    // does not enforce the column's length. A tab is refused like a separator, and so are ".",
    // ".." and an empty name.
    const Caso casos[] = {
        {QStringLiteral("fotos01.zip"), true},   {QStringLiteral("FOTOS.ZIP"), true},
        {QStringLiteral("fotos 2.zip"), true},   {QStringLiteral(" a.zip"), true},
        {QStringLiteral(".zip"), true},          {QStringLiteral("..zip"), true},
        {QStringLiteral(".oculto.zip"), true},   {QStringLiteral("123456789012345678901234567.zip"), true},
        {QStringLiteral("imagens/fotos.zip"), false}, {QStringLiteral("/fotos.zip"), false},
        {QStringLiteral("../fotos.zip"), false}, {QStringLiteral("a\\b.zip"), false},
        {QStringLiteral("C:x.zip"), false},      {QStringLiteral("a\tb.zip"), false},
        {QStringLiteral("."), false},            {QStringLiteral(".."), false},
        {QString(), false},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(MotivoNomeRecusado(caso.nome).isEmpty(), caso.aceito) << caso.nome.toStdString();
}

TEST_F(AtualizaFotosFtp, AZipNameThatIsNoArchiveIsRecordedAndDeletedWithoutHarm)
{
    // Plain text under a .zip name.
    pasta.grava(QStringLiteral("falso.zip"), "isto não é um zip");
    // 20000 varied bytes are packed, then only the first half of the archive is published, so its
    // end is missing.
    QByteArray aleatorio(20000, Qt::Uninitialized);
    for (int i = 0; i < aleatorio.size(); ++i)
        aleatorio[i] = char((i * 2654435761u) >> 13);
    const QByteArray inteiro = Zip({{QStringLiteral("C.JPG"), aleatorio}});
    pasta.grava(QStringLiteral("cortado.zip"), inteiro.left(inteiro.size() / 2));
    pasta.grava(QStringLiteral("bom.zip"), Zip({{QStringLiteral("B.JPG"), "b"}}));

    const ResultadoAtualizaFotos r = executa();
    EXPECT_TRUE(r.concluida);
    // All three names are recorded although two yield no photo, so they are not fetched again;
    // only B.JPG is unpacked and no archive remains.
    EXPECT_EQ(registrados(), (QStringList{QStringLiteral("bom.zip"), QStringLiteral("cortado.zip"), QStringLiteral("falso.zip")}));
    EXPECT_EQ(arquivosLocais(), QStringList{QStringLiteral("B.JPG")});
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});
}

// An archive the photo folder could not take this time (as with a full disk) is not on record
// as fetched: the next run fetches it again and unpacks it.
TEST_F(AtualizaFotosFtp, AnArchiveTheFolderCouldNotTakeIsFetchedAgainNextTime)
{
    // A subfolder of the photo folder that PastaBloqueada makes unwritable below; the entry in
    // lote.zip points into it.
    const QString travada = imagens() + QStringLiteral("travada");
    ASSERT_TRUE(QDir().mkpath(travada));
    pasta.grava(QStringLiteral("lote.zip"), Zip({{QStringLiteral("travada/A.JPG"), "foto a"}}));
    pasta.grava(QStringLiteral("bom.zip"), Zip({{QStringLiteral("B.JPG"), "foto b"}}));
    {
        PastaBloqueada bloqueio(travada);
        if (!bloqueio.bloqueada())
            GTEST_SKIP() << "this file system cannot lock a folder";
        // While the lock holds, both archives download (baixados 2) but lote.zip cannot be
        // unpacked into the locked folder.
        const ResultadoAtualizaFotos r = executa();
        EXPECT_TRUE(r.concluida);
        EXPECT_EQ(r.baixados, 2);
    }
    // After the block ends and the lock is released, only bom.zip is on record.
    EXPECT_EQ(registrados(), QStringList{QStringLiteral("bom.zip")});
    EXPECT_FALSE(QFile::exists(travada + QStringLiteral("/A.JPG")));
    EXPECT_EQ(arquivosLocais(), QStringList{QStringLiteral("B.JPG")});

    // With the lock gone, lote.zip is fetched again (baixados 1) and its photo lands inside
    // travada.
    const ResultadoAtualizaFotos r = executa();
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(registrados(), (QStringList{QStringLiteral("bom.zip"), QStringLiteral("lote.zip")}));
    EXPECT_EQ(leFoto(QStringLiteral("travada/A.JPG")), QByteArray("foto a"));
}

TEST_F(AtualizaFotosFtp, AnInterruptedDownloadIsNotRecordedAndIsFetchedAgainNextTime)
{
    pasta.grava(QStringLiteral("a.zip"), Zip({{QStringLiteral("A.JPG"), "a"}}));
    // 3 MiB makes the second download report positions after its first bytes, which gives the
    // callback a point mid-transfer at which to set the flag.
    QByteArray grande(3 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < grande.size(); ++i)
        grande[i] = char((i * 7919) >> 3);
    pasta.grava(QStringLiteral("b.zip"), Zip({{QStringLiteral("B.JPG"), grande}}));

    // Stopped from outside once the second archive's first bytes arrived.
    std::atomic_bool interromper{false};
    {
        ClienteFtp ftp(PastaFtpTeste::conta());
        ProgressoTeste registro;
        // Called for each reported position; "Download: 1/2" labels the second archive because
        // counters start at 0.
        registro.aoPosicionar = [&](const QString& rotulo, int posicao) {
            if (rotulo == QStringLiteral("Download: 1/2") && posicao > 0)
                interromper = true;
        };
        AtualizaFotos atualiza(banco.conexao(), computador, ftp, registro, mensagens, &interromper);
        const ResultadoAtualizaFotos r = atualiza.executa(pasta.nome(), imagens());
        EXPECT_TRUE(r.interrompida);
        EXPECT_FALSE(r.concluida);
    }
    EXPECT_EQ(mensagens.textos(), QStringList()) << "a run stopped from outside shows nothing";
    EXPECT_EQ(registrados(), QStringList{QStringLiteral("a.zip")});
    // a.zip was fetched and recorded before the stop but not yet unpacked, so it stays on disk;
    // nothing of b.zip remains.
    EXPECT_EQ(arquivosLocais(), QStringList{QStringLiteral("a.zip")}) << "no partial archive stays behind";

    // The next run fetches only b.zip (baixados 1) and unpacks both archives.
    const ResultadoAtualizaFotos r = executa();
    EXPECT_TRUE(r.concluida);
    EXPECT_EQ(r.baixados, 1);
    EXPECT_EQ(registrados(), (QStringList{QStringLiteral("a.zip"), QStringLiteral("b.zip")}));
    EXPECT_EQ(arquivosLocais(), (QStringList{QStringLiteral("A.JPG"), QStringLiteral("B.JPG")}))
        << "the archive fetched before the stop is unpacked by the next run";
    EXPECT_EQ(leFoto(QStringLiteral("B.JPG")), grande);
}

TEST_F(AtualizaFotosFtp, AServerFailureIsShownAndKeepsWhatArrived)
{
    ContaArquivos conta = PastaFtpTeste::conta();
    // An extra character on the password makes the server refuse access.
    conta.senha += QStringLiteral("x");
    ClienteFtp ftp(conta);
    AtualizaFotos atualiza(banco.conexao(), computador, ftp, progresso, mensagens);
    const ResultadoAtualizaFotos r = atualiza.executa(pasta.nome(), imagens());
    EXPECT_FALSE(r.concluida);
    ASSERT_EQ(mensagens.registros().size(), 1u);
    EXPECT_EQ(mensagens.registros()[0].tipo, MensagensTeste::Registro::Erro);
    EXPECT_TRUE(mensagens.textos()[0].startsWith(QStringLiteral("Falha no servidor FTP (acesso à pasta ")))
        << mensagens.textos()[0].toStdString();
    // The error text shown to the user must not contain the password.
    EXPECT_FALSE(mensagens.textos()[0].contains(conta.senha));
}

TEST(AtualizaFotosPastaLocal, TheDemoFolderStandsInForTheServer)
{
    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath(QStringLiteral("Web/castova/imagens"));
    GravaZipDemo(raiz.filePath(QStringLiteral("Web/castova/imagens/fotos01.zip")), {{QStringLiteral("X1.JPG"), "x1"}});
    BancoTeste banco;
    QTemporaryDir fotos;
    ContaArquivos conta;
    conta.pastaLocal = raiz.path();
    // With only pastaLocal set, the source comes from CriaOrigemArquivos, and the run is given a
    // folder relative to that root.
    const std::unique_ptr<OrigemArquivos> origem = CriaOrigemArquivos(conta);
    ProgressoTeste progresso;
    MensagensTeste mensagens;
    AtualizaFotos atualiza(banco.conexao(), QStringLiteral("BALCAO-1"), *origem, progresso, mensagens);
    const ResultadoAtualizaFotos r = atualiza.executa(QStringLiteral("Web/castova/imagens/"), fotos.path());
    EXPECT_TRUE(r.concluida);
    EXPECT_TRUE(QFile::exists(fotos.filePath(QStringLiteral("X1.JPG"))));
    EXPECT_TRUE(QFile::exists(raiz.filePath(QStringLiteral("Web/castova/imagens/fotos01.zip")))) << "the source keeps its files";
    EXPECT_EQ(mensagens.textos(), QStringList{Sucesso});
}

} // namespace
