/*
 * Fills an empty distributor database with demo data: groups, brands and their discount lines,
 * carriers, payment terms, representatives and shops, products with their suppliers, bills and
 * orders. Gerador does all of it inside one transaction. Every random choice comes from one
 * generator seeded from ParametrosDemo, so a given seed gives the same sequence of draws. The
 * steps run in a fixed order inside gera, and each step consumes draws in turn. PreparaDemoPedidos
 * and AcrescentaMovimentoDemo then layer the order and movement data on the same transaction.
 */
#include "sync/demo/GeradorDemo.h"
#include "sync/demo/DemoPedidos.h"

#include "data/Criptografa.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"
#include "sync/demo/CatalogoDemo.h"
#include "sync/demo/MovimentoDemo.h"

#include <algorithm>
#include <QRandomGenerator>

#include <cmath>
#include <span>

namespace {

using namespace catalogoDemo;

// Rounds to whole cents: 57.126 becomes 5712.6, rounds to 5713 and returns as 57.13.
double centavos(double valor)
{
    return std::round(valor * 100.0) / 100.0;
}

class Gerador
{
public:
    // The seed fixes the whole sequence of draws; the transaction is opened on the same connection
    // the commands use.
    Gerador(fb::Conexao& servidor, const ParametrosDemo& p)
        : c_(servidor), p_(p), sorte_(p.semente), transacao_(servidor)
    {
        // This key encrypts the shops' passwords before they are stored.
        cripto_.SetKey(p.chaveCriptografia);
    }

    void gera()
    {
        // The guard is confirmed only after every step below has returned without throwing.
        fb::TransacaoGuarda guarda(transacao_);
        // The step order is part of the output. Each step takes its draws from sorte_ after the
        // previous one, so moving a step changes everything generated after it for the same seed.
        grupos();
        marcasELinhas();
        transportadoras();
        condicoes();
        representantesEClientes();
        produtos();
        // Runs after produtos and representantesEClientes because it updates the CADPRO and CADCLI
        // rows they wrote.
        PreparaDemoPedidos(c_, transacao_, ClienteDemo);
        titulos();
        pedidos();
        AcrescentaMovimentoDemo(c_, transacao_, p_);
        guarda.confirma();
    }

private:
    // ---- chance ----
    int entre(int minimo, int maximo) { return int(sorte_.bounded(minimo, maximo + 1)); }
    // fracao lies in [0, 1), so chance(p) holds with probability p. entre includes both ends,
    // which is why it passes maximo + 1 to bounded.
    double fracao() { return sorte_.generateDouble(); }
    bool chance(double p) { return fracao() < p; }
    // Returns a uniformly drawn element; the list must not be empty.
    template <typename T>
    const T& um(std::span<const T> lista) { return lista[size_t(sorte_.bounded(int(lista.size())))]; }

    // Draws the digits one by one, so leading zeros stay: digitos(5) can give 04719.
    QString digitos(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + entre(0, 9));
        return s;
    }

    // ---- writing ----
    void executa(const QString& sql, std::initializer_list<std::pair<const char*, QVariant>> valores)
    {
        // Builds a fresh command on each call, for statements run once; the loops below prepare
        // one command and only rebind its parameters per row.
        fb::Comando q(c_, sql);
        for (const auto& [nome, valor] : valores)
            q.parametro(QLatin1String(nome), valor);
        q.executa(transacao_);
    }

    void grupos()
    {
        fb::Comando q(c_, QStringLiteral("INSERT INTO CADGRU (GRU_CODGRU, GRU_DESGRU) VALUES (:Codigo, :Descricao)"));
        for (const Grupo& g : catalogoDemo::grupos()) {
            q.parametro(QStringLiteral("Codigo"), g.codigo);
            q.parametro(QStringLiteral("Descricao"), QString::fromUtf8(g.descricao));
            q.executa(transacao_);
        }
    }

