/*
 * Tests for Descompacta, which extracts a ZIP into a target folder all or nothing, and for the
 * folder helpers DiretorioExiste and CriaDiretorio. EscreveZip builds archives through libarchive
 * from EntradaZip descriptions, with any names, folders or links. Arvore records a folder tree
 * before and after, so any stray write shows. The Descompactacao fixture makes a temporary root
 * holding the target folder "imagem" with existente.jpg and a sibling "fora". Parameterised suites
 * feed entries that reach outside the target and damaged archives; on Linux a forked install is
 * killed at each hook step and then settled.
 */
#include "data/Arquivos.h"
#include "support/PastaBloqueada.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>

#include <clocale>
#include <csignal>
#include <string>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// tipo picks what is written: conteudo and modo apply only to Arquivo, and alvoAtalho only to
// Atalho. The default mode 0644 leaves files non-executable.
struct EntradaZip
{
    enum Tipo { Arquivo, Pasta, Atalho };
    QString nome;
    QByteArray conteudo;
    Tipo tipo = Arquivo;
    QString alvoAtalho;
    int modo = 0644;
};

struct OpcoesZip
{
    // "deflate" or "store". The damage tests use store, so entry bytes appear literally in the
    // file.
    const char* compressao = "deflate";
    // Null leaves libarchive's default encoding for entry names.
    const char* hdrcharset = nullptr;
};

// Writes whatever names it is given: the point is to feed hostile archives.
void EscreveZip(const QString& caminho, const std::vector<EntradaZip>& entradas, OpcoesZip opcoes = {})
{
    archive* a = archive_write_new();
    ASSERT_EQ(archive_write_set_format_zip(a), ARCHIVE_OK);
    ASSERT_EQ(archive_write_set_format_option(a, "zip", "compression", opcoes.compressao), ARCHIVE_OK);
    if (opcoes.hdrcharset)
        ASSERT_EQ(archive_write_set_format_option(a, "zip", "hdrcharset", opcoes.hdrcharset), ARCHIVE_OK);
    ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(caminho).constData()), ARCHIVE_OK);
    for (const EntradaZip& e : entradas) {
        archive_entry* entrada = archive_entry_new();
        archive_entry_copy_pathname(entrada, e.nome.toUtf8().constData());
        // A fixed modification time, so the archive bytes do not depend on the clock.
        archive_entry_set_mtime(entrada, 1700000000, 0);
        switch (e.tipo) {
        case EntradaZip::Arquivo:
            archive_entry_set_filetype(entrada, AE_IFREG);
            archive_entry_set_perm(entrada, e.modo);
            archive_entry_set_size(entrada, e.conteudo.size());
            break;
        case EntradaZip::Pasta:
            archive_entry_set_filetype(entrada, AE_IFDIR);
            archive_entry_set_perm(entrada, 0755);
            break;
        case EntradaZip::Atalho:
            archive_entry_set_filetype(entrada, AE_IFLNK);
            archive_entry_set_perm(entrada, 0777);
            archive_entry_copy_symlink(entrada, e.alvoAtalho.toUtf8().constData());
            break;
        }
        ASSERT_EQ(archive_write_header(a, entrada), ARCHIVE_OK) << archive_error_string(a);
        // Empty files write no data; the header alone, with size 0, describes them.
        if (e.tipo == EntradaZip::Arquivo && !e.conteudo.isEmpty())
            ASSERT_EQ(archive_write_data(a, e.conteudo.constData(), e.conteudo.size()), e.conteudo.size());
        archive_entry_free(entrada);
    }
    ASSERT_EQ(archive_write_close(a), ARCHIVE_OK);
    archive_write_free(a);
}

