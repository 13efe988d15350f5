// Every column title of every list screen sorts the real statement, on a local database made by
// the build, with rows whose values differ in every shown column.

#include "catalogue/ConProdutos_f.h"
#include "customers/ConClientes_f.h"
#include "customers/FilClientes_f.h"
#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/OrdemTitulo.h"
#include "finance/ConTitulos_f.h"
#include "finance/FilTransportadoras_f.h"
#include "orders/ConPedVendas_f.h"
#include "ui/ListaPesquisa.h"
#include "ui/ModeloConjunto.h"

#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"
#include "support/PlataformaTeste.h"
#include "tests/sync/ApoioBanco.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Fills the test database through apoio::executa with users, representatives, carriers, customers,
// orders, bills, groups and products. Codes often run against the ids and several columns hold
// NULL. For example, customer 21 has code 000077 and customer 22 has 000011, so sorting those two
// by code reverses their id order.
void insereDados(fb::Conexao& local)
{
    apoio::executa(local, {
        "INSERT INTO USUARIOS (USUARIO, USUARIO_ACESSO) VALUES (11, 'MARIA')",
        "INSERT INTO USUARIOS (USUARIO, USUARIO_ACESSO) VALUES (12, 'BETO')",
        "INSERT INTO REPRESENTANTES (REPRESENTANTE, COD_REPRESENTANTE, RAZAO) VALUES (3, '000003', 'REPRESENTA SUL')",
        "INSERT INTO REPRESENTANTES (REPRESENTANTE, COD_REPRESENTANTE, RAZAO) VALUES (4, '000001', 'ANA VENDAS')",
        "INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, FANTASIA, CONTATO, FONE1, CNPJ, INSC_ESTADUAL)"
        " VALUES (5, '000005', 'TRANSLOG', 'LOG', 'PAULO', '51 3333-0000', '11.111.111/0001-11', '111')",
        "INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, FANTASIA, CONTATO, FONE1, CNPJ, INSC_ESTADUAL)"
        " VALUES (6, '000002', 'ALFA CARGAS', 'ALFA', 'BIA', '11 2222-0000', '22.222.222/0001-22', '333')",
        "INSERT INTO TRANSPORTADORAS (TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO) VALUES (7, '000009', 'MERCURIO')",
        "INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, FANTASIA, CONTATO, FONE1, UF, CIDADE, CNPJ, INSC_ESTADUAL, RG, CPF,"
        " EMAIL, ULTIMA_COMPRA, V_ULTIMA_COMPRA, TRANSPORTADORA)"
        " VALUES (21, '000077', 'AUTO PECAS CENTRO', 'CENTRO', 'JOSE', '48 3000-1000', 'SC', 'FLORIANOPOLIS',"
        " '33.333.333/0001-33', '254', '999', '111.222.333-44', 'compras@centro.com.br', '2026-03-05', 1250.5, 5)",
        "INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, FANTASIA, CONTATO, FONE1, UF, CIDADE, CNPJ, INSC_ESTADUAL, RG, CPF,"
        " EMAIL, ULTIMA_COMPRA, V_ULTIMA_COMPRA, TRANSPORTADORA)"
        " VALUES (22, '000011', 'BOXES NORTE', 'BOXES', 'ANA', '91 4000-2000', 'PA', 'BELEM',"
        " '44.444.444/0001-44', '100', '123', '555.666.777-88', 'boxes@norte.com.br', '2025-11-20', 99.9, 6)",
        "INSERT INTO CLIENTES (CLIENTE, COD_CLIENTE, RAZAO, UF) VALUES (23, '000030', 'ZETA MOLAS', 'SP')",
        // Orders: every shown column differs, and some hold nothing.
        "INSERT INTO PEDIDOS (PEDIDO, PEDIDO_SRV, COD_PEDIDO, TIPO_PEDIDO, CLIENTE, STATUS, EMISSAO, V_PRODUTOS, FATURADO,"
        " REPRESENTANTE, TRANSPORTADORA, DESCONTO_AVISTA, ENVIADO, CANCELADO, USUARIO_CAN, MOTIVO_CANCEL, EMAIL_ENVIADO,"
        " EMAIL, DATA_EMAIL, CADASTRO, USUARIO_INC, ALTERACAO, USUARIO_ALT)"
        " VALUES (1, 700, '000010', 'V', 21, 'Enviado', '2026-03-01', 987.5, '2026-03-09', 3, 5, 10, '2026-03-02 10:00:00',"
        " NULL, NULL, NULL, 'T', 'a@centro.com.br', '2026-03-02 11:00:00', '2026-03-01 08:00:00', 11,"
        " '2026-03-01 09:00:00', 12)",
        "INSERT INTO PEDIDOS (PEDIDO, PEDIDO_SRV, COD_PEDIDO, TIPO_PEDIDO, CLIENTE, STATUS, EMISSAO, V_PRODUTOS, FATURADO,"
        " REPRESENTANTE, TRANSPORTADORA, DESCONTO_AVISTA, ENVIADO, CANCELADO, USUARIO_CAN, MOTIVO_CANCEL, EMAIL_ENVIADO,"
        " EMAIL, DATA_EMAIL, CADASTRO, USUARIO_INC, ALTERACAO, USUARIO_ALT)"
        " VALUES (2, 650, '000012', 'V', 22, 'Cancelado', '2026-03-04', 45.25, NULL, 4, 6, 2.5, NULL,"
        " '2026-03-05', 12, 'PRECO ALTO', 'F', 'b@norte.com.br', NULL, '2026-03-04 08:30:00', 12,"
        " '2026-03-05 10:00:00', 11)",
        "INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, TIPO_PEDIDO, CLIENTE, STATUS, EMISSAO, V_PRODUTOS, TRANSPORTADORA,"
        " DESCONTO_AVISTA, CADASTRO, USUARIO_INC)"
        " VALUES (3, '000011', 'V', 23, 'Digitado', '2026-02-27', 1200, 7, 0, '2026-02-27 17:00:00', 11)",
        "INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, TIPO_PEDIDO, CN, CN_RAZAO, STATUS, EMISSAO, V_PRODUTOS, MOTIVO_CANCEL, EMAIL)"
        " VALUES (4, '000020', 'V', 'T', 'CLIENTE NOVO DIGITADO', 'Digitado', '2026-03-10', 3.75, 'A', 'z@novo.com.br')",
        // Bills of the shop.
        "INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS)"
        " VALUES ('NF1002', '1', 0, '2026-01-10', '2026-02-10', 300)",
        "INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS)"
        " VALUES ('NF0999', '2', 0, '2026-02-01', '2026-01-20', 1500.75)",
        "INSERT INTO DOCUMENTOS (COD_DOCUMENTO, NUMERO, CLIENTE, EMISSAO, VENCIMENTO, V_PRODUTOS)"
        " VALUES ('NF1500', '1', 0, '2025-12-15', '2026-03-01', 20)",
        // Products in two groups.
        "INSERT INTO GRUPOS (GRUPO, DESCRICAO) VALUES (1, 'FREIOS')",
        "INSERT INTO GRUPOS (GRUPO, DESCRICAO) VALUES (2, 'ARREFECIMENTO')",
    });
    // One product row. outros is already a quoted SQL list of seven values, or seven NULLs, for
    // the columns named beside it, and goes into the statement as it stands.
    struct Produto
    {
        int produto;
        const char* codigo;
        const char* descricao;
        double preco, promocao, estoque, embalagem;
        const char* unidade;
        const char* cadastro;
        const char* outros; // DESCRICAO2, APLICACAO, COD_ORIGINAL, COD_PRODUTO_FOR, RAZAO_FOR, PAGINA_CATALOGO, MONTADORA
        int grupo;
    };
    // Four products whose codes, descriptions, prices and stock each sort in a different order
    // from their ids. One has negative stock, and one has all seven extra columns NULL.
    const Produto produtos[] = {
        {1, "PF1000", "PASTILHA DIANTEIRA", 80.5, 0, 12, 2, "JG", "2026-01-05",
         "'LINHA LEVE', 'GOL 1.0', 'OR-77', 'F-300', 'FRENAX', '12', 'VW'", 1},
        {2, "AB2000", "BOMBA DAGUA", 150, 120, -3, 1, "PC", "2025-10-01",
         "'LINHA PESADA', 'UNO', 'OR-12', 'F-100', 'AQUATEC', '7', 'FIAT'", 2},
        {3, "ZZ3000", "DISCO DE FREIO", 45.9, 0, 400, 10, "UN", "2026-02-20",
         "'AUX', 'PALIO', 'OR-90', 'F-900', 'BREMEN', '30', 'GM'", 1},
        {4, "CC4000", "CABO DE EMBREAGEM", 12, 11.5, 0, 5, "KT", "2024-06-30", "NULL, NULL, NULL, NULL, NULL, NULL, NULL", 2},
    };
    for (const Produto& p : produtos) {
        // Each chained arg fills the lowest-numbered marker left: the id takes %1, code and
        // description take %2 and %3, and the four numbers take %4 to %7. unidade, cadastro and
        // outros take %8 to %10, and grupo takes %11. STATUS, LIBERADO and ESTCON get the fixed
        // 'A', 'S' and 'N'.
        apoio::executa(local, {QStringLiteral("INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, PRECO, PROMOCAO, ESTOQUE,"
                                              " EMBALAGEM, UNIDADE, CADASTRO, DESCRICAO2, APLICACAO, COD_ORIGINAL,"
                                              " COD_PRODUTO_FOR, RAZAO_FOR, PAGINA_CATALOGO, MONTADORA, GRUPO, STATUS,"
                                              " LIBERADO, ESTCON)"
                                              " VALUES (%1, '%2', '%3', %4, %5, %6, %7, '%8', '%9', %10, %11, 'A', 'S', 'N')")
                                   .arg(p.produto)
                                   .arg(QLatin1String(p.codigo), QLatin1String(p.descricao))
                                   .arg(p.preco)
                                   .arg(p.promocao)
                                   .arg(p.estoque)
                                   .arg(p.embalagem)
                                   .arg(QLatin1String(p.unidade), QLatin1String(p.cadastro), QLatin1String(p.outros))
                                   .arg(p.grupo)});
    }
}

