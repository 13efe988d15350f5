/*
 * Runs one shop counter as its own process, in the role named by the first argument: sign in, type
 * orders, run the catalogue update, or send the typed orders. rodaBalcao parses the arguments and
 * installs MensagensImpressas as the message sink. It then points Compartilhados at the shop and
 * server databases, using the password and key from the environment, and dispatches. Every role
 * but sign-in first loads the shop's globals through leLoja. All reporting goes through diz as one
 * text line per event, and an argument error or an fb::ErroBanco ends the process through falha
 * with status 3.
 */
#include "tests/balcoes/Balcao.h"

#include "data/Compartilhados.h"
#include "data/ConjuntoDados.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/fb/ErroBanco.h"
#include "orders/DigitacaoLinha.h"
#include "orders/EnvioPedido.h"
#include "orders/PedidoLocal.h"
#include "sync/AcessoServidor.h"
#include "sync/Atualizacao.h"
#include "sync/ProgressoAcesso.h"
#include "sync/demo/GeradorDemo.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

// Fractional milliseconds counted from steady_clock's epoch, so the difference of two readings is
// a duration unaffected by wall-clock changes.
double instanteMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

void diz(const QString& linha)
{
    std::printf("%s\n", qPrintable(linha));
    // Output is a pipe when a parent reads it, and pipes are fully buffered, so without this flush
    // lines would only arrive in bulk or at exit.
    std::fflush(stdout);
}

[[noreturn]] void falha(const QString& texto)
{
    diz(QStringLiteral("falha ") + texto);
    // _Exit skips destructors and atexit handlers, so it neither waits for a reader thread blocked
    // on input nor tears down database objects.
    std::_Exit(3);
}

QString ms(double valor) { return QString::number(valor, 'f', 2); }

// Everything a screen would have shown goes to the output; questions are answered yes.
class MensagensImpressas : public Mensagens
{
public:
    void informacao(const QString& t) override { diz(QStringLiteral("mensagem: ") + t); }
    void aviso(const QString& t) override { diz(QStringLiteral("mensagem: ") + t); }
    void erro(const QString& t) override { diz(QStringLiteral("mensagem: ") + t); }
    bool pergunta(const QString& t) override
    {
        diz(QStringLiteral("pergunta: ") + t);
        // Confirmations go ahead, so steps that ask before acting run unattended.
        return true;
    }
    std::optional<QString> entrada(const QString&, const QString& rotulo, const QString&) override
    {
        diz(QStringLiteral("pergunta: ") + rotulo);
        // Gives no text back; only the label is printed.
        return std::nullopt;
    }
};

// Stops for good at a position of the products, after saying so, to be killed there.
class ProgressoDoBalcao : public ProgressoAcesso, public ProgressoAtualizacao
{
public:
    explicit ProgressoDoBalcao(int pausaEm) : pausaEm_(pausaEm) {}
    // The label is kept so that posicao can tell which step is reporting; the products step is
    // announced with the current instant.
    void texto(const QString& t) override
    {
        rotulo_ = t;
        if (t == QLatin1String("Atualizando Produtos:"))
            diz(QStringLiteral("produtos %1").arg(ms(instanteMs())));
    }
    // A suffix makes the label differ from "Atualizando Produtos:", so posicao stops matching it.
    void acrescenta(const QString& s) override { rotulo_ += s; }
    void maximo(int) override {}
    void posicao(int posicao) override
    {
        // Pauses only when a positive pause was asked for, the position equals it exactly, and the
        // label is exactly the products one. With --pausa-em 300, for example, this happens at
        // position 300 of the products and nowhere else.
        if (pausaEm_ > 0 && posicao == pausaEm_ && rotulo_ == QLatin1String("Atualizando Produtos:")) {
            diz(QStringLiteral("pausado"));
            // Sleeps forever instead of returning, so the update stays stuck mid-work until the
            // process is killed.
            for (;;)
                QThread::sleep(1);
        }
    }
    void exibeBarra(bool) override {}
    void cliente(const QString&) override {}
    // The static_cast picks the ProgressoAcesso side of this object as the Progresso handed out.
    Progresso& informacao() override { return *static_cast<ProgressoAcesso*>(this); }

private:
    int pausaEm_;
    QString rotulo_;
};

struct Argumentos
{
    QString papel;
    QString banco;
    QString servidor;
    QString computador;
    QHash<QString, int> opcoes;

