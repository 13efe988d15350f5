/*
 * Keeps the SQL texts of the product download as lists of lines. These are reads of CADPRO joined
 * to its preferred supplier, that supplier's record and the product line; writes into PRODUTOS and
 * PRODUTOS_FOR; and the WHERE lines appended to them. Fixed texts are function-local statics,
 * built on first call and returned by reference, and they stay valid for the life of the program.
 * The reads that take the server date are built anew on each call around LinhasColunasMeses. texto
 * turns any list into the single string a statement takes.
 */
#include "sync/TextosDownload.h"

#include "sync/RegrasDownload.h"

namespace TextosDownload {

QString texto(const QStringList& linhas)
{
    // Joined with line breaks and no trailing one: {"SELECT 1", "  FROM X"} becomes "SELECT 1\n
    // FROM X", and an empty list gives an empty string.
    return linhas.join(QLatin1Char('\n'));
}

const QStringList& juncoesProduto()
{
    // Every join is a LEFT JOIN, so a product with no preferred supplier, supplier record or line
    // still comes back, with those columns null. The pf and f aliases are the ones the select
    // lists name, and the supplier row joins only where FR_PREF is 'S'.
    static const QStringList linhas{
        QStringLiteral("  FROM CADPRO"),
        QStringLiteral("  LEFT JOIN PROFOR pf"),
        QStringLiteral("    ON (PR_CODPRO = pf.FR_CODPRO) and (pf.FR_PREF = 'S')"),
        QStringLiteral("  LEFT JOIN CADFOR f"),
        QStringLiteral("    ON pf.FR_CODFOR = f.FR_CODFOR"),
        QStringLiteral("  LEFT JOIN CADLINFOR"),
        QStringLiteral("    ON LI_CODLIN = PR_CODLINFOR"),
    };
    return linhas;
}

const QStringList& contagemProdutos()
{
    // Has no WHERE line, so filtroProdutosAlterados can follow it; COUNT(Produto) counts only rows
    // whose Produto is not null.
    static const QStringList linhas{
        QStringLiteral("SELECT COUNT(Produto) as Qtde"),
        QStringLiteral("  FROM CADPRO"),
    };
    return linhas;
}

const QString& filtroProdutosAlterados()
{
    // The leading space separates it from the line before. Because it holds a WHERE, it goes only
    // after lists that have none, such as juncoesProduto or contagemProdutos. The caller binds
    // :Alteracao, and it is compared strictly, so a product changed at exactly that instant is
    // left out.
    static const QString linha = QStringLiteral(" WHERE Produto IS NOT NULL AND ALTERACAO > :Alteracao");
    return linha;
}

QStringList consultaProdutosAcesso(const QDateTime& dataServidor)
{
    // The last select line ends in a comma, so the columns of LinhasColunasMeses close the list
    // before the FROM lines. The line table has five default and five maximum discounts; the
    // literal zeros fill the sixth and seventh of each, giving 7 + 7 columns. Only released
    // products (PR_LIBERADO = 'S') that have a Produto are read, and nothing is filtered by date.
    return QStringList{
               QStringLiteral("SELECT Produto, PR_CODPRO, PR_DESCRI, PR_UNIPRO, PR_EMBALAGEM,"),
               QStringLiteral("       PR_PRECO, PR_PRECO3, PR_QTDPRO1,"),
               QStringLiteral("       PR_DESCRI2, PR_SIMILAR, PR_ORIGINAL, PR_NOME_IMAGEM,"),
               QStringLiteral("       PR_STATUS, PR_LIBERADO, PR_APLICACAO, PR_PAGCAT,f.FR_FANTASIA as FR_NOMFOR, PR_GRUPO, PR_PESO, PR_SAIRLISTA, CADASTRO, FR_MOSTRASISCLI,"),
               QStringLiteral("    PR_CODLINFOR,"),
               QStringLiteral("    LI_DESCPD01, LI_DESCPD02, LI_DESCPD03, LI_DESCPD04, LI_DESCPD05, 0 as LI_DESCPD06, 0 as LI_DESCPD07,"),
               QStringLiteral("    LI_DESCMX01, LI_DESCMX02, LI_DESCMX03, LI_DESCMX04, LI_DESCMX05, 0 as LI_DESCMX06, 0 as LI_DESCMX07,"),
               QStringLiteral("    LI_DESCAV, PR_QTDPRO2, PR_QTDPRO3, FR_ESTCONSISCLI,"),
           }
           + LinhasColunasMeses(dataServidor) + juncoesProduto()
           + QStringList{QStringLiteral(" WHERE Produto IS NOT NULL"), QStringLiteral("   AND PR_LIBERADO = 'S'")};
}

QStringList consultaProdutosAlterados(const QDateTime& dataServidor)
{
    // Reads like the sign-in query but adds PR_DESCONTO01 to 05, pf.FR_FORCOD and
    // PR_INFOCOMPLEMENTAR. It has no released filter, so a product changed to unreleased also
    // comes through, with its PR_LIBERADO.
    return QStringList{
               QStringLiteral("SELECT Produto, PR_CODPRO, PR_DESCRI, PR_UNIPRO, PR_EMBALAGEM,"),
               QStringLiteral("       PR_PRECO, PR_PRECO3, PR_QTDPRO1, PR_DESCONTO01, PR_DESCONTO02,"),
               QStringLiteral("       PR_DESCONTO03, PR_DESCONTO04, PR_DESCONTO05,"),
               QStringLiteral("       PR_DESCRI2, PR_SIMILAR, PR_ORIGINAL, PR_NOME_IMAGEM,"),
               QStringLiteral("       PR_STATUS, PR_LIBERADO, PR_APLICACAO, PR_PAGCAT, pf.FR_FORCOD, f.FR_FANTASIA as FR_NOMFOR, PR_GRUPO, PR_PESO, PR_SAIRLISTA, CADASTRO, FR_MOSTRASISCLI, PR_INFOCOMPLEMENTAR,"),
               QStringLiteral("       PR_CODLINFOR,"),
               QStringLiteral("       LI_DESCPD01, LI_DESCPD02, LI_DESCPD03, LI_DESCPD04, LI_DESCPD05, 0 as LI_DESCPD06, 0 as LI_DESCPD07,"),
               QStringLiteral("       LI_DESCMX01, LI_DESCMX02, LI_DESCMX03, LI_DESCMX04, LI_DESCMX05, 0 as LI_DESCMX06, 0 as LI_DESCMX07, LI_DESCAV, PR_QTDPRO2, PR_QTDPRO3, FR_ESTCONSISCLI,"),
           }
           + LinhasColunasMeses(dataServidor) + juncoesProduto() + QStringList{filtroProdutosAlterados()};
}

QStringList consultaPrecosAlterados()
{
    // Leaves out LinhasColunasMeses and its server date, so the last select line carries no comma
    // and the joins follow at once; only the price, package, quantity, discount and list columns
    // are read.
    return QStringList{
               QStringLiteral("SELECT Produto, PR_CODPRO, PR_EMBALAGEM,"),
               QStringLiteral("       PR_PRECO, PR_PRECO3, PR_QTDPRO1,"),
               QStringLiteral("       PR_SAIRLISTA,"),
               QStringLiteral("       PR_CODLINFOR,"),
               QStringLiteral("       LI_DESCPD01, LI_DESCPD02, LI_DESCPD03, LI_DESCPD04, LI_DESCPD05, 0 as LI_DESCPD06, 0 as LI_DESCPD07,"),
               QStringLiteral("       LI_DESCMX01, LI_DESCMX02, LI_DESCMX03, LI_DESCMX04, LI_DESCMX05, 0 as LI_DESCMX06, 0 as LI_DESCMX07, LI_DESCAV, PR_QTDPRO2, PR_QTDPRO3, f.FR_ESTCONSISCLI"),
           }
           + juncoesProduto() + QStringList{filtroProdutosAlterados()};
}

QStringList leituraInteiraPorCodigo(const QDateTime& dataServidor)
{
    // Reads the changed-products columns except PR_DESCONTO01 to 05, CADASTRO, FR_MOSTRASISCLI and
    // PR_INFOCOMPLEMENTAR, for the one code bound to :PR_CODPRO, whether released or not.
    return QStringList{
               QStringLiteral("SELECT Produto, PR_CODPRO, PR_DESCRI, PR_UNIPRO, PR_EMBALAGEM,"),
               QStringLiteral("       PR_PRECO, PR_PRECO3, PR_QTDPRO1,"),
               QStringLiteral("       PR_DESCRI2, PR_SIMILAR, PR_ORIGINAL, PR_NOME_IMAGEM,"),
               QStringLiteral("       PR_STATUS, PR_LIBERADO, PR_APLICACAO, PR_PAGCAT, pf.FR_FORCOD, f.FR_FANTASIA as FR_NOMFOR, PR_GRUPO, PR_PESO, PR_SAIRLISTA,"),
               QStringLiteral("    PR_CODLINFOR,"),
               QStringLiteral("    LI_DESCPD01, LI_DESCPD02, LI_DESCPD03, LI_DESCPD04, LI_DESCPD05, 0 as LI_DESCPD06, 0 as LI_DESCPD07,"),
               QStringLiteral("    LI_DESCMX01, LI_DESCMX02, LI_DESCMX03, LI_DESCMX04, LI_DESCMX05, 0 as LI_DESCMX06, 0 as LI_DESCMX07, LI_DESCAV, PR_QTDPRO2, PR_QTDPRO3, FR_ESTCONSISCLI,"),
           }
           + LinhasColunasMeses(dataServidor) + juncoesProduto() + QStringList{QStringLiteral(" WHERE PR_CODPRO = :PR_CODPRO")};
}

const QStringList& atualizacaoCompletaProduto()
{
    // Sets every column except PRODUTO itself, which is the key it matches on. An UPDATE that
    // matches no row changes nothing and raises no error, so a product not yet stored needs the
    // insert.
    static const QStringList linhas{
        QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = :Cod_Produto, DESCRICAO = :Descricao,"),
        QStringLiteral("       UNIDADE = :Unidade, EMBALAGEM = :Embalagem, PRECO = :Preco,"),
        QStringLiteral("       PROMOCAO = :Promocao, ESTOQUE = :Estoque, DISPONIVEL = :Disponivel,"),
        QStringLiteral("       DESCONTO01 = :Desconto01, DESCONTO02 = :Desconto02, DESCONTO03 = :Desconto03, DESCONTO04 = :Desconto04, DESCONTO05 = :Desconto05, DESCONTO06 = :Desconto06, DESCONTO07 = :Desconto07,"),
        QStringLiteral("       DESCONTO_MAX01 = :Desconto_MAX01, DESCONTO_MAX02 = :Desconto_MAX02, DESCONTO_MAX03 = :Desconto_MAX03, DESCONTO_MAX04 = :Desconto_MAX04, DESCONTO_MAX05 = :Desconto_MAX05, DESCONTO_MAX06 = :Desconto_MAX06, DESCONTO_MAX07 = :Desconto_MAX07,"),
        QStringLiteral("       DESCRICAO2 = :Descricao2, PR_SIMILAR = :PR_Similar, COD_ORIGINAL = :Cod_Original, ORIGINAL = :Original, NOME_IMAGEM = :Nome_Imagem,"),
        QStringLiteral("       STATUS = :Status, LIBERADO = :Liberado, APLICACAO = :Aplicacao,"),
        QStringLiteral("       PAGINA_CATALOGO = :Pagina_Catalogo, COD_PRODUTO_FOR = :Cod_Produto_For,"),
        QStringLiteral("       RAZAO_FOR = :RAZAO_FOR, DESCONTO_AVISTA = :DESCONTO_AVISTA, GRUPO = :GRUPO, PESO = :PESO, SAIR_LISTA = :SAIR_LISTA,"),
        QStringLiteral("       CADASTRO = :CADASTRO, LINHA = :LINHA, MONTADORA = :MONTADORA, INFOCOMPLEMENTAR = :INFOCOMPLEMENTAR, ESTCON = :ESTCON"),
        QStringLiteral(" WHERE Produto = :Produto"),
    };
    return linhas;
}

const QStringList& insercaoCompletaProduto()
{
    // 43 columns paired by position with 43 parameters of the same names; a column added here
    // needs its parameter at the same place in the VALUES list.
    static const QStringList linhas{
        QStringLiteral("INSERT INTO PRODUTOS(PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM,"),
        QStringLiteral("            PRECO, PROMOCAO, ESTOQUE, DISPONIVEL,"),
        QStringLiteral("            DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07,"),
        QStringLiteral("            DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX03, DESCONTO_MAX04, DESCONTO_MAX05, DESCONTO_MAX06, DESCONTO_MAX07,"),
        QStringLiteral("            DESCRICAO2, PR_SIMILAR, COD_ORIGINAL, ORIGINAL, NOME_IMAGEM, STATUS, LIBERADO,"),
        QStringLiteral("            APLICACAO, PAGINA_CATALOGO, COD_PRODUTO_FOR, RAZAO_FOR, DESCONTO_AVISTA, GRUPO, PESO, SAIR_LISTA, LINHA, CADASTRO, MONTADORA, INFOCOMPLEMENTAR, ESTCON)"),
        QStringLiteral("     VALUES(:Produto, :Cod_Produto, :Descricao, :Unidade, :Embalagem,"),
        QStringLiteral("            :Preco, :Promocao, :Estoque, :DISPONIVEL,"),
        QStringLiteral("            :DESCONTO01, :DESCONTO02, :DESCONTO03, :DESCONTO04, :DESCONTO05, :DESCONTO06, :DESCONTO07,"),
        QStringLiteral("            :DESCONTO_MAX01, :DESCONTO_MAX02, :DESCONTO_MAX03, :DESCONTO_MAX04, :DESCONTO_MAX05, :DESCONTO_MAX06, :DESCONTO_MAX07,"),
        QStringLiteral("            :DESCRICAO2, :PR_SIMILAR, :COD_ORIGINAL, :ORIGINAL, :NOME_IMAGEM, :STATUS, :LIBERADO,"),
        QStringLiteral("            :APLICACAO, :PAGINA_CATALOGO, :COD_PRODUTO_FOR, :RAZAO_FOR, :DESCONTO_AVISTA, :GRUPO, :PESO, :SAIR_LISTA, :LINHA, :CADASTRO, :MONTADORA, :INFOCOMPLEMENTAR, :ESTCON)"),
    };
    return linhas;
}

const QStringList& atualizacaoPrecoProduto()
{
    // Touches 23 columns: code, package, PRECO, PROMOCAO, stock, the seven default and seven
    // maximum discounts, cash discount, list flag, line and ESTCON. Description, status, image and
    // the other columns keep their stored values.
    static const QStringList linhas{
        QStringLiteral("UPDATE PRODUTOS SET COD_PRODUTO = :Cod_Produto,"),
        QStringLiteral("       EMBALAGEM = :Embalagem, PRECO = :Preco,"),
        QStringLiteral("       PROMOCAO = :Promocao, ESTOQUE = :Estoque,"),
        QStringLiteral("       DESCONTO01 = :Desconto01, DESCONTO02 = :Desconto02, DESCONTO03 = :Desconto03, DESCONTO04 = :Desconto04, DESCONTO05 = :Desconto05, DESCONTO06 = :Desconto06, DESCONTO07 = :Desconto07,"),
        QStringLiteral("       DESCONTO_MAX01 = :Desconto_MAX01, DESCONTO_MAX02 = :Desconto_MAX02, DESCONTO_MAX03 = :Desconto_MAX03, DESCONTO_MAX04 = :Desconto_MAX04, DESCONTO_MAX05 = :Desconto_MAX05, DESCONTO_MAX06 = :Desconto_MAX06, DESCONTO_MAX07 = :Desconto_MAX07,"),
        QStringLiteral("       DESCONTO_AVISTA = :DESCONTO_AVISTA, SAIR_LISTA = :SAIR_LISTA,"),
        QStringLiteral("       LINHA = :LINHA, ESTCON = :ESTCON"),
        QStringLiteral(" WHERE Produto = :Produto"),
    };
    return linhas;
}

const QStringList& insercaoPrecoProduto()
{
    // The full insert's 43 columns less CADASTRO, MONTADORA and INFOCOMPLEMENTAR, 40 in all, so a
    // product first met by the price update is stored without them.
    static const QStringList linhas{
        QStringLiteral("INSERT INTO PRODUTOS(PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM,"),
        QStringLiteral("            PRECO, PROMOCAO, ESTOQUE, DISPONIVEL,"),
        QStringLiteral("         DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07,"),
        QStringLiteral("         DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX03, DESCONTO_MAX04, DESCONTO_MAX05, DESCONTO_MAX06, DESCONTO_MAX07,"),
        QStringLiteral("            DESCRICAO2, PR_SIMILAR, COD_ORIGINAL, ORIGINAL, NOME_IMAGEM, STATUS, LIBERADO,"),
        QStringLiteral("            APLICACAO, PAGINA_CATALOGO, COD_PRODUTO_FOR, RAZAO_FOR, DESCONTO_AVISTA, GRUPO, PESO, SAIR_LISTA, LINHA, ESTCON)"),
        QStringLiteral("     VALUES(:Produto, :Cod_Produto, :Descricao, :Unidade, :Embalagem,"),
        QStringLiteral("            :Preco, :Promocao, :Estoque, :DISPONIVEL,"),
        QStringLiteral("         :DESCONTO01, :DESCONTO02, :DESCONTO03, :DESCONTO04, :DESCONTO05, :DESCONTO06, :DESCONTO07,"),
        QStringLiteral("         :DESCONTO_MAX01, :DESCONTO_MAX02, :DESCONTO_MAX03, :DESCONTO_MAX04, :DESCONTO_MAX05, :DESCONTO_MAX06, :DESCONTO_MAX07,"),
        QStringLiteral("            :DESCRICAO2, :PR_SIMILAR, :COD_ORIGINAL, :ORIGINAL, :NOME_IMAGEM, :STATUS, :LIBERADO,"),
        QStringLiteral("            :APLICACAO, :PAGINA_CATALOGO, :COD_PRODUTO_FOR, :RAZAO_FOR, :DESCONTO_AVISTA, :GRUPO, :PESO, :SAIR_LISTA, :LINHA, :ESTCON)"),
    };
    return linhas;
}

const QString& filtroCodigosFornecedor()
{
    // Drops rows whose FR_FORCOD is null or empty; like filtroProdutosAlterados, it begins with a
    // space and a WHERE.
    static const QString linha = QStringLiteral(" WHERE (FR_FORCOD IS NOT NULL) AND FR_FORCOD <> ''");
    return linha;
}

const QStringList& insercaoCodigoFornecedor()
{
    // One row per pair of product code and supplier code, both bound by name.
    static const QStringList linhas{
        QStringLiteral("INSERT INTO PRODUTOS_FOR(COD_PRODUTO, COD_PRODUTO_FOR)"),
        QStringLiteral("     VALUES(:COD_PRODUTO, :COD_PRODUTO_FOR)"),
    };
    return linhas;
}

} // namespace TextosDownload