QByteArray Le(const QString& caminho)
{
    QFile f(caminho);
    // A missing file reads as "<ausente>" rather than empty. This keeps a missing file apart from
    // an empty one such as vazio.txt.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void Grava(const QString& caminho, const QByteArray& dados)
{
    // Parent folders are created first, so callers can write into new subfolders.
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// Every file, folder and link under the folder, hidden ones included, with
// its content: comparing two of these shows any leftover or stray write.
QMap<QString, QByteArray> Arvore(const QString& pasta)
{
    QMap<QString, QByteArray> arvore;
    QDirIterator it(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relativo = QDir(pasta).relativeFilePath(caminho);
        // Links are recorded by their target text. QDirIterator does not follow them by default,
        // so nothing beyond a link is listed.
        if (info.isSymLink())
            arvore.insert(relativo, "<atalho> " + info.symLinkTarget().toUtf8());
        else if (info.isDir())
            arvore.insert(relativo, "<pasta>");
        else
            arvore.insert(relativo, Le(caminho));
    }
    return arvore;
}

class Descompactacao : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz.isValid());
        destino = raiz.filePath(QStringLiteral("imagem"));
        zip = raiz.filePath(QStringLiteral("fotos.zip"));
        Grava(destino + QStringLiteral("/existente.jpg"), "foto antiga");
        // "fora" is the place outside the target that the escaping entries aim at.
        QDir().mkpath(raiz.filePath(QStringLiteral("fora")));
    }

    QTemporaryDir raiz;
    QString destino;
    QString zip;
};

TEST_F(Descompactacao, ExtractsSubfoldersAndReplacesFilesOfTheSameName)
{
    // Covers a leading "./" that must be dropped, an empty folder, a non-ASCII name, an empty file
    // and a 0755 entry whose executable bit must survive.
    EscreveZip(zip, {{u"existente.jpg"_qs, "foto nova"},
                     {u"sub/a.jpg"_qs, "A"},
                     {u"sub/funda/b.jpg"_qs, QByteArray(100000, 'b')},
                     {u"vazia/"_qs, {}, EntradaZip::Pasta},
                     {u"./ponto/c.jpg"_qs, "C"},
                     {u"peça.jpg"_qs, "cedilha"},
                     {u"vazio.txt"_qs, {}},
                     {u"ZuziroRevedav"_qs, "programa", EntradaZip::Arquivo, {}, 0755}});

    EXPECT_TRUE(Descompacta(zip, destino));

    const QMap<QString, QByteArray> esperada{{u"existente.jpg"_qs, "foto nova"},
                                             {u"sub"_qs, "<pasta>"},
                                             {u"sub/a.jpg"_qs, "A"},
                                             {u"sub/funda"_qs, "<pasta>"},
                                             {u"sub/funda/b.jpg"_qs, QByteArray(100000, 'b')},
                                             {u"vazia"_qs, "<pasta>"},
                                             {u"ponto"_qs, "<pasta>"},
                                             {u"ponto/c.jpg"_qs, "C"},
                                             {u"peça.jpg"_qs, "cedilha"},
                                             {u"vazio.txt"_qs, ""},
                                             {u"ZuziroRevedav"_qs, "programa"}};
    EXPECT_EQ(Arvore(destino), esperada);
    EXPECT_TRUE(QFileInfo(destino + u"/ZuziroRevedav"_qs).isExecutable());
    EXPECT_FALSE(QFileInfo(destino + u"/sub/a.jpg"_qs).isExecutable());
}

TEST_F(Descompactacao, CreatesTheMissingTargetFolder)
{
    EscreveZip(zip, {{u"x/y.jpg"_qs, "Y"}});
    const QString novo = raiz.filePath(QStringLiteral("novo/imagem"));
    // Both missing levels of the target path are created.
    EXPECT_TRUE(Descompacta(zip, novo));
    EXPECT_EQ(Le(novo + u"/x/y.jpg"_qs), "Y");
}

// Restores the thread's character type locale when the test ends.
class LocaleDoTeste
{
public:
    explicit LocaleDoTeste(const char* nome)
        : FAnterior(std::setlocale(LC_CTYPE, nullptr))
    {
        std::setlocale(LC_CTYPE, nome);
    }
    ~LocaleDoTeste() { std::setlocale(LC_CTYPE, FAnterior.c_str()); }

private:
    std::string FAnterior;
};

TEST_F(Descompactacao, Utf8NamesUnderANonUtf8Locale)
{
    EscreveZip(zip, {{u"peça.jpg"_qs, "1"}, {u"órgão/ímã.jpg"_qs, "2"}});
    // Under the "C" locale, UTF-8 names must still come out as the same Unicode names.
    const LocaleDoTeste locale("C");
    EXPECT_TRUE(Descompacta(zip, destino));
    EXPECT_EQ(Le(destino + u"/peça.jpg"_qs), "1");
    EXPECT_EQ(Le(destino + u"/órgão/ímã.jpg"_qs), "2");
}

