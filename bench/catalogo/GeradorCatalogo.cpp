/*
 * Writes a synthetic parts catalogue into a local database inside one transaction: eight groups
 * first, then, for each product number from 1 to the count, one PRODUTOS row and one PRODUTOS_FOR
 * row with the same code. Every varying value comes from a fixed-seed linear congruential
 * generator drawn in a fixed order, so a given count always yields the same rows. Adding, removing
 * or reordering a draw changes every product after it. The word lists and stock values below are
 * what the draws pick from, and nothing is confirmed until the last product is inserted.
 */
#include "GeradorCatalogo.h"

#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"

#include <QDateTime>
#include <QStringList>

namespace {

// A small linear congruential generator: the same seed gives the same catalogue.
class Sorteio
{
public:
    explicit Sorteio(quint32 semente) : estado_(semente) {}
    int ate(int limite) // 0 .. limite-1
    {
        // One step modulo 2^32 through unsigned wraparound. The low 8 bits, the least random of
        // such a generator, are dropped before reducing to the range: from seed 1 the state
        // becomes 1015568748, shifted 3967065, so ate(10) returns 5. limite must be positive.
        estado_ = estado_ * 1664525u + 1013904223u;
        return int((estado_ >> 8) % quint32(limite));
    }

private:
    quint32 estado_;
};

const QStringList Pecas = {
    QStringLiteral("PASTILHA DE FREIO"), QStringLiteral("DISCO DE FREIO"), QStringLiteral("VELA DE IGNICAO"),
    QStringLiteral("ROLAMENTO DE RODA"), QStringLiteral("FILTRO DE OLEO"), QStringLiteral("FILTRO DE AR"),
    QStringLiteral("AMORTECEDOR"), QStringLiteral("CORREIA DENTADA"), QStringLiteral("LAMPADA H4"),
    QStringLiteral("RADIADOR"), QStringLiteral("SENSOR DE ROTACAO"), QStringLiteral("BOMBA D AGUA"),
    QStringLiteral("JUNTA DO CABECOTE"), QStringLiteral("CABO DE VELA"), QStringLiteral("TERMOSTATO"),
    QStringLiteral("FILTRO DE COMBUSTIVEL"), QStringLiteral("BIELETA"), QStringLiteral("PIVO DE SUSPENSAO"),
};
const QStringList Posicoes = {
    QStringLiteral("DIANTEIRO"), QStringLiteral("TRASEIRO"), QStringLiteral("ESQUERDO"), QStringLiteral("DIREITO"),
    QStringLiteral("SUPERIOR"), QStringLiteral("INFERIOR"), QString(),
};
const QStringList Veiculos = {
    QStringLiteral("GOL"), QStringLiteral("PALIO"), QStringLiteral("CORSA"), QStringLiteral("UNO"),
    QStringLiteral("CIVIC"), QStringLiteral("HILUX"), QStringLiteral("ONIX"), QStringLiteral("KA"),
    QStringLiteral("FIESTA"), QStringLiteral("SANDERO"), QStringLiteral("COROLLA"), QStringLiteral("STRADA"),
    QStringLiteral("SAVEIRO"), QStringLiteral("HB20"), QStringLiteral("SPIN"), QStringLiteral("ECOSPORT"),
    QStringLiteral("S10"), QStringLiteral("RANGER"), QStringLiteral("TORO"), QStringLiteral("KWID"),
};
// Notes that some products carry in their complementary information.
const QStringList Notas = {
    QStringLiteral("ACOMPANHA PARAFUSOS E ARRUELAS"), QStringLiteral("VERIFICAR CHASSI ANTES DE PEDIR"),
    QStringLiteral("PEÇA ORIGINAL DE MONTADORA"), QStringLiteral("SUBSTITUI O CÓDIGO ANTERIOR"),
    QStringLiteral("VENDIDO EM PAR"), QStringLiteral("APLICAÇÃO COM AR-CONDICIONADO"),
};
const QStringList Fornecedores = {
    QStringLiteral("NORTEFREIO"), QStringLiteral("VELAMAX"), QStringLiteral("ROLATEC"), QStringLiteral("FILTRON BR"),
    QStringLiteral("AMORTEX"), QStringLiteral("CORREIAS SUL"), QStringLiteral("LUMIPEC"), QStringLiteral("TERMOFLUX"),
};
const QStringList Grupos = {
    QStringLiteral("FREIOS"), QStringLiteral("IGNICAO"), QStringLiteral("SUSPENSAO"), QStringLiteral("FILTROS"),
    QStringLiteral("ARREFECIMENTO"), QStringLiteral("MOTOR"), QStringLiteral("ILUMINACAO"), QStringLiteral("TRANSMISSAO"),
};

// Stock values drawn with equal chance, including a negative one, a fractional one, and pairs on
// either side of 10, 25 and 50.
const double Estoques[] = {0, -3, 1, 2, 3, 4, 5, 9, 9.5, 10, 18, 25, 26, 40, 50, 51, 120, 800};

} // namespace

