// The end of an update: log row, watermark, customer and company data, one commit of both
// databases, then the launcher.
#include "sync/Atualizacao.h"

#include "data/Compartilhados.h"
#include "data/fb/ErroBanco.h"
#include "sync/ExecucaoProtegida.h"
#include "sync/GravaEmpresa.h"
#include "sync/TextosDownload.h"

#include <QDebug>

namespace {

const QString Ok = QStringLiteral(" OK");

using TextosDownload::texto;

// Zero and negative codes from the server both become 0: -1 gives 0, and 3 stays 3.
int positivoOuZero(int valor)
{
    return valor < 1 ? 0 : valor;
}

// These select columns are added only when discounts are wanted; the leading comma continues the
// column list built in gravaCliente.
const QStringList LinhasDescontosCliente{
    QStringLiteral("       , c.CL_DESCONTO01, c.CL_DESCONTO02, c.CL_DESCONTO03, c.CL_DESCONTO04, c.CL_DESCONTO05,"),
    QStringLiteral("       c.CL_DESCONTO06, c.CL_DESCONTO07"),
};
const QStringList ClienteComRepresentante{
    QStringLiteral("  FROM CADCLI c"),
    QStringLiteral("  LEFT JOIN CADVEN v"),
    QStringLiteral("    ON c.Representante = v.Representante"),
    QStringLiteral(" WHERE c.CL_SEQCLI = :Cliente"),
};
// These are the matching SET assignments; each :DESCONTOnn is filled in a loop from the
// CL_DESCONTOnn column with the same number.
const QStringList AtribuicaoDescontosCliente{
    QStringLiteral(" , DESCONTO01 = :DESCONTO01, DESCONTO02 = :DESCONTO02,"),
    QStringLiteral(" DESCONTO03 = :DESCONTO03, DESCONTO04 = :DESCONTO04, DESCONTO05 = :DESCONTO05,"),
    QStringLiteral(" DESCONTO06 = :DESCONTO06, DESCONTO07 = :DESCONTO07"),
};

} // namespace

void Atualizacao::FinalizaAtualizacao()
{
    // The server transaction is started only if none is open, so one left running by earlier steps
    // is reused and still committed below.
    if (!c_.TransacaoServidor.ativa())
        c_.TransacaoServidor.inicia();

    // Each step runs under passoGuardado, so a failure surfaces as a FalhaPasso carrying that
    // step's message.
    passoGuardado(QStringLiteral("Data de Atualização no Servidor não concluída"),
                  [this] { insereAcessoNoServidor(observacao(entrada_.tipo), c_.TransacaoServidor); });

    progresso_.texto(QStringLiteral("Registrando Data de Atualização:"));
    passoGuardado(QStringLiteral("Data de Atualização não concluída"), [this] {
        fb::Comando q(c_.dbCorvanta, texto({QStringLiteral("UPDATE PARAMETROS"),
                                            QStringLiteral(" SET ATUALIZACAO = :Atualizacao, DESC_MAX = :Desc_Max")}));
        // A server without products keeps the watermark where it was.
        const QDateTime marca = xDataServerProdutos.isValid() ? xDataServerProdutos : ultimaAtualizacao_;
        // When neither date is valid, the parameter is null and ATUALIZACAO is set to NULL.
        q.parametro(QStringLiteral("Atualizacao"), marca.isValid() ? QVariant(marca) : QVariant());
        q.parametro(QStringLiteral("Desc_Max"), resultado_.DescMax);
        q.executa(c_.TransacaoLocal);
    });
    progresso_.acrescenta(Ok);

    // In a price update the customer step is guarded; otherwise its errors, such as the missing
    // customer, pass out as they are, with their own text.
    if (precos())
        passoGuardado(QStringLiteral("Atualização Cliente/Representante não concluída"), [this] { gravaCliente(false); });
    else
        gravaCliente(true);

    passoGuardado(QStringLiteral("Atualização Empresa não concluída"), [this] {
        // This runs after gravaCliente, which filled CodFat and MsgVendasRep from the server row;
        // the returned flag later decides, in atualizaLancador, whether the launcher is fetched.
        atualizaAcessoCliente_ = gravaEmpresa(c_, {resultado_.MsgVendasRep, resultado_.CodFat, resultado_.DiasAtrasoTitulo, true});
    });

    progresso_.texto(QStringLiteral("Finalizando Atualizações:"));
    passoGuardado(QStringLiteral("Atualização não concluída"), [this] {
        c_.TransacaoLocal.commit();
        c_.TransacaoServidor.commit();
    });
    // Set only once both commits have returned; any throw above leaves it false.
    resultado_.concluida = true;
    progresso_.acrescenta(Ok);
}