TEST_F(Descompactacao, NamesInTheZipCodePage)
{
    // The CP437 header charset makes names be written in that code page. Extraction must still
    // produce peça.jpg.
    EscreveZip(zip, {{u"peça.jpg"_qs, "1"}}, {"deflate", "CP437"});
    ASSERT_TRUE(Le(zip).contains("pe\x87" "a.jpg")); // really written in CP437, not UTF-8
    EXPECT_TRUE(Descompacta(zip, destino));
    EXPECT_EQ(Le(destino + u"/peça.jpg"_qs), "1");
}

struct CasoAusente
{
    const char* nome;
    bool ehPasta;
};

TEST_F(Descompactacao, MissingFileGivesTheExactTextAndDoesNotCreateTheTarget)
{
    // A missing file and a path that is a folder must both give the same exact message.
    for (const CasoAusente caso : {CasoAusente{"nao-existe.zip", false}, CasoAusente{"uma-pasta.zip", true}}) {
        const QString caminho = raiz.filePath(QString::fromLatin1(caso.nome));
        if (caso.ehPasta)
            QDir().mkpath(caminho);
        const QString novo = raiz.filePath(QStringLiteral("nao-criada"));
        try {
            Descompacta(caminho, novo);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << "sem erro para " << caso.nome;
        } catch (const std::runtime_error& erro) {
            const QString esperado = QStringLiteral("Arquivo não localizado: ") + caminho;
            EXPECT_EQ(QString::fromUtf8(erro.what()), esperado);
            // The error is an ErroDescompacta derived from std::runtime_error. what() holds the
            // UTF-8 form of mensagem().
            const auto* proprio = dynamic_cast<const ErroDescompacta*>(&erro);
            ASSERT_NE(proprio, nullptr);
            EXPECT_EQ(proprio->mensagem(), esperado);
        }
        // A failed open must not leave the target folder behind.
        EXPECT_FALSE(QFileInfo::exists(novo));
    }
}

struct CasoHostil
{
    const char* descricao;
    EntradaZip entrada; // "{raiz}" in a name or link target stands for the test's root folder
};

// Makes gtest print the case description instead of raw bytes.
void PrintTo(const CasoHostil& c, std::ostream* os)
{
    *os << c.descricao;
}

class DescompactacaoHostil : public Descompactacao, public testing::WithParamInterface<CasoHostil>
{
};

// Good entries come first, so a partial extraction would show in the folder.
TEST_P(DescompactacaoHostil, FailsWholeWithoutWritingAnything)
{
    EntradaZip hostil = GetParam().entrada;
    // {raiz} becomes the real temporary root, so the absolute cases point at "fora".
    hostil.nome.replace(u"{raiz}"_qs, raiz.path());
    hostil.alvoAtalho.replace(u"{raiz}"_qs, raiz.path());
    // Good entries come before and after the bad one, including a replacement of existente.jpg.
    // Any partial extraction would therefore change the tree.
    EscreveZip(zip, {{u"existente.jpg"_qs, "foto nova"}, {u"boa/nova.jpg"_qs, "nova"}, hostil,
                     {u"depois.jpg"_qs, "depois"}});
    const QMap<QString, QByteArray> antes = Arvore(raiz.path());

    EXPECT_THROW(Descompacta(zip, destino), ErroDescompacta);

    // The whole root is compared, so writes outside the target are caught too.
    EXPECT_EQ(Arvore(raiz.path()), antes);
}

// Cases: going up with "..", forward or backslashed; absolute paths; a drive letter; links that
// point outside by absolute or relative target; and "./", which reduces to an empty name.
INSTANTIATE_TEST_SUITE_P(
    Formas, DescompactacaoHostil,
    testing::Values(CasoHostil{"sobe", {u"../fora.jpg"_qs, "x"}},
                    CasoHostil{"sobe_no_meio", {u"sub/../../fora/x.jpg"_qs, "x"}},
                    CasoHostil{"sobe_com_barra_invertida", {u"..\\fora\\x.jpg"_qs, "x"}},
                    CasoHostil{"absoluto", {u"{raiz}/fora/abs.jpg"_qs, "x"}},
                    CasoHostil{"absoluto_com_barra_invertida", {u"\\fora\\abs.jpg"_qs, "x"}},
                    CasoHostil{"unidade", {u"C:\\fora.jpg"_qs, "x"}},
                    CasoHostil{"atalho_para_fora", {u"atalho"_qs, {}, EntradaZip::Atalho, u"{raiz}/fora"_qs}},
                    CasoHostil{"atalho_relativo", {u"foto.jpg"_qs, {}, EntradaZip::Atalho, u"../fora/x.jpg"_qs}},
                    CasoHostil{"nome_vazio", {u"./"_qs, {}, EntradaZip::Pasta}}),
    [](const testing::TestParamInfo<CasoHostil>& info) { return std::string(info.param.descricao); });