// Firebird's order: nothing before everything, text by its characters without the trailing blanks.
int compara(const QVariant& a, const QVariant& b)
{
    // A NULL sorts before any value. With a NULL and b set, 0 - 1 gives -1, and two NULLs give 0.
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    // If either side is text, both are compared as strings with surrounding whitespace trimmed.
    // QString::compare is case-sensitive, and its result is cut to a sign, so 'UN ' and 'UN'
    // compare equal.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const int r = QString::compare(a.toString().trimmed(), b.toString().trimmed());
        return (r > 0) - (r < 0);
    }
    // Other values go through QVariant::compare. A pair it finds unordered yields 0, so such a
    // pair never fails the order check.
    const QPartialOrdering ordem = QVariant::compare(a, b);
    return ordem == QPartialOrdering::Less ? -1 : ordem == QPartialOrdering::Greater ? 1 : 0;
}

// One list screen for the sort test, with what is needed to open it and to judge its columns.
struct TelaLista
{
    // Label put in the failure trace.
    const char* nome;
    // Screen class whose saved title ordering is reset before opening and read back after each
    // click.
    QString classe;
    // Opens the screen with its rows shown and returns its result grid.
    std::function<QTableView*()> abre;
    // Columns whose text is worked out from another value, and the value they sort by.
    QMap<QString, QString> valorDaOrdem;
    // Columns whose title leaves the list as it is.
    QStringList semOrdem;
};

