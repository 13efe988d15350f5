/*
 * Signs a shop in against the server database and fills the local database from it.
 * ConectaServidor checks the typed user, the password and the internet connection, then runs
 * autenticaEBaixa inside executaProtegido with both transactions. autenticaEBaixa authenticates,
 * takes the exclusive update lock, repairs an interrupted earlier download, raises the local order
 * generators and reads the server time. Unless the server orders the local data erased, it then
 * downloads the data and calls RegistraCliente. RegistraCliente writes the user, customer and
 * representative rows, logs the access on the server and commits local then server. Only after
 * that commit step does resultado_.concluido become true; the members carry resultado_, the two
 * server dates, the generator values and the earlier customer from step to step.
 */
#include "sync/AcessoServidor.h"

#include "data/Mensagens.h"
#include "data/Compartilhados.h"
#include "data/Funcoes_f.h"
#include "data/fb/ErroBanco.h"
#include "sync/DownloadDados.h"
#include "sync/AtualizacaoExclusiva.h"
#include "sync/DownloadInterrompido.h"
#include "sync/ExecucaoProtegida.h"
#include "sync/GravaEmpresa.h"
#include "sync/ProgressoAcesso.h"
#include "data/Texto.h"
#include "sync/RegrasDownload.h"
#include "sync/TextosDownload.h"

#include <algorithm>
#include <tuple>

namespace {

const QString Ok = QStringLiteral(" OK");
const QString BemVindo = QStringLiteral("Seja Bem Vindo!");

using TextosDownload::texto;

// A generator value from the server goes into statement text, so it must be a plain integer.
qint64 valorDeGerador(const QVariant& valor, const QString& gerador)
{
    // The value is converted from its trimmed text, so " 1500 " gives 1500, while text that is not
    // a whole integer, such as "15.0", throws ErroBanco naming the generator.
    bool ok = false;
    const qint64 numero = valor.isNull() ? 0 : valor.toString().trimmed().toLongLong(&ok);
    if (!ok)
        throw fb::ErroBanco(QStringLiteral("Valor inválido para o gerador %1").arg(gerador));
    return numero;
}

// An invalid QDateTime, such as the one kept when CADPRO has no ALTERACAO, becomes a null
// QVariant, so the parameter binds NULL rather than an invalid date.
QVariant dataOuNula(const QDateTime& data)
{
    return data.isValid() ? QVariant(data) : QVariant();
}

} // namespace

// Only references are kept, so the connections, the progress sink and the message sink must
// outlive this object.
AcessoServidor::AcessoServidor(Compartilhados& conexoes, ProgressoAcesso& progresso, Mensagens& mensagens)
    : c_(conexoes), progresso_(progresso), mensagens_(mensagens)
{
}

ResultadoAcessoServidor AcessoServidor::ConectaServidor(const EntradaAcessoServidor& entrada)
{
    // Each call starts from an empty result, so the early returns below hand back a result that is
    // not concluded, after their message.
    resultado_ = {};
    entrada_ = entrada;
    progresso_.texto(BemVindo);
    const QString xUsuario = entrada.usuario;
    const QString xSenha = entrada.senha;
    // A user or password made only of spaces is refused here, but the untrimmed text is what
    // autentica sends to the server.
    if (xUsuario.trimmed().isEmpty()) {
        mensagens_.informacao(QStringLiteral("Usuário inválido"));
        return resultado_;
    }
    if (xSenha.trimmed().isEmpty()) {
        mensagens_.informacao(QStringLiteral("Senha inválida"));
        return resultado_;
    }
    if (!ConectadoInternet()) {
        mensagens_.informacao(QStringLiteral("Conexão com Internet Inexistente"));
        return resultado_;
    }
    // The progress bar appears only once the three checks above have passed.
    progresso_.exibeBarra(true);
    // Every server step, from authentication to the final commits, runs inside this call with both
    // transactions and the message sink; the caller reads resultado_.concluido to know whether the
    // whole sign-in finished.
    executaProtegido(c_.TransacaoLocal, c_.TransacaoServidor, mensagens_, [this] { autenticaEBaixa(); });
    return resultado_;
}