TEST_F(Descompactacao, DoesNotWriteThroughAnExistingLinkInTheTarget)
{
    // The target already holds a link "sub" to "fora". Writing sub/x.jpg would land outside, so
    // the whole extraction must fail.
    ASSERT_TRUE(QFile::link(raiz.filePath(QStringLiteral("fora")), destino + u"/sub"_qs));
    EscreveZip(zip, {{u"boa.jpg"_qs, "boa"}, {u"sub/x.jpg"_qs, "x"}});
    const QMap<QString, QByteArray> antes = Arvore(raiz.path());

    EXPECT_THROW(Descompacta(zip, destino), ErroDescompacta);

    EXPECT_EQ(Arvore(raiz.path()), antes);
}

TEST_F(Descompactacao, FailureToMoveToTheTargetUndoesWhatWasAlreadyMoved)
{
    // In archive order: a new folder, a file replaced, then a file the locked folder refuses.
    QDir().mkpath(destino + u"/travada"_qs);
    Grava(destino + u"/travada/antiga.jpg"_qs, "fica");
    EscreveZip(zip, {{u"nova/c.jpg"_qs, "C"},
                     {u"existente.jpg"_qs, "foto nova"},
                     {u"travada/b.jpg"_qs, "B"}});
    const QMap<QString, QByteArray> antes = Arvore(raiz.path());
    {
        // The braces end travada's lifetime before the tree is compared.
        PastaBloqueada travada(destino + u"/travada"_qs);
        if (!travada.bloqueada())
            GTEST_SKIP() << "this file system cannot lock a folder";
        EXPECT_THROW(Descompacta(zip, destino), ErroDescompacta);
    }
    EXPECT_EQ(Arvore(raiz.path()), antes);
}

// Offset of the first four-byte signature, or -1 when absent.
qsizetype Posicao(const QByteArray& dados, const char* assinatura)
{
    return dados.indexOf(QByteArray(assinatura, 4));
}

void GravaUint32(QByteArray& dados, qsizetype posicao, quint32 valor)
{
    // Little-endian, as ZIP stores integers: 0x00000102 becomes the bytes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        dados[posicao + i] = char((valor >> (8 * i)) & 0xFF);
}

// Overwrites the uncompressed size in every local and central header.
void DeclaraTamanho(QByteArray& dados, quint32 tamanho)
{
    // In ZIP layout the uncompressed size sits at offset 22 of a local header (PK 3 4) and at
    // offset 24 of a central header (PK 1 2). p += 4 moves the search past each match.
    for (qsizetype p = 0; (p = dados.indexOf(QByteArray("PK\x03\x04", 4), p)) >= 0; p += 4)
        GravaUint32(dados, p + 22, tamanho);
    for (qsizetype p = 0; (p = dados.indexOf(QByteArray("PK\x01\x02", 4), p)) >= 0; p += 4)
        GravaUint32(dados, p + 24, tamanho);
}

struct CasoDanificado
{
    const char* descricao;
    // Takes the intact archive bytes and returns the damaged bytes written back to the zip.
    QByteArray (*danifica)(QByteArray);
    // The start expected of the error message.
    const char* inicioMensagem;
};

void PrintTo(const CasoDanificado& c, std::ostream* os)
{
    *os << c.descricao;
}

class DescompactacaoDanificada : public Descompactacao, public testing::WithParamInterface<CasoDanificado>
{
};