class OrdenacaoListas : public ::testing::Test
{
protected:
    // Saves the global settings, points the paths at a temporary folder, and sets masks, company
    // data and screen size. It writes a small image there, fills the database and opens the shared
    // connection on it.
    void SetUp() override
    {
        // anterior_ is a Globais value, so this keeps a copy that TearDown restores.
        anterior_ = Globais::atual();
        Globais& g = Globais::atual();
        g.MascaraPedido = QStringLiteral("000000");
        g.MascaraCliente = QStringLiteral("000000");
        g.CaminhoSistema = pasta_.path() + u'/';
        g.CaminhoImagens = pasta_.path() + QStringLiteral("/imagem/");
        g.CodCliente = 1234;
        g.DescMax = QStringLiteral("N");
        g.EmpresaNome = QStringLiteral("CASTOVA");
        g.Empresa = QStringLiteral("castova");
        g.LarguraTela = 1024;
        g.AlturaTela = 700;
        ASSERT_TRUE(QDir(pasta_.path()).mkpath(QStringLiteral("imagem")));
        QImage logo(7, 5, QImage::Format_RGB32);
        logo.fill(Qt::darkCyan);
        // The explicit format argument makes QImage write PNG data even though the name ends in
        // .jpg.
        ASSERT_TRUE(logo.save(pasta_.filePath(QStringLiteral("logoped.jpg")), "PNG"));
        // Rows go in through the fixture's own connection before dbCorvanta opens the same
        // database file.
        insereDados(banco_.conexao());
        c.dbCorvanta.defineBanco(banco_.caminho());
        c.dbCorvanta.abre();
    }