// The customer's row in CLIENTES is the shop's own, keyed by its customer number since the
// sign-in; the table may hold the shop's customers too, so only that row is written. The price
// update leaves the carrier, freight mode and the representative's e-mail as they are.
void Atualizacao::gravaCliente(bool cadastroCompleto)
{
    // The discount columns are read and written only for this company name; for any other, both
    // the query and the update leave them out.
    const bool descontos = entrada_.empresaNome == QLatin1String("TALMOR");
    // cadastroCompleto adds the carrier, the freight mode and the representative's e-mail to the
    // select, matching the extra parameters set below.
    QStringList consulta{
        QStringLiteral("SELECT c.CL_SEQCLI as Cliente, c.CL_RAZAO, c.CL_MSG_VENDAS, c.CL_CODFAT,")
            + (cadastroCompleto ? QStringLiteral(" c.CL_TRANS, c.CL_MODFRETE,") : QString()),
        QStringLiteral("       c.Representante, v.VD_NOMVEN") + (cadastroCompleto ? QStringLiteral(", v.VD_EMAIL") : QString()),
    };
    if (descontos)
        consulta << LinhasDescontosCliente;
    // The shared FROM, JOIN and WHERE lines close the query; the LEFT JOIN keeps the customer when
    // no representative matches, and the v columns are then null.
    fb::Comando servidor(c_.dbServer, texto(consulta + ClienteComRepresentante));
    servidor.parametro(QStringLiteral("Cliente"), resultado_.CodCliente);
    servidor.abre(c_.TransacaoServidor);
    // No row means the shop's customer number is unknown on the server; the error stops the
    // finishing steps before CLIENTES is written.
    if (servidor.fim())
        throw fb::ErroBanco(QStringLiteral("Cliente não localizado no servidor."));
    // Kept in the result for gravaEmpresa, which runs next.
    resultado_.CodFat = servidor.campo(QStringLiteral("CL_CODFAT")).texto();
    resultado_.MsgVendasRep = servidor.campo(QStringLiteral("CL_MSG_VENDAS")).texto();

    QStringList cliente{QStringLiteral("UPDATE CLIENTES SET RAZAO = :Razao, Cliente = :Cliente")
                        + (cadastroCompleto ? QStringLiteral(", TRANSPORTADORA = :Transportadora, MODFRETE = :ModFrete")
                                            : QString())};
    if (descontos)
        cliente << AtribuicaoDescontosCliente;
    cliente << QStringLiteral(" WHERE CLIENTE = :ClienteLoja");
    fb::Comando q(c_.dbCorvanta, texto(cliente));
    q.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("CL_RAZAO")).texto());
    // The server's customer number, selected under the alias Cliente, goes into the Cliente
    // column; the row itself is found by the result's CodCliente.
    q.parametro(QStringLiteral("Cliente"), servidor.campo(QStringLiteral("CLIENTE")).inteiro());
    if (cadastroCompleto) {
        q.parametro(QStringLiteral("Transportadora"), positivoOuZero(servidor.campo(QStringLiteral("CL_TRANS")).inteiro()));
        q.parametro(QStringLiteral("ModFrete"), positivoOuZero(servidor.campo(QStringLiteral("CL_MODFRETE")).inteiro()));
    }
    q.parametro(QStringLiteral("ClienteLoja"), resultado_.CodCliente);
    // Builds the names DESCONTO01 to DESCONTO07, two digits with a leading zero: n = 7 gives
    // DESCONTO07, read from CL_DESCONTO07.
    for (int n = 1; descontos && n <= 7; ++n) {
        const QString nome = QStringLiteral("DESCONTO%1").arg(n, 2, 10, QLatin1Char('0'));
        q.parametro(nome, servidor.campo(QStringLiteral("CL_") + nome).real());
    }
    q.executa(c_.TransacaoLocal);

    // There is no WHERE clause, so every row of REPRESENTANTES is set to the customer's
    // representative.
    fb::Comando representante(c_.dbCorvanta,
                              cadastroCompleto
                                  ? texto({
                                        QStringLiteral("UPDATE REPRESENTANTES SET RAZAO = :Razao, Representante = :Representante, "),
                                        QStringLiteral("                          EMAIL = :Email"),
                                    })
                                  : QStringLiteral("UPDATE REPRESENTANTES SET RAZAO = :Razao, Representante = :Representante"));
    representante.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("VD_NOMVEN")).texto());
    representante.parametro(QStringLiteral("Representante"), servidor.campo(QStringLiteral("REPRESENTANTE")).inteiro());
    if (cadastroCompleto)
        representante.parametro(QStringLiteral("Email"), servidor.campo(QStringLiteral("VD_EMAIL")).texto());
    representante.executa(c_.TransacaoLocal);
    // The server cursor stays open until here because the representative's values are read from
    // the same row.
    servidor.fecha();
}

// After the commit: the data update stands whatever happens to the launcher, and a launcher
// that is missing, unsigned or tampered with leaves the installed one as it was.
void Atualizacao::atualizaLancador()
{
    // Only the value "T" returned by gravaEmpresa lets the launcher be fetched; anything else ends
    // here with nothing reported.
    if (atualizaAcessoCliente_ != QLatin1String("T"))
        return;
    Progresso& informacao = progresso_.informacao();
    informacao.texto(QStringLiteral("Acessando servidor:"));
    SituacaoLancador situacao;
    // A null lancador is reported the same way as a refused launcher.
    if (!lancador_) {
        situacao.motivo = QStringLiteral("busca do aplicativo indisponível nesta versão");
    } else {
        try {
            situacao = lancador_(PedidoLancador{entrada_.tipo, entrada_.empresaNome}, informacao);
        } catch (const std::exception& e) {
            situacao.motivo = QString::fromUtf8(e.what());
        }
    }
    if (situacao.instalado) {
        informacao.texto(QStringLiteral("Atualização OK"));
        progresso_.texto(QStringLiteral("Atualizando aplicativo: OK"));
        return;
    }
    // A refusal is logged and stored in the result for the caller to show.
    qWarning().noquote() << "Lançador não instalado:" << situacao.motivo;
    resultado_.lancadorRecusado = true;
    resultado_.motivoLancador = situacao.motivo;
    resultado_.avisoLancador = situacao.aviso;
    progresso_.texto(QStringLiteral("Atualizando aplicativo: não instalado (%1)").arg(situacao.motivo));
}