// The order matters: ajustaGeradores needs the server generator values that autentica stores, the
// repair runs before the download rewrites anything, and the server time read here is used both by
// the download and by the access log.
void AcessoServidor::autenticaEBaixa()
{
    VerificaServidor(c_);
    // A failed authentication has already shown its messages, so the method just stops with
    // concluido still false.
    if (!autentica())
        return;

    if (!c_.TransacaoServidor.ativa())
        c_.TransacaoServidor.inicia();
    progresso_.acrescenta(Ok);

    // The lock object is a local, so it lives until this method returns, across the download and
    // the registration.
    AtualizacaoExclusiva exclusiva(c_.dbCorvanta);
    // When the lock is already held elsewhere, nothing local has been written yet and the sign-in
    // stops with a message.
    if (!exclusiva.obtem()) {
        mensagens_.informacao(AtualizacaoExclusiva::mensagemOcupada());
        return;
    }
    // marca is called just before the download and conclui only after RegistraCliente has reached
    // concluido, so a run that stops in between leaves the mark in place for reparaSeNecessario on
    // a later sign-in.
    DownloadInterrompido interrompido(c_.dbCorvanta, DownloadDados::tabelasReescritas());
    interrompido.reparaSeNecessario(progresso_);

    // The local order numbers continue from the ones the server holds for this customer.
    if (!c_.TransacaoLocal.ativa())
        c_.TransacaoLocal.inicia();
    ajustaGeradores();

    progresso_.texto(QStringLiteral("Verificando Data de Atualização:"));
    passoGuardado(QStringLiteral("Verificação da Data de Atualização não concluída"), [this] {
        // The server's clock, not the local one, dates the download context and the access log
        // rows.
        fb::Comando q(c_.dbServer, QStringLiteral("SELECT current_timestamp as Data from rdb$database"));
        q.abre(c_.TransacaoServidor);
        xDataServer = q.campo(0).dataHora();
    });
    progresso_.acrescenta(Ok);

    // With the server's erase order the local tables are emptied and the method returns before the
    // download and registration, so concluido stays false.
    if (apagaInformacoes_) {
        apagaPorOrdemDoServidor();
        return;
    }

    // The newest product change: the starting point of the next incremental update.
    progresso_.texto(QStringLiteral("Verificando Data de Atualização dos Produtos:"));
    passoGuardado(QStringLiteral("Verificação da Data de atualização dos Produtos não concluída"), [this] {
        fb::Comando q(c_.dbServer, QStringLiteral("SELECT MAX(ALTERACAO) as ALTERACAO FROM CADPRO"));
        q.abre(c_.TransacaoServidor);
        // MAX over an empty CADPRO is NULL, which is kept as an invalid QDateTime and later
        // written as NULL through dataOuNula.
        xDataServerProdutos = q.campo(0).nulo() ? QDateTime() : q.campo(0).dataHora();
    });
    progresso_.acrescenta(Ok);

    progresso_.texto(QStringLiteral("Atualizando Cliente/Representante/Desconto Máximo:"));
    passoGuardado(QStringLiteral("Atualização do Cliente não concluída"), [this] {
        // The customer registered until now: its CLIENTES row is the shop's (see registraLojaEmClientes).
        fb::Comando anterior(c_.dbCorvanta, QStringLiteral("SELECT CLIENTE FROM PARAMETROS"));
        anterior.abre(c_.TransacaoLocal);
        // This read has to come before the UPDATE below, which overwrites PARAMETROS.CLIENTE with
        // the new code.
        clienteRegistrado_ = anterior.fim() ? QVariant() : anterior.campo(0).valor();
        anterior.fecha();
        fb::Comando q(c_.dbCorvanta, QStringLiteral(
            "UPDATE PARAMETROS SET Cliente = :Cliente, Representante = :Representante, Desc_Max = :Desc_Max"));
        q.parametro(QStringLiteral("Cliente"), resultado_.CodCliente);
        q.parametro(QStringLiteral("Representante"), resultado_.Representante);
        q.parametro(QStringLiteral("Desc_Max"), resultado_.DescMax);
        q.executa(c_.TransacaoLocal);
    });

    {
        // The block closes the query before the download; with no CONTROLE row the company name is
        // empty and the overdue days are 0.
        fb::Comando q(c_.dbServer, texto({QStringLiteral("SELECT CT_NOMEEMPRESA, CT_DIAS_ATRASO_TITULO"),
                                          QStringLiteral("  FROM CONTROLE")}));
        q.abre(c_.TransacaoServidor);
        resultado_.EmpresaNome = q.fim() ? QString() : q.campo(0).texto();
        resultado_.DiasAtrasoTitulo = q.fim() ? 0 : q.campo(1).inteiro();
    }

    ContextoDownload contexto;
    contexto.variante = VarianteDownload::Acesso;
    contexto.dataServidor = xDataServer;
    contexto.empresaNome = resultado_.EmpresaNome;
    contexto.codCliente = resultado_.CodCliente;
    contexto.mascaraTransportadora = entrada_.mascaraTransportadora;
    DownloadDados download(c_.dbCorvanta, c_.TransacaoLocal, c_.dbServer, c_.TransacaoServidor, contexto,
                           progresso_, mensagens_);
    interrompido.marca();
    // A failed download ends here, without registration and with the interruption mark still set.
    if (!download.executa())
        return;

    RegistraCliente();
    if (resultado_.concluido)
        interrompido.conclui();
}