void GeraCatalogo(fb::Conexao& conexao, int produtos)
{
    fb::Transacao t(conexao);
    fb::TransacaoGuarda guarda(t);
    // The fixed seed is what makes the catalogue reproducible.
    Sorteio s(20240601u);

    fb::Comando grupo(conexao, QStringLiteral("INSERT INTO GRUPOS (GRUPO, COD_GRUPO, DESCRICAO) VALUES (:Grupo, :Cod, :Descricao)"));
    // Group keys run from 1 to 8 with codes "1" to "8", matching the 1 + s.ate(8) each product
    // draws below.
    for (int g = 0; g < Grupos.size(); ++g) {
        grupo.parametro(QStringLiteral("Grupo"), g + 1);
        grupo.parametro(QStringLiteral("Cod"), QString::number(g + 1));
        grupo.parametro(QStringLiteral("Descricao"), Grupos.at(g));
        grupo.executa(t);
    }

    fb::Comando produto(conexao, QStringLiteral(
        "INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, DESCRICAO2, APLICACAO, UNIDADE, EMBALAGEM, PRECO,"
        " PROMOCAO, ESTOQUE, DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX03,"
        " DESCONTO_AVISTA, PR_SIMILAR, COD_ORIGINAL, NOME_IMAGEM, STATUS, LIBERADO, PAGINA_CATALOGO, COD_PRODUTO_FOR,"
        " RAZAO_FOR, GRUPO, MONTADORA, CADASTRO, ESTCON, INFOCOMPLEMENTAR)"
        " VALUES (:Produto, :Cod, :Descricao, :Descricao2, :Aplicacao, 'PC', :Embalagem, :Preco, :Promocao, :Estoque,"
        " :D1, :D2, 0, :M1, :M2, 0, 'S', :Similar, :Original, :Imagem, :Status, :Liberado, :Pagina, :CodFor,"
        " :RazaoFor, :Grupo, :Montadora, :Cadastro, :Estcon, :Info)"));
    fb::Comando codigoFor(conexao, QStringLiteral("INSERT INTO PRODUTOS_FOR (COD_PRODUTO, COD_PRODUTO_FOR) VALUES (:Cod, :CodFor)"));
    // A fixed base date, so registration dates do not depend on when the generator runs.
    const QDateTime base(QDate(2024, 6, 1), QTime(0, 0));

    for (int i = 1; i <= produtos; ++i) {
        const int peca = s.ate(int(Pecas.size()));
        const QString& posicao = Posicoes.at(s.ate(int(Posicoes.size())));
        const QString& veiculo = Veiculos.at(s.ate(int(Veiculos.size())));
        const int fornecedor = s.ate(int(Fornecedores.size()));
        // Two letters of the supplier, then the product number on six zero-padded digits: supplier
        // NORTEFREIO and product 12 give NO000012. The number keeps every code unique.
        const QString cod = QStringLiteral("%1%2").arg(Fornecedores.at(fornecedor).left(2)).arg(i, 6, 10, QLatin1Char('0'));
        // simplified() trims and collapses the spaces between the joined words.
        const QString descricao = (Pecas.at(peca) + QLatin1Char(' ') + posicao + QLatin1Char(' ') + veiculo).simplified();
        // One draw shared by promotion and status: 0–4 gives a promotion and status L, 5–7 a
        // promotion and F, 8–9 F only, and the other 90 values A with no promotion.
        const int sorte = s.ate(100);

        produto.parametro(QStringLiteral("Produto"), i);
        produto.parametro(QStringLiteral("Cod"), cod);
        produto.parametro(QStringLiteral("Descricao"), descricao.left(50));
        produto.parametro(QStringLiteral("Descricao2"), QStringLiteral("LINHA %1 %2").arg(s.ate(40)).arg(Fornecedores.at(fornecedor)));
        produto.parametro(QStringLiteral("Aplicacao"), QStringLiteral("%1 %2.%3 %4/%5").arg(veiculo).arg(1 + s.ate(2)).arg(s.ate(10))
                                                          .arg(2005 + s.ate(10)).arg(2015 + s.ate(10)));
        // Pack sizes from 1 to 7: 1 plus a value 0–3 times a value 0–2.
        produto.parametro(QStringLiteral("Embalagem"), double(1 + s.ate(4) * s.ate(3)));
        // Price from 5.00 to 904.99, in cents.
        produto.parametro(QStringLiteral("Preco"), 5 + s.ate(90000) / 100.0);
        produto.parametro(QStringLiteral("Promocao"), sorte < 8 ? 3 + s.ate(50000) / 100.0 : 0.0);
        produto.parametro(QStringLiteral("Estoque"), Estoques[s.ate(int(std::size(Estoques)))]);
        produto.parametro(QStringLiteral("D1"), double(s.ate(4) * 5));
        produto.parametro(QStringLiteral("D2"), double(s.ate(3) * 2.5));
        produto.parametro(QStringLiteral("M1"), 10.0 + s.ate(3) * 5);
        produto.parametro(QStringLiteral("M2"), 5.0);
        // Similar codes from S1 to S(produtos/3+1), so about three products share each one: 50,000
        // products give S1 to S16667.
        produto.parametro(QStringLiteral("Similar"), QStringLiteral("S%1").arg(1 + s.ate(produtos / 3 + 1)));
        produto.parametro(QStringLiteral("Original"), QStringLiteral("%1-%2").arg(s.ate(90000) + 10000).arg(s.ate(900) + 100));
        produto.parametro(QStringLiteral("Imagem"), cod + QStringLiteral(".jpg"));
        produto.parametro(QStringLiteral("Status"), sorte < 5 ? QStringLiteral("L") : sorte < 10 ? QStringLiteral("F") : QStringLiteral("A"));
        // About one product in fifty is not released (N).
        produto.parametro(QStringLiteral("Liberado"), s.ate(50) == 0 ? QStringLiteral("N") : QStringLiteral("S"));
        // One product in three gets a catalogue page from 1 to 400; the rest get page "0".
        produto.parametro(QStringLiteral("Pagina"), s.ate(3) == 0 ? QString::number(1 + s.ate(400)) : QStringLiteral("0"));
        produto.parametro(QStringLiteral("CodFor"), QStringLiteral("F%1").arg(s.ate(900000) + 100000));
        produto.parametro(QStringLiteral("RazaoFor"), Fornecedores.at(fornecedor));
        produto.parametro(QStringLiteral("Grupo"), 1 + s.ate(int(Grupos.size())));
        // Only GOL products name a carmaker.
        produto.parametro(QStringLiteral("Montadora"), veiculo == QLatin1String("GOL") ? QStringLiteral("VOLKSWAGEN") : QString());
        produto.parametro(QStringLiteral("Cadastro"), base.addDays(-s.ate(730)));
        produto.parametro(QStringLiteral("Estcon"), s.ate(20) == 0 ? QStringLiteral("S") : QStringLiteral("N"));
        // One product in ten carries a note, and only those products draw which note; the rest get
        // an empty QVariant.
        produto.parametro(QStringLiteral("Info"), s.ate(10) == 0 ? QVariant(Notas.at(s.ate(int(Notas.size())))) : QVariant());
        produto.executa(t);

        codigoFor.parametro(QStringLiteral("Cod"), cod);
        // One more supplier code per product, prefixed X, separate from the F code on the product
        // row.
        codigoFor.parametro(QStringLiteral("CodFor"), QStringLiteral("X%1").arg(s.ate(900000) + 100000));
        codigoFor.executa(t);
    }
    // Single commit point for the groups and all the products.
    guarda.confirma();
}