    void marcasELinhas()
    {
        fb::Comando marca(c_, QStringLiteral("INSERT INTO CADFOR (FR_CODFOR, FR_FANTASIA, FR_MOSTRASISCLI, FR_ESTCONSISCLI) "
                                             "VALUES (:Codigo, :Nome, :Mostra, :EstCon)"));
        for (const Marca& m : catalogoDemo::marcas()) {
            marca.parametro(QStringLiteral("Codigo"), m.codigo);
            marca.parametro(QStringLiteral("Nome"), QString::fromUtf8(m.nome));
            marca.parametro(QStringLiteral("Mostra"), QString::fromLatin1(m.mostraNoCliente));
            marca.parametro(QStringLiteral("EstCon"), QString::fromLatin1(m.estoqueConsultado));
            marca.executa(transacao_);
        }
        // Each line has five standard and five maximum discounts, bound as P1-P5 and M1-M5 from
        // the two arrays.
        fb::Comando linha(c_, QStringLiteral(
            "INSERT INTO CADLINFOR (LI_CODLIN, LI_DESCPD01, LI_DESCPD02, LI_DESCPD03, LI_DESCPD04, LI_DESCPD05, "
            "LI_DESCMX01, LI_DESCMX02, LI_DESCMX03, LI_DESCMX04, LI_DESCMX05, LI_DESCAV) "
            "VALUES (:Codigo, :P1, :P2, :P3, :P4, :P5, :M1, :M2, :M3, :M4, :M5, :Avista)"));
        for (const Linha& l : catalogoDemo::linhas()) {
            linha.parametro(QStringLiteral("Codigo"), QString::fromLatin1(l.codigo));
            for (int n = 0; n < 5; ++n) {
                linha.parametro(QStringLiteral("P%1").arg(n + 1), l.padrao[n]);
                linha.parametro(QStringLiteral("M%1").arg(n + 1), l.maximo[n]);
            }
            linha.parametro(QStringLiteral("Avista"), QString::fromLatin1(l.descontoAvista));
            linha.executa(transacao_);
        }
    }

    void transportadoras()
    {
        fb::Comando q(c_, QStringLiteral(
            "INSERT INTO CADTRAN (TRANSPORTADORA, TR_CODTRAN, TR_NOMTRAN, TR_FANTASIA, TR_BAITRAN, TR_CIDTRAN, "
            "TR_ESTTRAN, TR_FONE1) VALUES (:Chave, :Codigo, :Razao, :Fantasia, :Bairro, :Cidade, :Uf, :Fone)"));
        for (const Transportadora& t : catalogoDemo::transportadoras()) {
            // The row without a code gets a null key but still a code text, 99.
            q.parametro(QStringLiteral("Chave"), t.codigo ? QVariant(QString::fromLatin1(t.codigo).toInt()) : QVariant());
            q.parametro(QStringLiteral("Codigo"), QString::fromLatin1(t.codigo ? t.codigo : "99"));
            q.parametro(QStringLiteral("Razao"), QString::fromUtf8(t.razao));
            q.parametro(QStringLiteral("Fantasia"), QString::fromUtf8(t.fantasia));
            q.parametro(QStringLiteral("Bairro"), QString::fromUtf8(t.bairro));
            q.parametro(QStringLiteral("Cidade"), QString::fromUtf8(t.cidade));
            q.parametro(QStringLiteral("Uf"), QString::fromLatin1(t.uf));
            q.parametro(QStringLiteral("Fone"), QString::fromLatin1(t.fone));
            q.executa(transacao_);
        }
    }