// Looks the shop up on the server by the typed user and the encoded password; no row, or a row
// with a null CL_SEQCLI, shows two messages, resets the progress text and returns false. On
// success the row is copied into resultado_, and the two generator values are kept raw for
// ajustaGeradores.
bool AcessoServidor::autentica()
{
    progresso_.texto(QStringLiteral("Autenticando Cliente:"));
    // Cripto holds the typed password, and CriptoHex gives the encoded form that is compared with
    // CADCLI.SENHA.
    c_.Cripto.SetText(entrada_.senha);
    fb::Comando q(c_.dbServer, texto({
        QStringLiteral("SELECT c.CL_SEQCLI as Cliente, c.CL_RAZAO, c.CL_SEQCLI, c.USUARIO_ACESSO, c.SENHA, c.CL_MSG_VENDAS,"),
        QStringLiteral("       c.PEDIDO_SRV, c.PEDIDO_ITEM_SRV, c.APAGA_INF_NOTEBOOK, c.Representante, v.VD_NOMVEN,"),
        QStringLiteral("       c.CL_CODFAT, c.CL_DESC_MAX, v.VD_EMAIL"),
        QStringLiteral("  FROM CADCLI c"),
        QStringLiteral("  LEFT JOIN CADVEN v"),
        QStringLiteral("    ON c.Representante = v.Representante"),
        QStringLiteral(" WHERE c.USUARIO_ACESSO = :Usuario AND c.SENHA = :Senha"),
    }));
    q.parametro(QStringLiteral("Usuario"), entrada_.usuario);
    q.parametro(QStringLiteral("Senha"), c_.Cripto.CriptoHex());
    q.abre(c_.transacaoServidor());
    if (q.fim() || q.campo(QStringLiteral("Cliente")).nulo()) {
        q.fecha();
        mensagens_.informacao(QStringLiteral("Usuário ou Senha não localizado"));
        mensagens_.informacao(QStringLiteral("Tente novamente"));
        progresso_.texto(BemVindo);
        return false;
    }
    resultado_.DescMax = q.campo(QStringLiteral("CL_DESC_MAX")).texto();
    // Only the exact text "T" turns the erase order on; any other value, including an empty one,
    // keeps the normal path.
    apagaInformacoes_ = q.campo(QStringLiteral("APAGA_INF_NOTEBOOK")).texto() == QLatin1String("T");
    resultado_.CodCliente = q.campo(QStringLiteral("CL_SEQCLI")).inteiro();
    resultado_.UsuarioAcesso = q.campo(QStringLiteral("USUARIO_ACESSO")).texto();
    resultado_.RazaoCliente = q.campo(QStringLiteral("CL_RAZAO")).texto();
    resultado_.SenhaUsuario = q.campo(QStringLiteral("SENHA")).texto();
    resultado_.MsgVendasRep = q.campo(QStringLiteral("CL_MSG_VENDAS")).texto();
    resultado_.Representante = q.campo(QStringLiteral("REPRESENTANTE")).inteiro();
    resultado_.NomeRepresentante = q.campo(QStringLiteral("VD_NOMVEN")).texto();
    resultado_.CodFat = q.campo(QStringLiteral("CL_CODFAT")).texto();
    resultado_.EmailRepresentante = q.campo(QStringLiteral("VD_EMAIL")).texto();
    // These are kept as raw QVariants and only checked for a whole number in valorDeGerador, when
    // the generators are set.
    pedidoSrv_ = q.campo(QStringLiteral("PEDIDO_SRV")).valor();
    pedidoItemSrv_ = q.campo(QStringLiteral("PEDIDO_ITEM_SRV")).valor();
    q.fecha();
    return true;
}