TEST_P(DescompactacaoDanificada, FailsWithoutWritingAnything)
{
    std::vector<EntradaZip> entradas;
    // Nine entries with distinct contents, so one content can be altered alone and sizes can add
    // up.
    for (int i = 0; i < 9; ++i)
        entradas.push_back({QStringLiteral("f%1/conteudo%1.jpg").arg(i), "conteudo-unico-" + QByteArray::number(i)});
    EscreveZip(zip, entradas, {"store"});
    // The archive is rewritten in place with its damaged bytes before the tree is recorded.
    Grava(zip, GetParam().danifica(Le(zip)));
    const QMap<QString, QByteArray> antes = Arvore(raiz.path());

    try {
        Descompacta(zip, destino);
        ADD_FAILURE() << "sem erro";
    } catch (const ErroDescompacta& erro) {
        EXPECT_TRUE(erro.mensagem().startsWith(QString::fromUtf8(GetParam().inicioMensagem)))
            << erro.what();
    }
    EXPECT_EQ(Arvore(raiz.path()), antes);
}

const char* const Invalido = "Arquivo compactado inválido ou incompleto: ";

INSTANTIATE_TEST_SUITE_P(
    Formas, DescompactacaoDanificada,
    testing::Values(
        CasoDanificado{"sem_fim_do_diretorio", [](QByteArray d) { return d.left(d.size() - 10); }, Invalido},
        CasoDanificado{"cortado_no_diretorio_central",
                       [](QByteArray d) { return d.left(Posicao(d, "PK\x01\x02") + 20); }, Invalido},
        CasoDanificado{"sem_diretorio_central", [](QByteArray d) { return d.left(Posicao(d, "PK\x01\x02")); },
                       Invalido},
        CasoDanificado{"cortado_nos_dados", [](QByteArray d) { return d.left(d.size() / 2); }, Invalido},
        CasoDanificado{"dados_alterados",
                       [](QByteArray d) { return d.replace("conteudo-unico-4", "CONTEUDO-unico-4"); }, Invalido},
        CasoDanificado{"vazio", [](QByteArray) { return QByteArray(); }, Invalido},
        CasoDanificado{"nao_e_zip", [](QByteArray) { return QByteArray("apenas texto\n"); }, Invalido},
        CasoDanificado{"entrada_grande_demais",
                       [](QByteArray d) {
                           // Each entry claims one byte more than the per-entry limit.
                           DeclaraTamanho(d, quint32(LimiteEntradaDescompacta + 1));
                           return d;
                       },
                       "Arquivo compactado com entrada grande demais: "},
        // Nine entries just under the entry limit add up to more than the total limit.
        CasoDanificado{"total_grande_demais",
                       [](QByteArray d) {
                           // 16 << 20 is 16,777,216 bytes below the per-entry limit.
                           DeclaraTamanho(d, quint32(LimiteEntradaDescompacta - (16 << 20)));
                           return d;
                       },
                       "Arquivo compactado grande demais: "}),
    [](const testing::TestParamInfo<CasoDanificado>& info) { return std::string(info.param.descricao); });