    void TearDown() override
    {
        // Every TelaBase still open is closed with JanelasInc and JanelasAlt set to zero first.
        // Deferred deletions then run, the shared connection closes and the global settings are
        // restored.
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (auto* tela = qobject_cast<TelaBase*>(janela)) {
                tela->JanelasInc = tela->JanelasAlt = 0;
                tela->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.dbCorvanta.fecha();
        Globais::atual() = anterior_;
    }

    // Shows and activates the screen and hands back the grid, so each opener can return it in one
    // statement. EXPECT is used because gtest's ASSERT can only appear in a function returning
    // void.
    static QTableView* mostra(TelaBase* tela, QTableView* grade)
    {
        tela->show();
        QApplication::setActiveWindow(tela);
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela));
        return grade;
    }

    // Lists six screens, each opened its own way so that rows are on screen. The order list waits
    // for its data set, the carrier picker runs its search, receivables calls abre before showing,
    // and the product browser calls lbCtrlLClick after showing. valorDaOrdem sends a shown column
    // such as DisponivelGrid to the field its order follows, here ESTOQUE. DiasAtrasoGrid on
    // receivables is expected not to sort.
    QList<TelaLista> telas()
    {
        return {
            {"order list", "TConPedVendas",
             [this] {
                 TConPedVendas* tela = AbreConPedVendas(c, nullptr);
                 mostra(tela, tela->dbGrid1);
                 // qWaitFor polls until cdGrid1 reports open, and returns false if its timeout
                 // passes first.
                 EXPECT_TRUE(QTest::qWaitFor([tela] { return tela->cdGrid1()->aberto(); }));
                 return tela->dbGrid1;
             },
             {{"DESCONTOAVISTAGRID", "DESCONTO_AVISTA"}},
             {}},
            {"customer list", "TConClientes",
             [this] {
                 auto* tela = new TConClientes(c, nullptr);
                 return mostra(tela, tela->DBGrid1);
             },
             {},
             {}},
            {"customer picker", "TFilClientes",
             [this] {
                 auto* tela = new TFilClientes(c, nullptr);
                 return mostra(tela, tela->DBGrid1);
             },
             {},
             {}},
            {"carrier picker", "TFilTransportadoras",
             [this] {
                 auto* tela = new TFilTransportadoras(c, nullptr);
                 mostra(tela, tela->DBGrid1);
                 tela->lista()->pesquisa();
                 return tela->DBGrid1;
             },
             {},
             {}},
            {"receivables", "TConTitulos",
             [this] {
                 auto* tela = new TConTitulos(c, nullptr);
                 tela->abre();
                 return mostra(tela, tela->DBGrid1);
             },
             {},
             {"DiasAtrasoGrid"}},
            {"product browser", "TConProdutos",
             [this] {
                 auto* tela = new TConProdutos(c, nullptr);
                 mostra(tela, tela->DBGrid1);
                 tela->lbCtrlLClick();
                 return tela->DBGrid1;
             },
             {{"DisponivelGrid", "ESTOQUE"}, {"PrecoLiquidoGrid", "PRECO"}, {"PrecoCliente", "PRECO"}},
             {}},
        };
    }

    // A section scrolled out of view has a position outside the header's viewport. So the grid is
    // scrolled to the column first, then clicked 8 pixels inside the title's left edge at mid
    // height.
    static void clicaTitulo(QTableView* grade, int coluna)
    {
        QHeaderView* cabecalho = grade->horizontalHeader();
        grade->scrollTo(grade->model()->index(0, coluna));
        QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                          QPoint(cabecalho->sectionViewportPosition(coluna) + 8, cabecalho->height() / 2));
    }

    // Shared objects handed to every screen. Its dbCorvanta is opened in SetUp and closed in
    // TearDown.
    Compartilhados c;
    // Captures the texts the screens show, so any message after opening or after a click fails the
    // test.
    MensagensTesteInstalado mensagens;
    PlataformaTesteInstalada plataforma;
    // Temporary folder behind CaminhoSistema and CaminhoImagens, removed when the fixture is
    // destroyed.
    QTemporaryDir pasta_;
    BancoTeste banco_;
    Globais anterior_;
};