    void condicoes()
    {
        // One cash payment ("AV") and two early-payment terms.
        const struct { const char* id; const char* descricao; double desconto; const char* prazo; } avista[] = {
            {"1", "À vista - 5% de desconto", 5, "AV"},
            {"2", "Antecipado 7 dias - 3% de desconto", 3, "7"},
            {"3", "Antecipado 14 dias - 2% de desconto", 2, "14"},
        };
        for (const auto& a : avista)
            executa(QStringLiteral("INSERT INTO DESCAV (DE_ID, DE_DESCRICAO, DE_DESCONTO, DE_PRAZO) VALUES (:Id, :Descricao, :Desconto, :Prazo)"),
                    {{"Id", QString::fromLatin1(a.id)}, {"Descricao", QString::fromUtf8(a.descricao)},
                     {"Desconto", a.desconto}, {"Prazo", QString::fromLatin1(a.prazo)}});
        // Longer terms for larger orders.
        const struct { int id; const char* prazo; double de, ate; } prazos[] = {
            {1, "28", 0, 299.99}, {2, "28/42", 300, 799.99}, {3, "28/42/56", 800, 1999.99},
            {4, "30/60/90", 2000, 4999.99}, {5, "30/60/90/120", 5000, 999999.99},
        };
        // The value bands meet at the cent: 299.99 ends the first band and 300 starts the second,
        // so every total up to 999999.99 falls in exactly one band.
        for (const auto& z : prazos)
            executa(QStringLiteral("INSERT INTO PRAZOS (PZ_ID, PZ_PRAZO, PZ_VLRINICIAL, PZ_VLRFINAL) VALUES (:Id, :Prazo, :De, :Ate)"),
                    {{"Id", z.id}, {"Prazo", QString::fromLatin1(z.prazo)}, {"De", z.de}, {"Ate", z.ate}});
        // There are two operations; each order later takes operation 1 with an 85% chance.
        executa(QStringLiteral("INSERT INTO CADOP (OP_CODIGO, OP_CONSTFAT) VALUES (1, 'S')"), {});
        executa(QStringLiteral("INSERT INTO CADOP (OP_CODIGO, OP_CONSTFAT) VALUES (2, 'N')"), {});
    }