#ifdef Q_OS_LINUX
// The install killed (SIGKILL) before each of its steps, then the next start settles the folder
// as the launcher does: until the journal is in force the folder is wholly the old one, from
// then on wholly the new one, and nothing of the install's own stays behind.
TEST_F(Descompactacao, AKillAtEveryStepLeavesTheFolderWhollyOldOrWhollyNewAfterTheNextStart)
{
    EscreveZip(zip, {{u"programa"_qs, "#!/bin/sh\necho novo\n", EntradaZip::Arquivo, {}, 0755},
                     {u"existente.jpg"_qs, "foto nova"},
                     {u"vazia/"_qs, {}, EntradaZip::Pasta},
                     {u"nova/c.jpg"_qs, "C"}});
    // Extra files written with the install. The new tree shows that "existente.jpg" from here wins
    // over the archive's own entry.
    const QList<ArquivoAdicional> adicionais{{u"versao"_qs, "2\n"}, {u"existente.jpg"_qs, "foto da versão"}};
    // The old version: a runnable script printing "antigo", an image, a version file and an
    // unrelated file that must survive.
    const auto preparaAntiga = [](const QString& pasta) {
        Grava(pasta + u"/programa"_qs, "#!/bin/sh\necho antigo\n");
        QFile::setPermissions(pasta + u"/programa"_qs, QFile::permissions(pasta + u"/programa"_qs) | QFile::ExeOwner);
        Grava(pasta + u"/existente.jpg"_qs, "foto antiga");
        Grava(pasta + u"/versao"_qs, "1\n");
        Grava(pasta + u"/outra/fica.jpg"_qs, "fica");
    };
    const QString referencia = raiz.filePath(u"referencia"_qs);
    preparaAntiga(referencia);
    const QMap<QString, QByteArray> antiga = Arvore(referencia);
    // A run without a kill gives the tree every killed run must match once it becomes new.
    Descompacta(zip, referencia, adicionais);
    const QMap<QString, QByteArray> nova = Arvore(referencia);
    ASSERT_NE(antiga, nova);
    EXPECT_EQ(nova.value(u"existente.jpg"_qs), QByteArray("foto da versão"));

    QString resultados;
    // 50 bounds the search; the loop stops at the first step the install never reaches.
    for (int passo = 0; passo < 50; ++passo) {
        SCOPED_TRACE(passo);
        const QString pasta = raiz.filePath(u"morta"_qs + QString::number(passo));
        preparaAntiga(pasta);
        // The install runs in a child, so the kill ends only that process.
        const pid_t filho = fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            // The hook receives each step index. SIGKILL cannot be caught, so no cleanup code runs
            // at the chosen step.
            DefineGanchoInstalacao([passo](int atual) {
                if (atual == passo)
                    raise(SIGKILL);
            });
            try {
                Descompacta(zip, pasta, adicionais);
            } catch (...) {
                // _exit ends the child without running exit handlers or flushing buffers it
                // inherited from the test process.
                _exit(2);
            }
            _exit(0);
        }
        int estado = 0;
        ASSERT_EQ(waitpid(filho, &estado, 0), filho);
        // A normal exit means the step index is past the last hook call, so the install completed.
        if (WIFEXITED(estado)) {
            EXPECT_EQ(WEXITSTATUS(estado), 0) << "the install ran through once past its last step";
            EXPECT_EQ(Arvore(pasta), nova);
            break;
        }
        ASSERT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL);

        // Settles the folder as the next start would, before it is compared.
        ConcluiInstalacaoPendente(pasta);
        const QMap<QString, QByteArray> depois = Arvore(pasta);
        if (depois == antiga)
            resultados += u'A';
        else if (depois == nova)
            resultados += u'N';
        else
            ADD_FAILURE() << "half installed: " << QStringList(depois.keys()).join(u' ').toStdString();
        // And the program starts, the version the folder says.
        QProcess programa;
        // Runs the installed script itself, so a half-written or non-executable program would fail
        // here.
        programa.start(pasta + u"/programa"_qs, {});
        ASSERT_TRUE(programa.waitForFinished(10000));
        EXPECT_EQ(programa.readAllStandardOutput(), depois == antiga ? QByteArray("antigo\n") : QByteArray("novo\n"));
    }
    // Killed after unpacking and after writing the journal aside: old. Then before each file
    // set aside and each moved in, before the journal goes and after it went: new.
    EXPECT_EQ(resultados, u"AANNNNNNNNN"_qs);
}
#endif

TEST(Diretorios, CreatesWithTheMissingFoldersAndTellsWhetherItExists)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString arquivo = raiz.filePath(QStringLiteral("arquivo.txt"));
    Grava(arquivo, "x");
    const QString aninhada = raiz.filePath(QStringLiteral("a/b/c"));

    // A missing nested path is not a folder. CriaDiretorio makes all three levels and returns true
    // again when the folder already exists.
    EXPECT_FALSE(DiretorioExiste(aninhada));
    EXPECT_TRUE(CriaDiretorio(aninhada));
    EXPECT_TRUE(DiretorioExiste(aninhada));
    EXPECT_TRUE(CriaDiretorio(aninhada));
    EXPECT_TRUE(DiretorioExiste(raiz.path()));

    // A file is not a folder, and nothing can be created beneath it. An empty path gives false for
    // both calls.
    EXPECT_FALSE(DiretorioExiste(arquivo));
    EXPECT_FALSE(CriaDiretorio(arquivo + QStringLiteral("/sub")));
    EXPECT_FALSE(DiretorioExiste(QString()));
    EXPECT_FALSE(CriaDiretorio(QString()));
}

} // namespace