    // An absent option yields padrao; a present but non-numeric value was already turned into 0 by
    // toInt.
    int opcao(const char* nome, int padrao) const { return opcoes.value(QString::fromLatin1(nome), padrao); }
};

Argumentos leArgumentos(const QStringList& lista)
{
    // Four positionals are needed, and each option must come with a value, so the total is even.
    // For example, four positionals plus "--linhas" alone make five and fail.
    if (lista.size() < 4 || lista.size() % 2 != 0)
        falha(QStringLiteral("uso: digita|atualiza|envia <banco da loja> <servidor> <computador> [--opção valor]..."));
    // Positionals in order: role, shop database, server database, computer name.
    Argumentos a{lista.at(0), lista.at(1), lista.at(2), lista.at(3), {}};
    for (int i = 4; i + 1 < lista.size(); i += 2)
        a.opcoes.insert(lista.at(i).mid(2), lista.at(i + 1).toInt());
    return a;
}

// The shop as the sign-in left it in its database, read as the program reads it at start.
void leLoja(Compartilhados& c, const QString& computador)
{
    // The fields set here are the globals that Digitador, Atualizacao and EnvioPedido read later,
    // so leLoja must run before them.
    Globais& g = Globais::atual();
    g.NomeComputador = computador;
    g.MascaraPedido = QStringLiteral("000000");
    g.MascaraTransportadora = QStringLiteral("0");
    fb::Transacao t(c.dbCorvanta);
    t.inicia();
    // Only the first row of the cross join is read; if any of the three tables is empty there is
    // no row at all.
    fb::Comando q(c.dbCorvanta, QStringLiteral(
        "SELECT u.USUARIO, u.SENHA, r.REPRESENTANTE, p.EMPRESA_NOME, p.CEP, p.DIAS_ATRASO_TITULO, p.MSG_VENDAS_REP"
        " FROM USUARIOS u CROSS JOIN REPRESENTANTES r CROSS JOIN PARAMETROS p"));
    q.abre(t);
    if (q.fim())
        falha(QStringLiteral("a loja não fez o acesso"));
    g.CodCliente = q.campo(0).inteiro();
    g.SenhaUsuario = q.campo(1).texto();
    g.Representante = q.campo(2).inteiro();
    g.EmpresaNome = q.campo(3).texto();
    g.CodFat = q.campo(4).texto();
    g.DiasAtrasoTitulo = q.campo(5).inteiro();
    g.MsgVendasRep = q.campo(6).texto();
    q.fecha();
    t.commit();
}

// Reads the first column of every row in a transaction of its own; no rows give an empty list.
QList<QVariant> coluna(Compartilhados& c, const QString& sql)
{
    QList<QVariant> valores;
    fb::Transacao t(c.dbCorvanta);
    t.inicia();
    fb::Comando q(c.dbCorvanta, sql);
    for (q.abre(t); !q.fim(); q.proximo())
        valores << q.campo(0).valor();
    q.fecha();
    t.commit();
    return valores;
}

// "para" on the input, read on a thread of its own so the typing never waits for it.
class SinalDeParada
{
public:
    // The thread starts as soon as the object is built and sets parar_ on a "para" line or when
    // input ends.
    SinalDeParada()
        : leitor_([this] {
              std::string linha;
              while (std::getline(std::cin, linha) && linha != "para") {
              }
              parar_ = true;
          })
    {
    }
    // Blocks until the reader returns, that is, until "para" or end of input has arrived.
    ~SinalDeParada() { leitor_.join(); }
    bool chegou() const { return parar_; }

private:
    // Declared before leitor_, so it is initialised before the thread that writes it starts.
    std::atomic<bool> parar_{false};
    std::thread leitor_;
};

// The entry screen's typing without the screen: a new order reserved, then each product through
// the product step, the add step's checks and the save that follows every added line.
class Digitador
{
public:
    // Takes the released product codes ordered by name; an empty catalogue ends the process.
    Digitador(Compartilhados& c, MensagensImpressas& mensagens) : c_(c), pedido_(c), mensagens_(mensagens)
    {
        for (const QVariant& v : coluna(c, QStringLiteral("SELECT COD_PRODUTO FROM PRODUTOS WHERE LIBERADO = 'S' ORDER BY PRODUTO")))
            codigos_ << v.toString();
        if (codigos_.isEmpty())
            falha(QStringLiteral("catálogo sem produtos liberados"));
        const QList<QVariant> clientes = coluna(c, QStringLiteral("SELECT FIRST 1 CLIENTE FROM CLIENTES ORDER BY CLIENTE"));
        // With no client, value(0) is an invalid QVariant and the client becomes 0.
        cliente_ = clientes.value(0).toInt();
        // Each computer starts at its own place in the catalogue.
        proximo_ = int(qHash(Globais::atual().NomeComputador) % uint(codigos_.size()));
    }