    void representantesEClientes()
    {
        for (const Representante& r : catalogoDemo::representantes())
            executa(QStringLiteral("INSERT INTO CADVEN (REPRESENTANTE, VD_CODVEN, VD_NOMVEN, VD_EMAIL) VALUES (:R, :C, :N, :E)"),
                    {{"R", r.codigo}, {"C", r.codigoVenda}, {"N", QString::fromUtf8(r.nome)}, {"E", QString::fromLatin1(r.email)}});

        // Server order counters start at 0 and APAGA_INF_NOTEBOOK at F for every shop. CLIENTE is
        // the shop number plus 50000, so shop 12 gets 50012.
        const QString insercao = QStringLiteral(
            "INSERT INTO CADCLI (CL_SEQCLI, CL_RAZAO, USUARIO_ACESSO, SENHA, CL_MSG_VENDAS, REPRESENTANTE, CL_CODFAT, "
            "CL_DESC_MAX, CL_TRANS, CL_MODFRETE, CL_DESCONTO01, CL_DESCONTO02, CL_DESCONTO03, CL_DESCONTO04, "
            "CL_DESCONTO05, CL_DESCONTO06, CL_DESCONTO07, PEDIDO_SRV, PEDIDO_ITEM_SRV, APAGA_INF_NOTEBOOK, CLIENTE) "
            "VALUES (:Cliente, :Razao, :Usuario, :Senha, :Mensagem, :Representante, :CodFat, :DescMax, :Trans, "
            ":ModFrete, :D1, :D2, :D3, :D4, :D5, :D6, :D7, 0, 0, 'F', :Historico)");
        fb::Comando q(c_, insercao);
        auto grava = [&](int cliente, const QString& razao, const QString& usuario, const QString& senha,
                         const QString& mensagem, int representante, const QString& codFat, int transportadora,
                         const double (&descontos)[7]) {
            q.parametro(QStringLiteral("Cliente"), cliente);
            q.parametro(QStringLiteral("Razao"), razao);
            q.parametro(QStringLiteral("Usuario"), usuario);
            // The password is stored as the hex of its encrypted form, never as typed.
            q.parametro(QStringLiteral("Senha"), cripto_.TextToCriptoHex(senha));
            q.parametro(QStringLiteral("Mensagem"), mensagem);
            q.parametro(QStringLiteral("Representante"), representante);
            q.parametro(QStringLiteral("CodFat"), codFat);
            q.parametro(QStringLiteral("DescMax"), QStringLiteral("N"));
            q.parametro(QStringLiteral("Trans"), transportadora);
            // Carrier 7 gets freight mode 2, and every other carrier gets 1.
            q.parametro(QStringLiteral("ModFrete"), transportadora == 7 ? 2 : 1);
            for (int n = 0; n < 7; ++n)
                q.parametro(QStringLiteral("D%1").arg(n + 1), descontos[n]);
            q.parametro(QStringLiteral("Historico"), cliente + 50000);
            q.executa(transacao_);
        };
        const double descontosDemo[7] = {5, 3, 0, 0, 0, 0, 0};
        // The demo shop has representative 1, carrier 1, billing code 07030 and fixed discounts of
        // 5 and 3; PreparaDemoPedidos later replaces its billing code.
        grava(ClienteDemo, QStringLiteral("Auto Peças Demonstração Ltda"), UsuarioDemo, SenhaDemo,
              QStringLiteral("Bem-vindo à Castova! Pedidos acima de R$ 800,00 seguem com frete CIF."), 1,
              QStringLiteral("07030"), 1, descontosDemo);
        const auto lojas = catalogoDemo::lojas();
        // The other shops take the numbers right after the demo shop, with users LOJA01, LOJA02
        // and so on, and five-digit passwords.
        for (int i = 0; i < p_.outrosClientes; ++i) {
            // One draw per statement: the order of the draws must not depend on the compiler.
            const double descontos[7] = {double(entre(0, 8)), double(entre(0, 4)), 0, 0, 0, 0, 0};
            const QString senha = digitos(5);
            const int representante = entre(1, 3);
            // One draw of 0 or 1 chooses between the two billing codes.
            const QString codFat = entre(0, 1) ? QStringLiteral("10000") : QStringLiteral("05050");
            const int transportadora = entre(1, 7);
            grava(ClienteDemo + 1 + i, QString::fromUtf8(lojas[size_t(i) % lojas.size()]),
                  QStringLiteral("LOJA%1").arg(i + 1, 2, 10, QLatin1Char('0')), senha, QString(), representante,
                  codFat, transportadora, descontos);
        }
        // The demo shop's own discounts on two lines (applied under another company's rule only).
        executa(QStringLiteral("INSERT INTO CADCLI_LINHAS (LC_CODCLI, LC_CODLIN, LC_DESCONTO01, LC_DESCONTO02) VALUES (:C, 110, 8, 4)"),
                {{"C", ClienteDemo}});
        executa(QStringLiteral("INSERT INTO CADCLI_LINHAS (LC_CODCLI, LC_CODLIN, LC_DESCONTO01, LC_DESCONTO02) VALUES (:C, 410, 10, 5)"),
                {{"C", ClienteDemo}});
    }