// Sets each local generator to the larger of the server value and the highest number already used
// locally, which is the generator's own value or the table's maximum. For example, with a server
// value of 1500, a local generator at 1510 and a highest order of 1512, PEDIDO_SRV becomes 1512; a
// server value of 1600 would give 1600.
void AcessoServidor::ajustaGeradores()
{
    passoGuardado(QStringLiteral("Atualização do ID dos Pedidos não concluída"), [this] {
        // An order typed here but not yet sent holds a number the server's counter has not seen.
        // Moving the counters back to the server's value would hand that number out again, and
        // the duplicate check would then refuse one of the two orders for good.
        fb::Comando usados(c_.dbCorvanta, QStringLiteral(
            "SELECT GEN_ID(PEDIDO_SRV, 0), (SELECT MAX(PEDIDO_SRV) FROM PEDIDOS),"
            " GEN_ID(PEDIDO_ITEM_SRV, 0), (SELECT MAX(PEDIDO_ITEM_SRV) FROM PEDIDOS_ITENS) FROM RDB$DATABASE"));
        usados.abre(c_.TransacaoLocal);
        const auto maiorUsado = [&](int coluna) {
            return std::max(usados.campo(coluna).inteiro64(), usados.campo(coluna + 1).inteiro64()); // null gives 0
        };
        const qint64 pedidoUsado = maiorUsado(0);
        const qint64 itemUsado = maiorUsado(2);
        usados.fecha();

        // Each entry pairs a generator name with the server value kept by autentica and the
        // highest local number read above.
        const std::tuple<QString, const QVariant*, qint64> geradores[] = {
            {QStringLiteral("PEDIDO_SRV"), &pedidoSrv_, pedidoUsado},
            {QStringLiteral("PEDIDO_ITEM_SRV"), &pedidoItemSrv_, itemUsado},
        };
        for (const auto& [gerador, valor, usado] : geradores) {
            fb::Comando q(c_.dbCorvanta);
            // The generators are set one after the other, so an invalid server value for
            // PEDIDO_ITEM_SRV throws after PEDIDO_SRV has already been set.
            q.defineSqlLiteral(QStringLiteral("SET GENERATOR %1 TO %2").arg(gerador).arg(std::max(valorDeGerador(*valor, gerador), usado)));
            q.executa(c_.TransacaoLocal);
        }
    });
}