    // Each outer pass reserves one order, and each inner pass tries one product. Refused products
    // do not count, so an order closes only after linhasPorPedido accepted lines or on stop.
    void digita(int linhasPorPedido, int pausaMs, const SinalDeParada& parada)
    {
        while (!parada.chegou()) {
            novoPedido();
            int linhas = 0;
            while (linhas < linhasPorPedido && !parada.chegou()) {
                if (acrescentaLinha())
                    ++linhas;
                if (pausaMs > 0)
                    QThread::msleep(pausaMs);
            }
            // An order stopped before any accepted line has its reserved code removed; otherwise
            // it is reported with the lines saved so far.
            if (linhas == 0)
                pedido_.ExcluiReservado(codigo_->codigoID);
            else
                diz(QStringLiteral("pedido %1 %2").arg(codigo_->codigoID).arg(linhas));
        }
    }

private:
    void novoPedido()
    {
        codigo_ = pedido_.NovoCodigoPedido(Globais::atual().MascaraPedido);
        // No code reserved ends the process.
        if (!codigo_)
            falha(QStringLiteral("sem código para um pedido novo"));
        // Resets the in-memory line set, then loads whatever lines are stored for the new code.
        PedidoLocal::DeclaraLinhas(linhas_);
        pedido_.CarregaLinhas(linhas_, codigo_->codigoID);
    }

    // One product code typed and added; false when the add step refused it (nothing timed).
    bool acrescentaLinha()
    {
        const Globais& g = Globais::atual();
        // With 1500 codes and a start at index 0, the visited indexes are 0, 419, 838, 1257, 176,
        // and so on, since 7919 mod 1500 is 419.
        const QString codigo = codigos_.at(proximo_);
        // A stride prime to most catalogue sizes visits products far apart.
        proximo_ = (proximo_ + 7919) % int(codigos_.size());
        // The timing covers the product read, the checks, the save and the reload that follows.
        const double inicio = instanteMs();
        const std::optional<ProdutoPedido> produto = pedido_.LeProduto(codigo);
        if (!produto)
            return false;
        const ContextoPreco precos{g.EmpresaNome, false, 0};
        DigitacaoLinha linha;
        linha.carrega(*produto, precos, g.CodFat);
        const bool jaNoPedido = PedidoLocal::LinhaDoProduto(linhas_, produto->produto) >= 0;
        // The callback given always answers yes; any refusal other than Nenhuma skips the product.
        if (linha.verifica(jaNoPedido, precos.descontoAVista, [] { return true; }) != RecusaAdicao::Nenhuma)
            return false;
        // The line is added to the in-memory set first, because GravaPedido saves the whole set.
        PedidoLocal::AcrescentaLinha(linhas_, linha.linhaNova(codigo_->codigoID, codigo_->codigoIDSrv, g.CodFat));
        CabecalhoPedido cabecalho;
        cabecalho.codPedido = codigo_->codigo;
        cabecalho.cliente = cliente_;
        cabecalho.representante = g.Representante;
        cabecalho.cep = g.CodFat;
        // The header is rebuilt for every line, with today as the emission date.
        cabecalho.emissao = QDate::currentDate();
        cabecalho.nomeComputador = g.NomeComputador;
        cabecalho.tipoFrete = QStringLiteral("CIF");
        const ContextoGravacao contexto{ModoPedido::Inc, codigo_->codigoID, g.EmpresaNome, g.CodCliente,
                                        QDateTime::currentDateTime()};
        if (!pedido_.GravaPedido(linhas_, cabecalho, {}, contexto, mensagens_))
            return false;
        // Reloads from the database, so the next duplicate check and save start from what was
        // stored.
        pedido_.CarregaLinhas(linhas_, codigo_->codigoID);
        // Prints the start instant and the duration, e.g. "linha 5012.40 18.75".
        diz(QStringLiteral("linha %1 %2").arg(ms(inicio), ms(instanteMs() - inicio)));
        return true;
    }

    Compartilhados& c_;
    PedidoLocal pedido_;
    MensagensImpressas& mensagens_;
    QStringList codigos_;
    int cliente_ = 0;
    int proximo_ = 0;
    // Empty until the first novoPedido; it holds the order currently being typed.
    std::optional<PedidoLocal::CodigoNovo> codigo_;
    // Reused across orders; novoPedido resets it.
    ConjuntoDados linhas_;
};