    // Writes p_.produtos products keyed 1 to n, each with one to four supplier rows.
    void produtos()
    {
        fb::Comando produto(c_, QStringLiteral(
            "INSERT INTO CADPRO (PRODUTO, PR_CODPRO, PR_DESCRI, PR_DESCRI2, PR_UNIPRO, PR_EMBALAGEM, PR_PRECO, PR_PRECO3, "
            "PR_QTDPRO1, PR_QTDPRO2, PR_QTDPRO3, PR_MES01, PR_MES02, PR_MES03, PR_MES04, PR_MES05, PR_MES06, PR_MES07, "
            "PR_MES08, PR_MES09, PR_MES10, PR_MES11, PR_MES12, PR_SIMILAR, PR_ORIGINAL, PR_NOME_IMAGEM, PR_STATUS, "
            "PR_LIBERADO, PR_APLICACAO, PR_PAGCAT, PR_GRUPO, PR_PESO, PR_SAIRLISTA, PR_CODLINFOR, PR_INFOCOMPLEMENTAR, "
            "PR_DESCONTO01, PR_DESCONTO02, PR_DESCONTO03, PR_DESCONTO04, PR_DESCONTO05, CADASTRO, ALTERACAO) "
            "VALUES (:Produto, :Codigo, :Descricao, :Descricao2, :Unidade, :Embalagem, :Preco, :Promocao, :Q1, :Q2, :Q3, "
            ":M01, :M02, :M03, :M04, :M05, :M06, :M07, :M08, :M09, :M10, :M11, :M12, :Similar, :Original, :Imagem, "
            ":Status, :Liberado, :Aplicacao, :Pagina, :Grupo, :Peso, :SairLista, :Linha, :Info, 0, 0, 0, 0, 0, "
            ":Cadastro, :Alteracao)"));
        fb::Comando fornecedor(c_, QStringLiteral(
            "INSERT INTO PROFOR (FR_CODPRO, FR_CODFOR, FR_FORCOD, FR_PREF) VALUES (:Codigo, :Marca, :CodigoMarca, :Pref)"));
        const auto familias = catalogoDemo::familias();
        const auto marcas = catalogoDemo::marcas();
        const auto veiculos = catalogoDemo::veiculos();
        static const char* const informacoes[] = {
            "Garantia de 12 meses contra defeitos de fabricação.",
            "Confira a aplicação pelo chassi antes de pedir.",
            "Vendido somente em embalagem fechada.",
            "Substitui a referência anterior da linha.",
        };

        for (int i = 1; i <= p_.produtos; ++i) {
            // The family is drawn uniformly from the whole table.
            const Familia& f = familias[size_t(sorte_.bounded(int(familias.size())))];
            int variantes = 0;
            // Counts the words up to the nullptr end marker.
            while (f.variantes[variantes])
                ++variantes;
            const QString variante = QString::fromLatin1(f.variantes[entre(0, variantes - 1)]);
            QStringList aplicacoes;
            // Makes one to three vehicle draws. Repeats are dropped, so the list may be shorter,
            // but it is never empty because the first draw is always kept.
            for (int v = entre(1, 3); v > 0; --v) {
                const QString veiculo = QString::fromLatin1(um(veiculos));
                if (!aplicacoes.contains(veiculo))
                    aplicacoes << veiculo;
            }
            // The vehicle without its years goes into the short description.
            const QString veiculoCurto = aplicacoes.first().section(QLatin1Char(' '), 0, -2);
            // Each brand's code equals its position in the brand table plus one.
            const Marca& marca = marcas[size_t(f.marca - 1)];
            // The code joins the prefix and 10000 + i: prefix FO with product 7 gives FO-10007,
            // which is unique per product.
            const QString codigo = QStringLiteral("%1-%2").arg(QLatin1String(f.prefixo)).arg(10000 + i);

            const bool lancamento = chance(0.05);
            // Out of line is drawn only for products that are not launches, so it applies to about
            // 3% of the remaining 95%.
            const bool foraDeLinha = !lancamento && chance(0.03);
            const double preco = centavos(f.precoMinimo + fracao() * (f.precoMaximo - f.precoMinimo));
            // Cubing a fraction skews popularity toward zero: a draw of 0.5 gives 0.125 × 90 =
            // 11.25, and the top is just under 90.
            const double popularidade = std::pow(fracao(), 3) * 90.0;
            // Launches were registered within the last 90 days, and all others 91 to 3650 days
            // before the reference date.
            const QDate cadastro = p_.referencia.addDays(lancamento ? -entre(0, 90) : -entre(91, 3650));

            // About 0.3% of products get a null key.
            produto.parametro(QStringLiteral("Produto"), chance(0.003) ? QVariant() : QVariant(i));
            produto.parametro(QStringLiteral("Codigo"), codigo);
            // Family, variant and short vehicle are joined; simplified() collapses the double
            // space left by an empty variant, and the result is cut to 50 characters.
            produto.parametro(QStringLiteral("Descricao"),
                              QStringLiteral("%1 %2 %3").arg(QString::fromLatin1(f.descricao), variante, veiculoCurto)
                                  .simplified().left(50));
            produto.parametro(QStringLiteral("Descricao2"),
                              (QString::fromUtf8(f.detalhe) + QStringLiteral(" - ") + QString::fromUtf8(marca.nome)).left(100));
            produto.parametro(QStringLiteral("Unidade"), QString::fromLatin1(f.unidade));
            produto.parametro(QStringLiteral("Embalagem"), double(f.embalagem));
            produto.parametro(QStringLiteral("Preco"), preco);
            // About 8% of products get a promotional price of 82% to 93% of the normal price; the
            // others get 0.
            produto.parametro(QStringLiteral("Promocao"), chance(0.08) ? centavos(preco * (0.82 + fracao() * 0.11)) : 0.0);
            // About 15% of products have no stock. The rest get pow(fraction, 2) × 400, rounded,
            // so small stocks are more common, up to 400.
            produto.parametro(QStringLiteral("Q1"), chance(0.15) ? 0.0 : std::round(std::pow(fracao(), 2) * 400.0));
            produto.parametro(QStringLiteral("Q2"), double(entre(0, 50)));
            produto.parametro(QStringLiteral("Q3"), double(entre(0, 20)));
            // Sets twelve monthly sales, M01 to M12, each 60% to 140% of the product's popularity.
            for (int m = 1; m <= 12; ++m)
                produto.parametro(QStringLiteral("M%1").arg(m, 2, 10, QLatin1Char('0')),
                                  int(std::round(popularidade * (0.6 + 0.8 * fracao()))));
            // Parts of one kind for the same vehicle stand in for each other.
            produto.parametro(QStringLiteral("Similar"), QStringLiteral("%1-%2").arg(QLatin1String(f.prefixo))
                                                             .arg(qHash(veiculoCurto) % 1000, 3, 10, QLatin1Char('0')));
            produto.parametro(QStringLiteral("Original"), QStringLiteral("%1-%2").arg(entre(10000, 99999)).arg(entre(100, 999)));
            // The image file is the code without its hyphen plus .JPG: FO-10007 gives FO10007.JPG.
            produto.parametro(QStringLiteral("Imagem"), QString(codigo).remove(QLatin1Char('-')) + QStringLiteral(".JPG"));
            // The status is L for launches, F for out of line, and empty otherwise.
            produto.parametro(QStringLiteral("Status"),
                              lancamento ? QStringLiteral("L") : foraDeLinha ? QStringLiteral("F") : QString());
            produto.parametro(QStringLiteral("Liberado"), chance(0.04) ? QStringLiteral("N") : QStringLiteral("S"));
            produto.parametro(QStringLiteral("Aplicacao"), aplicacoes.join(QStringLiteral(" / ")).left(100));
            // The page comes from the group: group 4 gives a page from 161 to 200.
            produto.parametro(QStringLiteral("Pagina"), QString::number(f.grupo * 40 + entre(1, 40)));
            // A few groups typed by hand on the distributor's side are not numbers.
            produto.parametro(QStringLiteral("Grupo"), chance(0.002) ? QStringLiteral("S/G") : QString::number(f.grupo));
            // The weight is within 20% either way of the family's weight, rounded to grams.
            produto.parametro(QStringLiteral("Peso"), std::round(f.pesoKg * (0.8 + 0.4 * fracao()) * 1000.0) / 1000.0);
            produto.parametro(QStringLiteral("SairLista"), chance(0.9) ? QStringLiteral("S") : QStringLiteral("N"));
            // linhaDa also takes a draw, so its place in this sequence matters.
            produto.parametro(QStringLiteral("Linha"), QString::fromLatin1(linhaDa(marca.codigo)));
            produto.parametro(QStringLiteral("Info"),
                              chance(0.15) ? QVariant(QString::fromUtf8(um(std::span<const char* const>(informacoes))))
                                           : QVariant());
            produto.parametro(QStringLiteral("Cadastro"), cadastro);
            // The change date is drawn from the registration date up to the reference day.
            const QDate alteracao = cadastro.addDays(entre(0, int(cadastro.daysTo(p_.referencia))));
            const int hora = entre(7, 18);
            const int minuto = entre(0, 59);
            // Never later than the reference day's start: a change stamped in the afternoon of
            // the day the demo is made would show the shop an update time still to come.
            produto.parametro(QStringLiteral("Alteracao"),
                              std::min(QDateTime(alteracao, QTime(hora, minuto)), QDateTime(p_.referencia, QTime(0, 0))));
            produto.executa(transacao_);

            // The brand's own code first (the preferred supplier), then other makers of the same part.
            QList<int> fornecedores{marca.codigo};
            // Adds up to three other brands; a repeat, or the product's own brand, is skipped.
            for (int extra = entre(0, 3); extra > 0; --extra) {
                const int outra = entre(1, int(marcas.size()));
                if (!fornecedores.contains(outra))
                    fornecedores << outra;
            }
            for (const int codigoMarca : fornecedores) {
                const Marca& m = marcas[size_t(codigoMarca - 1)];
                const bool preferido = codigoMarca == marca.codigo;
                fornecedor.parametro(QStringLiteral("Codigo"), codigo);
                fornecedor.parametro(QStringLiteral("Marca"), codigoMarca);
                // chance is drawn only for rows that are not preferred, and gives them an empty
                // code 10% of the time. Otherwise the code is the supplier brand's prefix plus six
                // digits, such as NF048213.
                fornecedor.parametro(QStringLiteral("CodigoMarca"),
                                     !preferido && chance(0.1) ? QVariant(QString())
                                                               : QVariant(QLatin1String(m.prefixoCodigo) + digitos(6)));
                fornecedor.parametro(QStringLiteral("Pref"), preferido ? QStringLiteral("S") : QStringLiteral("N"));
                fornecedor.executa(transacao_);
            }
        }
    }

