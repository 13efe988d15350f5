/*
 * Fills the local tables from the server inside the caller's two open transactions, one step at a
 * time. executa takes the step list of the variant and runs each step through executaPasso under
 * executaProtegido, so an exception from any step stops the steps after it. Most steps only fill a
 * CopiaTabela with the server query, an optional count, an optional local delete, the insert text,
 * guard messages and a binding factory, then hand it to copia. copia runs those phases in a fixed
 * order and reports each one to Progresso. The customer's discounts are read once and cached in
 * descontosCliente_, and the update variants set catalogoJaTinhaDescontos_ during the product step
 * so that the later customer step can skip its pass over the catalogue.
 */
#include "sync/DownloadDados.h"

#include "data/Progresso.h"
#include "data/fb/Comando.h"
#include "data/fb/Conexao.h"
#include "data/fb/Transacao.h"
#include "sync/DownloadInterrompido.h"
#include "sync/ExecucaoProtegida.h"
#include "sync/LeituraProduto.h"
#include "sync/TextosDownload.h"

using namespace TextosDownload;

namespace {

// Appended to the progress text when a phase completes, so "Verificando Grupos:" becomes
// "Verificando Grupos: OK".
const QString Ok = QStringLiteral(" OK");

// A part with a message runs guarded; one without lets its error end the run as it is.
void parte(const QString& mensagem, const std::function<void()>& corpo)
{
    if (mensagem.isEmpty())
        corpo();
    else
        passoGuardado(mensagem, corpo);
}

QString doisDigitos(int n)
{
    // Pads to two digits in base 10 with zeros, so 1 gives "01" and 7 gives "07", matching the
    // column names DESCONTO01 to DESCONTO07 and DESCONTO_MAX01 to DESCONTO_MAX07 built from it.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// Holds references to both connections, both transactions and the progress and message sinks, so
// all of them must outlive the object. The context is copied into contexto_, which lets titulos
// overwrite diasAtrasoTitulo. The company rules are resolved once here from the company name and
// kept in regras_.
DownloadDados::DownloadDados(fb::Conexao& local, fb::Transacao& transacaoLocal, fb::Conexao& servidor,
                             fb::Transacao& transacaoServidor, const ContextoDownload& contexto,
                             Progresso& progresso, Mensagens& mensagens)
    : local_(local)
    , transacaoLocal_(transacaoLocal)
    , servidor_(servidor)
    , transacaoServidor_(transacaoServidor)
    , contexto_(contexto)
    , regras_(RegrasEmpresa::de(contexto.empresaNome))
    , progresso_(progresso)
    , mensagens_(mensagens)
{
}

// The order matters across steps: Produtos runs before DescontosCliente in every variant, because
// in the update variants the product step sets catalogoJaTinhaDescontos_, which the customer step
// reads. For AtualizacaoPrecos the run is Produtos, DescontosEPrazos, DescontosCliente,
// DescontosLinha, and Produtos becomes produtosAlterados because the variant is an update.
QList<DownloadDados::Passo> DownloadDados::passos(VarianteDownload variante)
{
    switch (variante) {
    case VarianteDownload::Acesso:
        return {Passo::Grupos, Passo::Produtos, Passo::ProdutosFor, Passo::DescontosEPrazos,
                Passo::DescontosCliente, Passo::Transportadoras};
    case VarianteDownload::AtualizacaoCompleta:
        return {Passo::Titulos, Passo::HistoricoPedidos, Passo::Grupos, Passo::Produtos, Passo::ProdutosFor,
                Passo::DescontosEPrazos, Passo::DescontosCliente, Passo::DescontosLinha, Passo::VezTransportadoras};
    case VarianteDownload::AtualizacaoPrecos:
        return {Passo::Produtos, Passo::DescontosEPrazos, Passo::DescontosCliente, Passo::DescontosLinha};
    }
    // Reached only for a value outside the listed enumerators; the empty list makes executa run no
    // step at all.
    return {};
}

// Each name here is the tabela of a CopiaTabela or the argument of registraEscrita in some step
// below, so a step that starts writing a new table needs its name added to this list too.
QStringList DownloadDados::tabelasReescritas()
{
    return {QStringLiteral("GRUPOS"), QStringLiteral("PRODUTOS"), QStringLiteral("PRODUTOS_FOR"),
            QStringLiteral("DESCONTOS_AVISTA"), QStringLiteral("PRAZOS"), QStringLiteral("TRANSPORTADORAS"),
            QStringLiteral("DOCUMENTOS"), QStringLiteral("PEDIDOS_HISTORICO"), QStringLiteral("CLIENTES_LINHAS")};
}

bool DownloadDados::executa()
{
    // Steps report failure by throwing rather than by a return value. executaProtegido receives
    // both transactions and the message sink, and the header states that both transactions are
    // rolled back on failure, so a step that fails partway leaves no partial writes.
    return executaProtegido(transacaoLocal_, transacaoServidor_, mensagens_, [this] {
        for (const Passo passo : passos(contexto_.variante))
            executaPasso(passo);
    });
}

void DownloadDados::executaPasso(Passo passo)
{
    switch (passo) {
    case Passo::Grupos: grupos(); break;
    // At sign-in the product and supplier-code steps delete the whole table and copy it again. In
    // the update variants they upsert only the rows changed after the watermark.
    case Passo::Produtos: atualizacao() ? produtosAlterados() : produtos(); break;
    case Passo::ProdutosFor: atualizacao() ? produtosForAlterados() : produtosFor(); break;
    case Passo::DescontosEPrazos: descontosEPrazos(); break;
    case Passo::DescontosCliente: descontosCliente(); break;
    case Passo::Transportadoras: transportadoras(); break;
    case Passo::Titulos: titulos(); break;
    case Passo::HistoricoPedidos: historicoPedidos(); break;
    case Passo::DescontosLinha: descontosLinha(); break;
    case Passo::VezTransportadoras: vezTransportadoras(); break;
    }
}

// Without a marker set through registraEscritasEm this does nothing. The value -1 means the whole
// table may be rewritten. A value of zero or more bounds the number of rows the step writes.
void DownloadDados::registraEscrita(const QString& tabela, int linhasNoMaximo)
{
    if (marca_)
        marca_->registraTabela(tabela, linhasNoMaximo);
}

// Runs the phases of one CopiaTabela in this order: open the server query, run the optional count,
// register the table in the marker, run the optional local delete, then write each row of the
// query. The registration comes after the count, so a bounded step can pass the number of rows. It
// also comes before the delete and the writes, so the marker names the table before the table
// changes.
void DownloadDados::copia(const CopiaTabela& p)
{
    progresso_.texto(p.verificando);
    // The query is declared outside the guarded part because it stays open through the row loop
    // below and is closed only after it.
    fb::Comando consulta(servidor_);
    parte(p.falhaConsulta, [&] {
        consulta.defineSql(texto(p.consulta));
        // The same named parameters are bound on both the query and its count, so the two see the
        // same filter values, such as :Alteracao in the update steps.
        for (const auto& [nome, valor] : p.parametros)
            consulta.parametro(nome, valor);
        consulta.abre(transacaoServidor_);
    });
    if (p.okAposConsulta)
        progresso_.acrescenta(Ok);
    // Stays -1 when the step has no count, which then also means no progress maximum is set.
    int contados = -1;
    if (!p.contagem.isEmpty()) {
        parte(p.falhaContagem, [&] {
            fb::Comando contagem(servidor_, texto(p.contagem));
            for (const auto& [nome, valor] : p.parametros)
                contagem.parametro(nome, valor);
            contagem.abre(transacaoServidor_);
            contados = contagem.campo(0).inteiro();
            // The count becomes the progress maximum, and the row loop then reports each written
            // row as the position. For example, after 250 rows of a count of 1000 the bar stands
            // at 250.
            progresso_.maximo(contados);
        });
    }
    // When contagemLimitaEscrita is false, -1 is passed even if a count ran. This is the case in
    // transportadoras, where the count only sizes the progress bar.
    registraEscrita(p.tabela, p.contagemLimitaEscrita ? contados : -1);
    // Steps without exclusao write over the rows already there, which is how the upsert steps
    // avoid emptying the table first.
    if (!p.exclusao.isEmpty()) {
        parte(p.falhaExclusao, [&] {
            fb::Comando exclusao(local_, p.exclusao);
            exclusao.executa(transacaoLocal_);
        });
    }
    if (!p.atualizando.isEmpty())
        progresso_.texto(p.atualizando);
    parte(p.falhaLinhas, [&] {
        fb::Comando insercao(local_, texto(p.insercao));
        // preparaEscrita takes precedence: when it yields a callable, the prepared insert is never
        // executed. Otherwise preparaLigacao must be set, because liga is called on every row.
        // Each factory runs once per step with the opened query, so whatever it builds (readers,
        // statements) is prepared once and reused for every row.
        const EscreveLinha escreve = p.preparaEscrita ? p.preparaEscrita(consulta) : EscreveLinha();
        const LigaLinha liga = escreve ? LigaLinha() : p.preparaLigacao(consulta);
        int escritas = 0;
        // The bindings read the current row of the query, so each write must finish before proximo
        // moves the cursor on.
        for (; !consulta.fim(); consulta.proximo()) {
            if (escreve) {
                escreve();
            } else {
                liga(insercao);
                insercao.executa(transacaoLocal_);
            }
            progresso_.posicao(++escritas);
        }
    });
    // Closes the server cursor, marks the phase done and resets the bar to 0 for the next step.
    consulta.fecha();
    progresso_.acrescenta(Ok);
    progresso_.posicao(0);
}

// No count is set, so the progress bar gets no maximum for groups. Column 0 is bound twice, once
// read as an integer into GRUPO and once as text into COD_GRUPO.
void DownloadDados::grupos()
{
    CopiaTabela p;
    p.tabela = QStringLiteral("GRUPOS");
    p.verificando = QStringLiteral("Verificando Grupos:");
    p.atualizando = QStringLiteral("Atualizando Grupos:");
    p.consulta = QStringList{
        QStringLiteral("SELECT GRU_CODGRU, GRU_DESGRU"),
        QStringLiteral("  FROM CADGRU"),
    };
    p.exclusao = QStringLiteral("DELETE FROM GRUPOS");
    p.insercao = QStringList{
        QStringLiteral("INSERT INTO GRUPOS(GRUPO, COD_GRUPO, DESCRICAO)"),
        QStringLiteral("     VALUES(:GRUPO, :COD_GRUPO, :DESCRICAO)"),
    };
    p.falhaConsulta = QStringLiteral("Verificação dos Grupos não concluída");
    p.falhaExclusao = QStringLiteral("Apagar Grupos não concluída");
    p.falhaLinhas = QStringLiteral("Atualização dos Grupos não concluída");
    p.preparaLigacao = [](const fb::Comando& c) -> LigaLinha {
        // The binder captures the query by reference. This is valid because copia keeps the query
        // alive and open for the whole row loop that calls it.
        return [&c](fb::Comando& i) {
            i.parametro(QStringLiteral("GRUPO"), c.campo(0).inteiro());
            i.parametro(QStringLiteral("COD_GRUPO"), c.campo(0).texto());
            i.parametro(QStringLiteral("DESCRICAO"), c.campo(1).texto());
        };
    };
    copia(p);
}

QStringList DownloadDados::consultaProdutosAcesso(const QDateTime& dataServidor)
{
    // Exposes the TextosDownload builder of the same name as a static member of this class.
    return TextosDownload::consultaProdutosAcesso(dataServidor);
}

// Sign-in copy of the whole catalogue. The query text depends on the server time, and the count
// keeps only released products that have a number. falhaConsulta and falhaLinhas stay empty, so a
// failure while querying or writing goes straight up unguarded; only the delete carries a message.
void DownloadDados::produtos()
{
    CopiaTabela p;
    p.tabela = QStringLiteral("PRODUTOS");
    p.verificando = QStringLiteral("Verificando Produtos:");
    p.atualizando = QStringLiteral("Atualizando Produtos:");
    p.consulta = consultaProdutosAcesso(contexto_.dataServidor);
    // Appends " OK" as soon as the query opens, and copia appends it again after the rows are
    // written.
    p.okAposConsulta = true;
    p.contagem = contagemProdutos() + QStringList{
        QStringLiteral(" WHERE Produto IS NOT NULL"),
        QStringLiteral("   AND PR_LIBERADO = 'S'"),
    };
    p.exclusao = QStringLiteral("DELETE FROM PRODUTOS");
    p.insercao = QStringList{
        QStringLiteral("INSERT INTO PRODUTOS(PRODUTO, COD_PRODUTO, DESCRICAO, UNIDADE, EMBALAGEM,"),
        QStringLiteral("            PRECO, PROMOCAO, ESTOQUE, DISPONIVEL, DESCONTO01, DESCONTO02, DESCONTO03, DESCONTO04, DESCONTO05, DESCONTO06, DESCONTO07,"),
        QStringLiteral("            DESCONTO_MAX01, DESCONTO_MAX02, DESCONTO_MAX03, DESCONTO_MAX04, DESCONTO_MAX05, DESCONTO_MAX06, DESCONTO_MAX07,"),
        QStringLiteral("            DESCRICAO2, PR_SIMILAR, COD_ORIGINAL, NOME_IMAGEM, STATUS, LIBERADO,"),
        QStringLiteral("            APLICACAO, PAGINA_CATALOGO, RAZAO_FOR, DESCONTO_AVISTA, GRUPO, PESO, SAIR_LISTA, LINHA, MONTADORA, CADASTRO, ESTCON, ORIGINAL)"),
        QStringLiteral("     VALUES(:PRODUTO, :COD_PRODUTO, :DESCRICAO, :UNIDADE, :EMBALAGEM,"),
        QStringLiteral("            :PRECO, :PROMOCAO, :ESTOQUE, :DISPONIVEL, :DESCONTO01, :DESCONTO02, :DESCONTO03, :DESCONTO04, :DESCONTO05, :DESCONTO06, :DESCONTO07,"),
        QStringLiteral("            :DESCONTO_MAX01, :DESCONTO_MAX02, :DESCONTO_MAX03, :DESCONTO_MAX04, :DESCONTO_MAX05, :DESCONTO_MAX06, :DESCONTO_MAX07,"),
        QStringLiteral("            :DESCRICAO2, :PR_SIMILAR, :COD_ORIGINAL, :NOME_IMAGEM, :STATUS, :LIBERADO,"),
        QStringLiteral("            :APLICACAO, :PAGINA_CATALOGO, :RAZAO_FOR, :DESCONTO_AVISTA, :GRUPO, :PESO, :SAIR_LISTA, :LINHA, :MONTADORA, :CADASTRO, :ESTCON, :ORIGINAL)"),
    };
    p.falhaExclusao = QStringLiteral("Apagar Produtos não concluída");
    // Month column names derived from the server time, handed to LeituraProduto.
    const QStringList meses = ColunasMeses(contexto_.dataServidor);
    // Copied into a local so the lambda captures values instead of this.
    const RegrasEmpresa regras = regras_;
    p.preparaLigacao = [meses, regras](const fb::Comando& c) -> LigaLinha {
        // One LeituraProduto is built per step over the open query. The returned binder shares it
        // through shared_ptr, so the reader lives as long as copia holds the binder.
        auto leitura = std::make_shared<LeituraProduto>(c, meses, regras);
        return [leitura](fb::Comando& i) { leitura->ligaLinhaAtual(i); };
    };
    copia(p);
}

void DownloadDados::produtosFor()
{
    CopiaTabela p;
    p.tabela = QStringLiteral("PRODUTOS_FOR");
    p.verificando = QStringLiteral("Verificando Produtos For:");
    p.atualizando = QStringLiteral("Atualizando Produtos For:");
    // The query and the count use the same filtroCodigosFornecedor text, so the progress maximum
    // is taken over the same rows that are copied.
    p.consulta = QStringList{
        QStringLiteral("SELECT FR_CODPRO, FR_FORCOD"),
        QStringLiteral("  FROM PROFOR"),
        filtroCodigosFornecedor(),
    };
    p.contagem = QStringList{
        QStringLiteral("SELECT COUNT(FR_CODPRO) as Qtde"),
        QStringLiteral("  FROM PROFOR"),
        filtroCodigosFornecedor(),
    };
    p.exclusao = QStringLiteral("DELETE FROM PRODUTOS_FOR");
    // The same insert text is used by produtosForAlterados.
    p.insercao = insercaoCodigoFornecedor();
    p.falhaConsulta = QStringLiteral("Verificação dos Produtos For não concluída");
    p.falhaExclusao = QStringLiteral("Apagar Produtos For não concluída");
    p.falhaLinhas = QStringLiteral("Atualização dos Produtos For não concluída");
    p.preparaLigacao = [](const fb::Comando& c) -> LigaLinha {
        return [&c](fb::Comando& i) {
            i.parametro(QStringLiteral("COD_PRODUTO"), c.campo(0).texto());
            i.parametro(QStringLiteral("COD_PRODUTO_FOR"), c.campo(1).texto());
        };
    };
    copia(p);
}

// Two copies in one step: the cash discounts first, then the payment terms. Each local table is
// deleted and filled again from the server.
void DownloadDados::descontosEPrazos()
{
    CopiaTabela descontos;
    descontos.tabela = QStringLiteral("DESCONTOS_AVISTA");
    descontos.verificando = QStringLiteral("Verificando Descontos:");
    descontos.atualizando = QStringLiteral("Atualizando Descontos:");
    descontos.consulta = QStringList{
        QStringLiteral("SELECT DE_ID, DE_DESCRICAO, DE_DESCONTO, DE_PRAZO"),
        QStringLiteral("  FROM DESCAV"),
    };
    descontos.exclusao = QStringLiteral("DELETE FROM DESCONTOS_AVISTA");
    descontos.insercao = QStringList{
        QStringLiteral("INSERT INTO DESCONTOS_AVISTA(DESCONTO_AVISTA, DESCRICAO, DESCONTO, PRAZO)"),
        QStringLiteral("     VALUES(:DESCONTO_AVISTA, :DESCRICAO, :DESCONTO, :PRAZO)"),
    };
    descontos.falhaConsulta = QStringLiteral("Verificação dos Descontos não concluída");
    descontos.falhaExclusao = QStringLiteral("Apagar Descontos não concluída");
    // In the update variants falhaLinhas stays empty, so a failure while writing discount rows
    // goes up unguarded instead of through passoGuardado.
    if (!atualizacao())
        descontos.falhaLinhas = QStringLiteral("Atualização dos Descontos não concluída");
    descontos.preparaLigacao = [](const fb::Comando& c) -> LigaLinha {
        return [&c](fb::Comando& i) {
            // The identifier is text on the server and a number here: the database converts it.
            i.parametro(QStringLiteral("DESCONTO_AVISTA"), c.campo(0).texto());
            i.parametro(QStringLiteral("DESCRICAO"), c.campo(1).texto());
            i.parametro(QStringLiteral("DESCONTO"), c.campo(2).real());
            i.parametro(QStringLiteral("PRAZO"), c.campo(3).texto());
        };
    };
    copia(descontos);

    CopiaTabela prazos;
    prazos.tabela = QStringLiteral("PRAZOS");
    prazos.verificando = QStringLiteral("Verificando Prazos:");
    prazos.atualizando = QStringLiteral("Atualizando Prazos:");
    prazos.consulta = QStringList{
        QStringLiteral("SELECT PZ_ID, PZ_PRAZO, PZ_VLRINICIAL, PZ_VLRFINAL"),
        QStringLiteral("  FROM PRAZOS"),
    };
    prazos.exclusao = QStringLiteral("DELETE FROM PRAZOS");
    prazos.insercao = QStringList{
        QStringLiteral("INSERT INTO PRAZOS(PRAZO, PRAZOS, VALOR_INICIAL, VALOR_FINAL)"),
        QStringLiteral("     VALUES(:PRAZO, :PRAZOS, :VALOR_INICIAL, :VALOR_FINAL)"),
    };
    prazos.falhaConsulta = QStringLiteral("Verificação dos Prazos não concluída");
    prazos.falhaExclusao = QStringLiteral("Apagar Prazos não concluída");
    prazos.falhaLinhas = QStringLiteral("Atualização dos Prazos não concluída");
    prazos.preparaLigacao = [](const fb::Comando& c) -> LigaLinha {
        return [&c](fb::Comando& i) {
            // PRAZO takes PZ_ID read as a real, while PRAZOS takes the text of PZ_PRAZO.
            i.parametro(QStringLiteral("PRAZO"), c.campo(0).real());
            i.parametro(QStringLiteral("PRAZOS"), c.campo(1).texto());
            i.parametro(QStringLiteral("VALOR_INICIAL"), c.campo(2).real());
            i.parametro(QStringLiteral("VALOR_FINAL"), c.campo(3).real());
        };
    };
    copia(prazos);
}

const std::array<double, 7>& DownloadDados::descontosDoCliente()
{
    // The first call runs the server query and stores the result in descontosCliente_. Every later
    // call in the same run returns the cached array without touching the server.
    if (!descontosCliente_) {
        fb::Comando cliente(servidor_, texto({
            QStringLiteral("SELECT CL_DESCONTO01, CL_DESCONTO02, CL_DESCONTO03, CL_DESCONTO04, CL_DESCONTO05, CL_DESCONTO06, CL_DESCONTO07"),
            QStringLiteral("  FROM CADCLI"),
            QStringLiteral(" WHERE CL_SEQCLI = :Cliente"),
        }));
        cliente.parametro(QStringLiteral("Cliente"), contexto_.codCliente);
        cliente.abre(transacaoServidor_);
        // Zero-initialized, so a customer with no row on the server yields seven discounts of 0.0.
        std::array<double, 7> valores{};
        for (int n = 0; n < 7; ++n)
            valores[size_t(n)] = cliente.fim() ? 0.0 : cliente.campo(n).real();
        cliente.fecha();
        descontosCliente_ = valores;
    }
    return *descontosCliente_;
}

void DownloadDados::ligaDescontosCliente(fb::Comando& destino, int linha)
{
    if (regras_.excluiLinhasDoDesconto && (linha == 220 || linha == 806))
        return;
    const std::array<double, 7>& descontos = descontosDoCliente();
    for (int n = 1; n <= 7; ++n) {
        // n = 3 gives DESCONTO03 and DESCONTO_MAX03, both taken from descontos[2].
        destino.parametro(QStringLiteral("DESCONTO%1").arg(doisDigitos(n)), descontos[size_t(n - 1)]);
        destino.parametro(QStringLiteral("DESCONTO_MAX%1").arg(doisDigitos(n)), descontos[size_t(n - 1)]);
    }
}

// Every committed download leaves all products outside the spared lines with the customer's
// discounts of that moment, so before the products are written one of them stands for all.
bool DownloadDados::catalogoTemDescontos(const std::array<double, 7>& descontos)
{
    // Builds 14 columns in pairs: n = 1 adds "DESCONTO01, DESCONTO_MAX01". So column i belongs to
    // discount i / 2.
    QStringList colunas;
    for (int n = 1; n <= 7; ++n)
        colunas << QStringLiteral("DESCONTO%1, DESCONTO_MAX%1").arg(doisDigitos(n));
    // FIRST 1 samples a single product, with the same line exclusion that descontosCliente applies
    // in its pass.
    fb::Comando q(local_, QStringLiteral("SELECT FIRST 1 ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM PRODUTOS")
                              + (regras_.excluiLinhasDoDesconto ? QStringLiteral(" WHERE NOT LINHA IN(220, 806)") : QString()));
    q.abre(transacaoLocal_);
    // An empty catalogue gives false, so the customer step runs its full pass.
    bool iguais = !q.fim();
    for (int i = 0; iguais && i < 14; ++i)
        iguais = !q.campo(i).nulo() && q.campo(i).real() == descontos[size_t(i / 2)];
    q.fecha();
    return iguais;
}

// Writes only discount columns, which no index holds, so a kill here leaves no dead index
// entries and the step is not named in the marker.
void DownloadDados::descontosCliente()
{
    // Taken as a copy of the cached array, to be bound on the single update below.
    const std::array<double, 7> descontos = descontosDoCliente();
    // The products written today took these discounts already; unless the catalogue held other
    // ones before, the pass over all of it would find nothing to write.
    if (catalogoJaTinhaDescontos_)
        return;

    QStringList linhas = AtribuicaoDescontosProdutos();
    if (regras_.excluiLinhasDoDesconto)
        linhas << QStringLiteral("WHERE NOT LINHA IN(220, 806)") << QStringLiteral("  AND ") + DescontosDiferentes();
    else
        linhas << QStringLiteral("WHERE ") + DescontosDiferentes();
    fb::Comando atualizacao(local_, texto(linhas));
    for (int n = 1; n <= 7; ++n)
        atualizacao.parametro(QStringLiteral("DESCONTO%1").arg(doisDigitos(n)), descontos[size_t(n - 1)]);
    // One execution covers the whole table, instead of one per product.
    atualizacao.executa(transacaoLocal_);
}

// The server side of the carrier copy, without delete, insert or binding, which each caller adds.
// The query and the count both keep only rows with a Transportadora, and a failed count shows the
// same message as a failed query.
DownloadDados::CopiaTabela DownloadDados::leituraTransportadoras()
{
    CopiaTabela p;
    p.tabela = QStringLiteral("TRANSPORTADORAS");
    p.verificando = QStringLiteral("Verificando Transportadoras:");
    p.atualizando = QStringLiteral("Atualizando Transportadoras:");
    p.consulta = QStringList{
        QStringLiteral("SELECT TRANSPORTADORA, TR_CODTRAN, TR_NOMTRAN, TR_FANTASIA, TR_BAITRAN, TR_CIDTRAN, TR_ESTTRAN, TR_FONE1"),
        QStringLiteral("  FROM CADTRAN"),
        QStringLiteral(" WHERE Transportadora IS NOT NULL"),
    };
    p.contagem = QStringList{
        QStringLiteral("SELECT COUNT(Transportadora) as Qtde"),
        QStringLiteral("  FROM CADTRAN"),
        QStringLiteral(" WHERE Transportadora IS NOT NULL"),
    };
    p.falhaConsulta = QStringLiteral("Verificação das Transportadoras não concluída");
    p.falhaContagem = p.falhaConsulta;
    p.falhaLinhas = QStringLiteral("Atualização das Transportadoras não concluída");
    return p;
}

// Binds by parameter name, so the same function serves the sign-in insert and both statements of
// transportadorasAlteradas. The carrier code goes through CodigoTransportadora with the mask from
// the context.
void DownloadDados::ligaTransportadora(const fb::Comando& c, const QString& mascara, fb::Comando& i)
{
    i.parametro(QStringLiteral("TRANSPORTADORA"), c.campo(0).inteiro());
    i.parametro(QStringLiteral("COD_TRANSPORTADORA"), CodigoTransportadora(c.campo(1).texto(), mascara));
    i.parametro(QStringLiteral("RAZAO"), c.campo(2).texto());
    i.parametro(QStringLiteral("FANTASIA"), c.campo(3).texto());
    i.parametro(QStringLiteral("BAIRRO"), c.campo(4).texto());
    i.parametro(QStringLiteral("CIDADE"), c.campo(5).texto());
    i.parametro(QStringLiteral("UF"), c.campo(6).texto());
    i.parametro(QStringLiteral("FONE1"), c.campo(7).texto());
}

// Sign-in form: deletes every local carrier, then inserts each carrier read from the server.
void DownloadDados::transportadoras()
{
    CopiaTabela p = leituraTransportadoras();
    p.exclusao = QStringLiteral("DELETE FROM TRANSPORTADORAS");
    p.insercao = QStringList{
        QStringLiteral("INSERT INTO TRANSPORTADORAS(TRANSPORTADORA, COD_TRANSPORTADORA, RAZAO, FANTASIA, BAIRRO, CIDADE, UF, FONE1)"),
        QStringLiteral("     VALUES(:TRANSPORTADORA, :COD_TRANSPORTADORA, :RAZAO, :FANTASIA, :BAIRRO, :CIDADE, :UF, :FONE1)"),
    };
    p.falhaExclusao = QStringLiteral("Apagar Transportadoras não concluída");
    const QString mascara = contexto_.mascaraTransportadora;
    p.preparaLigacao = [mascara](const fb::Comando& c) -> LigaLinha {
        // The mask is captured by value at both levels. The query is captured by reference, which
        // holds only while copia's row loop runs.
        return [&c, mascara](fb::Comando& i) { ligaTransportadora(c, mascara, i); };
    };
    copia(p);
}