void entra(Compartilhados& c, MensagensImpressas& mensagens, const QString& computador)
{
    EntradaAcessoServidor entrada;
    entrada.usuario = UsuarioDemo;
    entrada.senha = SenhaDemo;
    entrada.versao = Globais::atual().Versao;
    entrada.nomeComputador = computador;
    entrada.mascaraTransportadora = QStringLiteral("0");
    // A pause of 0 never stops the sign-in.
    ProgressoDoBalcao progresso(0);
    // "concluido" is printed only on success; a failure leaves only the printed messages.
    if (AcessoServidor(c, progresso, mensagens).ConectaServidor(entrada).concluido)
        diz(QStringLiteral("concluido"));
}

void atualiza(Compartilhados& c, MensagensImpressas& mensagens, int pausaEm)
{
    const EntradaAtualizacao entrada = EntradaAtualizacao::deGlobais(TipoAtualizacao::Cadastro);
    ProgressoDoBalcao progresso(pausaEm);
    // "inicio" comes before the update, so any "produtos" and the final instant follow it in time.
    diz(QStringLiteral("inicio %1").arg(ms(instanteMs())));
    const bool concluida = Atualizacao(c, progresso, mensagens).Atualiza(entrada).concluida;
    diz(QStringLiteral("%1 %2").arg(concluida ? QStringLiteral("concluida") : QStringLiteral("interrompida"), ms(instanteMs())));
}

void envia(Compartilhados& c, MensagensImpressas& mensagens)
{
    // The list is taken once, before any send, in ascending order number.
    const QList<QVariant> pedidos =
        coluna(c, QStringLiteral("SELECT PEDIDO FROM PEDIDOS WHERE STATUS = 'Digitado' ORDER BY PEDIDO"));
    for (const QVariant& pedido : pedidos) {
        const EntradaEnvioPedido entrada = EntradaEnvioPedido::deGlobais(pedido.toInt(), EntradaEnvioPedido::Variante::Unica);
        // Each order gets its own EnvioPedido, and only orders that reach Enviado are reported.
        if (EnvioPedido(c, mensagens).envia(entrada).situacao == ResultadoEnvioPedido::Situacao::Enviado)
            diz(QStringLiteral("enviado %1").arg(pedido.toInt()));
    }
}

} // namespace

int rodaBalcao(const QStringList& lista)
{
    // Bad usage exits here, before any message sink or database is set up.
    const Argumentos a = leArgumentos(lista);
    MensagensImpressas mensagens;
    defineMensagens(&mensagens);
    try {
        Compartilhados c;
        Compartilhados::Destinos destinos;
        destinos.local.banco = a.banco;
        destinos.local.senha = qEnvironmentVariable("CORVANTA_FB_SENHA");
        // The server shares the local password and differs only in its database.
        destinos.servidor = destinos.local;
        destinos.servidor.banco = a.servidor;
        destinos.chave = qEnvironmentVariable("CORVANTA_CHAVE_CIFRA");
        c.apontaPara(destinos);
        Globais::atual().BancoServidor = Globais::atual().BancoServidorAlternativo = a.servidor;
        if (a.papel == QLatin1String("entra")) {
            entra(c, mensagens, a.computador);
        } else if (a.papel == QLatin1String("digita")) {
            leLoja(c, a.computador);
            Digitador digitador(c, mensagens);
            // Built after the typer and destroyed before it. Its join returns promptly, since
            // digita only returns once parar_ has been set.
            SinalDeParada parada;
            digitador.digita(a.opcao("linhas", 8), a.opcao("pausa", 0), parada);
        } else if (a.papel == QLatin1String("atualiza")) {
            leLoja(c, a.computador);
            atualiza(c, mensagens, a.opcao("pausa-em", 0));
        } else if (a.papel == QLatin1String("envia")) {
            leLoja(c, a.computador);
            envia(c, mensagens);
        } else {
            falha(QStringLiteral("papel desconhecido: ") + a.papel);
        }
    } catch (const fb::ErroBanco& erro) {
        falha(erro.texto());
    }
    // Reached only on the normal path; every falha exits before it.
    defineMensagens(nullptr);
    // "fim" is the last line, and the parent takes it as the sign of a normal end.
    diz(QStringLiteral("fim"));
    return 0;
}