// Empties six local tables, commits the local transaction, then logs a "Bloqueado" access on the
// server and commits it; concluido is never set on this path.
void AcessoServidor::apagaPorOrdemDoServidor()
{
    for (const char* tabela : {"PRODUTOS", "PEDIDOS", "PEDIDOS_ITENS", "PEDIDOS_HISTORICO", "DOCUMENTOS", "TRANSPORTADORAS"}) {
        try {
            fb::Comando q(c_.dbCorvanta, QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
            q.executa(c_.TransacaoLocal);
        } catch (const fb::ErroBanco&) {
            // Each deletion stands alone: a table that cannot be emptied does not stop the others.
        }
    }
    // The deletions take effect whatever follows.
    c_.TransacaoLocal.commit();
    passoGuardado(QStringLiteral("Data de Atualização no Servidor não concluída"), [this] {
        insereAcessoNoServidor(QStringLiteral("Bloqueado"));
        c_.TransacaoServidor.commit();
    });
    progresso_.acrescenta(QStringLiteral(" OK."));
}

// Adds one CADVEN_ACESSO row through the server transaction without committing it; the callers
// commit. DATA is the server time read in autenticaEBaixa, and both counts go in as 0.
void AcessoServidor::insereAcessoNoServidor(const QString& obs)
{
    fb::Comando q(c_.dbServer, texto({
        QStringLiteral("INSERT INTO CADVEN_ACESSO(CLIENTE, DATA, QTDE_PEDIDOS, VERSAO, OBS, NOME_COMPUTADOR, REPRESENTANTE, V_PRODUTOS, TIPO)"),
        QStringLiteral("     VALUES(:CLIENTE, :DATA, :QTDE_PEDIDOS, :VERSAO, :OBS, :NOME_COMPUTADOR, :REPRESENTANTE, :V_PRODUTOS, :TIPO)"),
    }));
    q.parametro(QStringLiteral("CLIENTE"), resultado_.CodCliente);
    q.parametro(QStringLiteral("DATA"), HoraEmSegundos(xDataServer));
    q.parametro(QStringLiteral("QTDE_PEDIDOS"), 0);
    q.parametro(QStringLiteral("VERSAO"), entrada_.versao);
    q.parametro(QStringLiteral("OBS"), obs);
    q.parametro(QStringLiteral("NOME_COMPUTADOR"), entrada_.nomeComputador);
    q.parametro(QStringLiteral("REPRESENTANTE"), resultado_.Representante);
    q.parametro(QStringLiteral("V_PRODUTOS"), 0);
    q.parametro(QStringLiteral("TIPO"), QStringLiteral("C"));
    q.executa(c_.TransacaoServidor);
}

// Writes the local registration in a fixed order: overdue days, user, shop customer,
// representative, update date, then the server access log, the company data and the photo archive
// reset. Local commits before server, and concluido is set only after that commit step.
void AcessoServidor::RegistraCliente()
{
    // The access log below writes through the server transaction, so one is started when none is
    // open at this point.
    if (!c_.TransacaoServidor.ativa())
        c_.TransacaoServidor.inicia();

    passoGuardado(QString(), [this] {
        fb::Comando q(c_.dbCorvanta, QStringLiteral("UPDATE PARAMETROS SET DIAS_ATRASO_TITULO = :Dias_Atraso_Titulo"));
        q.parametro(QStringLiteral("Dias_Atraso_Titulo"), resultado_.DiasAtrasoTitulo);
        q.executa(c_.TransacaoLocal);
    });

    progresso_.texto(QStringLiteral("Registrando Usuário:"));
    passoGuardado(QStringLiteral("Atualização do Registro de Usuário não concluída"), [this] {
        // The UPDATE has no WHERE, so every USUARIOS row is rewritten; SENHA takes the server's
        // encoded value, the same form the sign-in screen compares with the encoded typed
        // password.
        fb::Comando q(c_.dbCorvanta, texto({
            QStringLiteral("UPDATE USUARIOS"),
            QStringLiteral(" SET USUARIO = :Usuario, COD_USUARIO = :Cod_Usuario, USUARIO_ACESSO = :Usuario_Acesso,"),
            QStringLiteral(" NOME = :Nome, SENHA = :Senha"),
        }));
        q.parametro(QStringLiteral("Usuario"), resultado_.CodCliente);
        q.parametro(QStringLiteral("Cod_Usuario"), FormataComMascara(resultado_.CodCliente, QStringLiteral("000")));
        q.parametro(QStringLiteral("Usuario_Acesso"), resultado_.UsuarioAcesso);
        // The name is cut to its first 50 characters before it is written.
        q.parametro(QStringLiteral("Nome"), resultado_.RazaoCliente.left(50));
        q.parametro(QStringLiteral("Senha"), resultado_.SenhaUsuario);
        q.executa(c_.TransacaoLocal);
    });
    progresso_.acrescenta(Ok);

    // This runs between the user and the representative steps, on the same local transaction, with
    // the server row read again by CodCliente.
    registraLojaEmClientes();

    progresso_.texto(QStringLiteral("Registrando Representante:"));
    // This UPDATE also has no WHERE, so every REPRESENTANTES row takes the representative returned
    // by autentica.
    passoGuardado(QStringLiteral("Atualização do Registro do Representante não concluída"), [this] {
        fb::Comando q(c_.dbCorvanta, texto({
            QStringLiteral("UPDATE REPRESENTANTES"),
            QStringLiteral(" SET REPRESENTANTE = :Representante, COD_REPRESENTANTE = :Cod_Representante,"),
            QStringLiteral(" RAZAO = :Razao, EMAIL = :Email"),
        }));
        q.parametro(QStringLiteral("Representante"), resultado_.Representante);
        q.parametro(QStringLiteral("Cod_Representante"), FormataComMascara(resultado_.Representante, QStringLiteral("000000")));
        q.parametro(QStringLiteral("Razao"), resultado_.NomeRepresentante);
        q.parametro(QStringLiteral("Email"), resultado_.EmailRepresentante);
        q.executa(c_.TransacaoLocal);
    });
    progresso_.acrescenta(Ok);

    progresso_.texto(QStringLiteral("Registrando Data de Atualização:"));
    passoGuardado(QStringLiteral("Atualização da Data de Atualização não concluída"), [this] {
        fb::Comando q(c_.dbCorvanta, texto({QStringLiteral("UPDATE PARAMETROS"),
                                            QStringLiteral(" SET ATUALIZACAO = :Atualizacao")}));
        // The newest product change, not the server time, is stored here, so the next incremental
        // update starts from the products; it is NULL when CADPRO had none.
        q.parametro(QStringLiteral("Atualizacao"), dataOuNula(HoraEmSegundos(xDataServerProdutos)));
        q.executa(c_.TransacaoLocal);
    });
    progresso_.acrescenta(Ok);

    // The access row joins the server transaction and is committed together with the rest at the
    // end.
    passoGuardado(QStringLiteral("Data de Atualização no Servidor não concluída"),
                  [this] { insereAcessoNoServidor(QStringLiteral("Atualização Inicial")); });

    gravaEmpresa(c_, {resultado_.MsgVendasRep, resultado_.CodFat});

    // After a new registration every photo archive counts as not fetched yet.
    try {
        fb::Comando q(c_.dbCorvanta, QStringLiteral("DELETE FROM ARQUIVOS_IMG"));
        q.executa(c_.TransacaoLocal);
    } catch (const fb::ErroBanco&) {
    }

    progresso_.texto(QStringLiteral("Finalizando Atualizações:"));
    passoGuardado(QStringLiteral("Atualização não concluída"), [this] {
        // Local commits first, so a failing server commit comes after the local registration is
        // already kept.
        c_.TransacaoLocal.commit();
        c_.TransacaoServidor.commit();
    });
    resultado_.concluido = true;

    progresso_.acrescenta(Ok);
    progresso_.exibeBarra(false);
    mensagens_.informacao(QStringLiteral("Operação executada com sucesso!"));
}

// Reads the customer from the server again, throwing when it is missing, then picks the local shop
// row, rewrites it with the server's name, code, carrier and freight mode, rewrites the
// representatives, and finally sets the formatted code and the name under a guarded step.
void AcessoServidor::registraLojaEmClientes()
{
    fb::Comando servidor(c_.dbServer, texto({
        QStringLiteral("SELECT c.CL_SEQCLI as Cliente, c.CL_RAZAO, c.CL_MSG_VENDAS, c.CL_CODFAT, c.CL_TRANS, c.CL_MODFRETE,"),
        QStringLiteral("       c.Representante, v.VD_NOMVEN, v.VD_EMAIL"),
        QStringLiteral("  FROM CADCLI c"),
        QStringLiteral("  LEFT JOIN CADVEN v"),
        QStringLiteral("    ON c.Representante = v.Representante"),
        QStringLiteral(" WHERE c.CL_SEQCLI = :Cliente"),
    }));
    servidor.parametro(QStringLiteral("Cliente"), resultado_.CodCliente);
    servidor.abre(c_.TransacaoServidor);
    if (servidor.fim())
        throw fb::ErroBanco(QStringLiteral("Cliente não localizado no servidor."));

    // The table is meant to hold the shop's row alone, but should other rows appear only the
    // shop's is rewritten: the row keyed by the customer being registered, else by the customer
    // registered before, else the lowest key (the installed row has key 0).
    fb::Comando loja(c_.dbCorvanta, texto({
        QStringLiteral("SELECT FIRST 1 CLIENTE FROM CLIENTES"),
        QStringLiteral(" ORDER BY CASE WHEN CLIENTE = :Cliente THEN 0 WHEN CLIENTE = :Registrado THEN 1 ELSE 2 END, CLIENTE"),
    }));
    loja.parametro(QStringLiteral("Cliente"), resultado_.CodCliente);
    loja.parametro(QStringLiteral("Registrado"), clienteRegistrado_);
    loja.abre(c_.TransacaoLocal);
    // With an empty CLIENTES table the key is null, and WHERE CLIENTE = NULL matches no row, so
    // both updates of the shop row change nothing.
    QVariant chaveLoja = loja.fim() ? QVariant() : loja.campo(0).valor();
    loja.fecha();

    const int cliente = servidor.campo(QStringLiteral("Cliente")).inteiro();
    {
        fb::Comando q(c_.dbCorvanta, texto({
            QStringLiteral("UPDATE CLIENTES SET RAZAO = :Razao, Cliente = :Cliente, TRANSPORTADORA = :Transportadora, MODFRETE = :ModFrete"),
            QStringLiteral(" WHERE CLIENTE = :ClienteLoja"),
        }));
        const int transportadora = servidor.campo(QStringLiteral("CL_TRANS")).inteiro();
        const int modFrete = servidor.campo(QStringLiteral("CL_MODFRETE")).inteiro();
        q.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("CL_RAZAO")).texto());
        q.parametro(QStringLiteral("Cliente"), cliente);
        // Codes below 1 are stored as 0: -1 becomes 0, while 5 stays 5.
        q.parametro(QStringLiteral("Transportadora"), transportadora < 1 ? 0 : transportadora);
        q.parametro(QStringLiteral("ModFrete"), modFrete < 1 ? 0 : modFrete);
        q.parametro(QStringLiteral("ClienteLoja"), chaveLoja);
        q.executa(c_.TransacaoLocal);
        // The first update renamed the row's key, so the second update must find it under the new
        // one. For example, a shop row with key 0 and a customer 345 gives UPDATE … WHERE CLIENTE
        // = 0, after which chaveLoja is 345 for the WHERE below.
        if (q.linhasAfetadas() > 0)
            chaveLoja = cliente;
    }

    {
        fb::Comando q(c_.dbCorvanta, texto({
            QStringLiteral("UPDATE REPRESENTANTES SET RAZAO = :Razao, Representante = :Representante, "),
            QStringLiteral("                          EMAIL = :Email"),
        }));
        q.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("VD_NOMVEN")).texto());
        q.parametro(QStringLiteral("Representante"), servidor.campo(QStringLiteral("REPRESENTANTE")).inteiro());
        q.parametro(QStringLiteral("Email"), servidor.campo(QStringLiteral("VD_EMAIL")).texto());
        q.executa(c_.TransacaoLocal);
    }
    servidor.fecha();

    progresso_.texto(QStringLiteral("Registrando Cliente:"));
    // The lambda captures by reference to use chaveLoja as the first update left it.
    passoGuardado(QStringLiteral("Atualização do Registro do Cliente não concluída"), [&] {
        fb::Comando q(c_.dbCorvanta, texto({
            QStringLiteral("UPDATE CLIENTES"),
            QStringLiteral(" SET CLIENTE = :Cliente, COD_CLIENTE = :Cod_Cliente,"),
            QStringLiteral(" RAZAO = :Razao"),
            QStringLiteral(" WHERE CLIENTE = :ClienteLoja"),
        }));
        q.parametro(QStringLiteral("Cliente"), resultado_.CodCliente);
        q.parametro(QStringLiteral("Cod_Cliente"), FormataComMascara(resultado_.CodCliente, QStringLiteral("000000")));
        q.parametro(QStringLiteral("Razao"), resultado_.RazaoCliente);
        q.parametro(QStringLiteral("ClienteLoja"), chaveLoja);
        q.executa(c_.TransacaoLocal);
    });
    progresso_.acrescenta(Ok);
}