    // Picks one of the brand's discount lines at random; at() needs at least one line, and every
    // brand in the catalogue has one.
    const char* linhaDa(int marca)
    {
        QList<const Linha*> daMarca;
        for (const Linha& l : catalogoDemo::linhas()) {
            if (l.marca == marca)
                daMarca << &l;
        }
        return daMarca.at(entre(0, int(daMarca.size()) - 1))->codigo;
    }

    // Open and paid bills of the demo shop and of some others.
    void titulos()
    {
        fb::Comando q(c_, QStringLiteral(
            "INSERT INTO CADDOC (CR_NUMDOC, CR_DESDOB, CR_CODCLI, CR_DATEMI, CR_DATVEN, CR_VLRDOC, CR_DATPG1, CR_TIPO) "
            "VALUES (:Numero, :Parcela, :Cliente, :Emissao, :Vencimento, :Valor, :Pagamento, 'R')"));
        // The number is incremented before each bill, so the first bill is NF410001; all
        // installments of a bill share its number.
        int documento = 410000;
        // Runs from the demo shop through every other shop.
        for (int cliente = ClienteDemo; cliente <= ClienteDemo + p_.outrosClientes; ++cliente) {
            // The demo shop always gets 10 bills, and each other shop 0 to 4.
            const int notas = cliente == ClienteDemo ? 10 : entre(0, 4);
            for (int n = 0; n < notas; ++n) {
                const QDate emissao = p_.referencia.addDays(-entre(5, 150));
                const int parcelas = entre(1, 3);
                const double total = centavos(200.0 + fracao() * 4800.0);
                ++documento;
                for (int parcela = 1; parcela <= parcelas; ++parcela) {
                    // Installments fall due every 28 days after the issue date.
                    const QDate vencimento = emissao.addDays(28 * parcela);
                    // Most bills due long ago are paid; some stay open and overdue.
                    const bool pago = vencimento < p_.referencia.addDays(-10) && chance(0.7);
                    q.parametro(QStringLiteral("Numero"), QStringLiteral("NF%1").arg(documento));
                    q.parametro(QStringLiteral("Parcela"), QString::number(parcela));
                    q.parametro(QStringLiteral("Cliente"), cliente);
                    q.parametro(QStringLiteral("Emissao"), emissao);
                    q.parametro(QStringLiteral("Vencimento"), vencimento);
                    // Each installment is the total divided by the count, rounded to cents, so
                    // installments may not add up exactly: 100 in 3 gives 33.33 each, 99.99 in
                    // all.
                    q.parametro(QStringLiteral("Valor"), centavos(total / parcelas));
                    // Payment falls between 3 days before and 5 days after the due date.
                    q.parametro(QStringLiteral("Pagamento"), pago ? QVariant(vencimento.addDays(entre(-3, 5))) : QVariant());
                    q.executa(transacao_);
                }
            }
        }
    }