TEST_F(OrdenacaoListas, EveryColumnOfEveryListSortsItsRowsBothWays)
{
    for (const TelaLista& tela : telas()) {
        SCOPED_TRACE(tela.nome);
        // Clears the class's saved ordering, so the screen opens with no title ordering left from
        // an earlier run.
        OrdemDaClasse(tela.classe) = {};
        QTableView* grade = tela.abre();
        // The grid must be backed by ModeloConjunto so the loaded rows can be read by field name.
        auto* modelo = qobject_cast<ModeloConjunto*>(grade->model());
        ASSERT_NE(modelo, nullptr);
        ConjuntoDados* conjunto = modelo->conjunto();
        const int linhas = conjunto->quantidade();
        // With three or more rows, each click is checked on at least two adjacent pairs.
        ASSERT_GE(linhas, 3);
        ASSERT_TRUE(mensagens.registros().empty()) << mensagens.textos().join(" | ").toStdString();
        // Hidden columns sort as well once shown (the order list shows its ids on request).
        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
            grade->setColumnHidden(coluna, false);

        for (int coluna = 0; coluna < modelo->columnCount(); ++coluna) {
            const QString campo = modelo->coluna(coluna).campo;
            // valor is the field the column's order follows: the column's own field unless
            // valorDaOrdem names another. For example, PrecoCliente in the product browser is
            // checked against PRECO.
            const QString valor = tela.valorDaOrdem.value(campo, campo);
            // Two clicks per title, and the direction each produced is read back from the saved
            // state rather than assumed.
            for (int clique = 0; clique < 2; ++clique) {
                SCOPED_TRACE(modelo->coluna(coluna).titulo.toStdString() + (clique ? " again" : ""));
                // Snapshots the column's values before and after the click. This checks the row
                // count and, for titles that do not sort, that nothing moved.
                QVariantList antes;
                for (int l = 0; l < linhas; ++l)
                    antes << conjunto->valor(l, campo);
                clicaTitulo(grade, coluna);
                ASSERT_TRUE(mensagens.registros().empty()) << mensagens.textos().join(" | ").toStdString();
                ASSERT_EQ(conjunto->quantidade(), linhas);
                QVariantList depois;
                for (int l = 0; l < linhas; ++l)
                    depois << conjunto->valor(l, campo);
                if (tela.semOrdem.contains(campo)) {
                    EXPECT_EQ(depois, antes) << "this title does not sort";
                    continue;
                }
                const EstadoOrdem estado = OrdemDaClasse(tela.classe);
                // The click must have recorded this column as the sorted one.
                ASSERT_EQ(estado.coluna, coluna);
                // An empty direction means ascending, and DESC flips the sign. Descending with 5
                // above 3, compara(3, 5) is -1 and times -1 gives 1, which passes. With 3 above 5
                // the product is -1, which fails.
                const int sentido = estado.direcao.isEmpty() ? 1 : -1;
                for (int l = 1; l < linhas; ++l) {
                    EXPECT_GE(sentido * compara(conjunto->valor(l, valor), conjunto->valor(l - 1, valor)), 0)
                        << "row " << l << ": " << conjunto->texto(l - 1, valor).toStdString() << " then "
                        << conjunto->texto(l, valor).toStdString() << (sentido > 0 ? " ascending" : " descending");
                }
            }
        }
        // Closes the screen and runs deferred deletions before the next screen opens.
        grade->window()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
