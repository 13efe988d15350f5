// The PDF of a 500-line order and the price list of a large catalogue, with times and memory.
// Usage: corvanta_bench_relatorios [products=50000]
#include "data/Globais.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"
#include "reports/QrpListaPreco01_f.h"
#include "reports/QrpPedVenda01_f.h"
#include "reports/Relatorio.h"
#include "reports/SaidaRelatorio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Peak resident size of this process. On Linux, getrusage reports ru_maxrss in kilobytes. The
// struct is zeroed first, so a failed call gives 0.
long PicoMemoriaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Current resident size from the VmRSS line of /proc/self/status. For "VmRSS:   12345 kB", the
// text after the 6-character tag is trimmed and split on spaces, giving 12345. Returns 0 if the
// file cannot be read or has no such line.
long MemoriaAtualKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// Inserts in one transaction the products, then order 1 with 500 lines for products 1..500, each
// with quantity 3 at 12.34. The order document needs at least 500 products for every line to have
// one.
void Preenche(fb::Conexao& banco, int produtos)
{
    fb::Transacao t(banco);
    t.inicia();
    fb::Comando p(banco, QStringLiteral(
        "INSERT INTO PRODUTOS (PRODUTO, COD_PRODUTO, DESCRICAO, PRECO, PROMOCAO, DESCONTO01, DESCONTO02, STATUS, LIBERADO,"
        " PAGINA_CATALOGO, PESO) VALUES (:P, :C, :D, :PRECO, :PROMO, 10, 5, :S, 'S', :PAG, 0.35)"));
    for (int i = 1; i <= produtos; ++i) {
        p.parametro(QStringLiteral("P"), i);
        p.parametro(QStringLiteral("C"), QStringLiteral("CV%1").arg(i, 6, 10, QLatin1Char('0')));
        p.parametro(QStringLiteral("D"), QStringLiteral("PECA DE REPOSICAO %1").arg(i));
        // Prices cycle every 997 products: i = 996 gives 5 + 996 × 1.37 = 1369.52, and i = 997
        // returns to 5.00.
        p.parametro(QStringLiteral("PRECO"), 5.0 + (i % 997) * 1.37);
        // Every 13th product has a promotional price of 4.99.
        p.parametro(QStringLiteral("PROMO"), i % 13 == 0 ? 4.99 : 0.0);
        // Every 50th product has status "F"; all the others have "A".
        p.parametro(QStringLiteral("S"), i % 50 == 0 ? QStringLiteral("F") : QStringLiteral("A"));
        // Integer division puts 40 products per catalogue page: i = 1..39 is page 1, 40..79 is
        // page 2, and page 1 holds only 39.
        p.parametro(QStringLiteral("PAG"), QString::number(i / 40 + 1));
        p.executa(t);
    }
    fb::Comando pedido(banco, QStringLiteral("INSERT INTO PEDIDOS (PEDIDO, COD_PEDIDO, STATUS, CLIENTE, CN, COTACAO, COMPLEMENTO)"
                                             " VALUES (1, '000001', 'Digitado', 0, 'F', 'F', 'F')"));
    pedido.executa(t);
    fb::Comando linha(banco, QStringLiteral("INSERT INTO PEDIDOS_ITENS (PEDIDO, PRODUTO, QTDE, PRECO_LIQUIDO, IPI) VALUES (1, :P, 3, 12.34, 5)"));
    for (int i = 1; i <= 500; ++i) {
        linha.parametro(QStringLiteral("P"), i);
        linha.executa(t);
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the QGuiApplication is created, so the platform plugin is chosen without needing
    // a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int produtos = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50000;

    QTemporaryDir pasta;
    const QString arquivoBanco = pasta.filePath(QStringLiteral("CorvantaCli"));
    QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), arquivoBanco);
    // Makes the copied database readable and writable by the owner, whatever the template file's
    // mode.
    QFile::setPermissions(arquivoBanco, QFile::ReadOwner | QFile::WriteOwner);
    fb::Conexao banco({arquivoBanco});
    // The trailing slash is added because the value is a folder path.
    Globais::atual().CaminhoSistema = pasta.path() + QLatin1Char('/');
    Preenche(banco, produtos);

    // The order timing covers building the document, opening it and writing the PDF.
    QElapsedTimer relogio;
    relogio.start();
    TQrpPedVenda01 documento(banco);
    documento.CodigoID = 1;
    documento.abre();
    documento.qrNomeRel = QStringLiteral("Pedido Venda No. 000001");
    const QString pdfPedido = pasta.filePath(QStringLiteral("pedido.pdf"));
    relatorio::ExportaPdf(documento.definicao(), pdfPedido, {});
    std::printf("order of 500 lines: %lld ms, %d pages, %lld KB\n", relogio.elapsed(),
                relatorio::ContaPaginas(documento.definicao()), QFile(pdfPedido).size() / 1024);

    // The three parts are the select list, a filter keeping released products that have a code,
    // and ordering by description.
    ConsultaMontada consulta;
    consulta.linhas = {QStringLiteral("SELECT p.COD_PRODUTO, p.PRECO, p.PROMOCAO, p.DESCONTO01, p.DESCONTO02, p.DESCONTO03,"
                                      " p.DESCONTO04, p.DESCONTO05, p.PAGINA_CATALOGO, p.STATUS FROM PRODUTOS p"),
                       QStringLiteral(" WHERE (p.COD_PRODUTO IS NOT NULL) AND (p.LIBERADO = 'S')"),
                       QStringLiteral("ORDER BY p.DESCRICAO")};
    relogio.restart();
    TQrpListaPreco01 lista(banco);
    lista.abre(consulta);
    // The load time covers only building the list and running its query, before any drawing.
    const qint64 carga = relogio.elapsed();
    // Sampled after the list is loaded and before the PDF is drawn. Comparing it with the peak
    // below shows roughly how much drawing adds.
    const long antes = MemoriaAtualKb();
    relogio.restart();
    const QString pdfLista = pasta.filePath(QStringLiteral("lista.pdf"));
    relatorio::ExportaPdf(lista.definicao(), pdfLista, {});
    const qint64 desenho = relogio.elapsed();
    std::printf("price list of %d products: load %lld ms, PDF %lld ms, total %lld ms, %d pages, %lld KB\n",
                lista.quantidade(), carga, desenho, carga + desenho, relatorio::ContaPaginas(lista.definicao()),
                QFile(pdfLista).size() / 1024);
    // The peak covers the whole run, including the order PDF and the data generation.
    std::printf("memory: resident before the PDF %ld KB, peak %ld KB\n", antes, PicoMemoriaKb());
    return 0;
}