    // Orders of the demo shop in the last two months: mostly invoiced, a few cancelled,
    // remainders or quotations.
    void pedidos()
    {
        fb::Comando q(c_, QStringLiteral(
            "INSERT INTO CADPED (PD_NUMPED, PD_DESPED, PD_CODCLI, PD_DATPED, PD_FATURAM, PD_VLRTOT, PD_STATUS, PD_CODVEN, "
            "PD_NUMNF, PD_VLRNF, PD_CODOPE, PD_COTACAO) VALUES (:Numero, :Parte, :Cliente, :Data, :Faturamento, :Total, "
            ":Status, 101, :Nota, :ValorNota, :Operacao, :Cotacao)"));
        // Repeats set the odds: invoiced 4 in 6, and cancelled and SALDOS 1 in 6 each.
        static const char* const situacoes[] = {"FATURADO", "FATURADO", "FATURADO", "FATURADO", "CANCELADO", "SALDOS"};
        // Writes eighteen orders, numbered 52001 to 52018.
        for (int n = 1; n <= 18; ++n) {
            const QDate data = p_.referencia.addDays(-entre(0, 60));
            const QString status = QString::fromLatin1(um(std::span<const char* const>(situacoes)));
            const bool faturado = status == QLatin1String("FATURADO");
            const double total = centavos(150.0 + fracao() * 6000.0);
            q.parametro(QStringLiteral("Numero"), 52000 + n);
            q.parametro(QStringLiteral("Parte"), 1);
            q.parametro(QStringLiteral("Cliente"), ClienteDemo);
            q.parametro(QStringLiteral("Data"), data);
            // Invoiced orders get a billing date one day after the order, note number 88000 + n
            // and a note value equal to the total; all other orders get nulls.
            q.parametro(QStringLiteral("Faturamento"), faturado ? QVariant(data.addDays(1)) : QVariant());
            q.parametro(QStringLiteral("Total"), total);
            q.parametro(QStringLiteral("Status"), status);
            q.parametro(QStringLiteral("Nota"), faturado ? QVariant(88000 + n) : QVariant());
            q.parametro(QStringLiteral("ValorNota"), faturado ? QVariant(total) : QVariant());
            q.parametro(QStringLiteral("Operacao"), chance(0.85) ? 1 : 2);
            q.parametro(QStringLiteral("Cotacao"), chance(0.1) ? QStringLiteral("S") : QStringLiteral("N"));
            q.executa(transacao_);
        }
    }

    // p_ is a reference, so the parameters must outlive the Gerador; GeraDistribuidorDemo keeps
    // the Gerador within one statement.
    fb::Conexao& c_;
    const ParametrosDemo& p_;
    QRandomGenerator sorte_;
    fb::Transacao transacao_;
    TCriptografa cripto_;
};

} // namespace

void GeraDistribuidorDemo(fb::Conexao& servidor, const ParametrosDemo& parametros)
{
    // The Gerador is a temporary, so its transaction and random generator live only for this call.
    Gerador(servidor, parametros).gera();
}
