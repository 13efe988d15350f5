// The end of an update: log row, watermark, customer and company data, one commit of both
// databases, then the launcher.
#include "sync/Atualizacao.h"

#include "data/Compartilhados.h"
#include "data/fb/ErroBanco.h"
#include "sync/ExecucaoProtegida.h"

#include <QDebug>

namespace {

const QString Ok = QStringLiteral(" OK");

QString texto(const QStringList& linhas)
{
    return linhas.join(QLatin1Char('\n'));
}

int positivoOuZero(int valor)
{
    return valor < 1 ? 0 : valor;
}

QVariant portaOuNula(const QString& texto)
{
    bool ok = false;
    const int porta = texto.trimmed().toInt(&ok);
    return ok ? QVariant(porta) : QVariant();
}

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
const QStringList AtribuicaoDescontosCliente{
    QStringLiteral(" , DESCONTO01 = :DESCONTO01, DESCONTO02 = :DESCONTO02,"),
    QStringLiteral(" DESCONTO03 = :DESCONTO03, DESCONTO04 = :DESCONTO04, DESCONTO05 = :DESCONTO05,"),
    QStringLiteral(" DESCONTO06 = :DESCONTO06, DESCONTO07 = :DESCONTO07"),
};

} // namespace

void Atualizacao::FinalizaAtualizacao()
{
    if (!c_.TransacaoServidor.ativa())
        c_.TransacaoServidor.inicia();

    passoGuardado(QStringLiteral("Data de Atualização no Servidor não concluída"),
                  [this] { insereAcessoNoServidor(observacao(entrada_.tipo), c_.TransacaoServidor); });

    progresso_.texto(QStringLiteral("Registrando Data de Atualização:"));
    passoGuardado(QStringLiteral("Data de Atualização não concluída"), [this] {
        fb::Comando q(c_.dbCorvanta, texto({QStringLiteral("UPDATE PARAMETROS"),
                                            QStringLiteral(" SET ATUALIZACAO = :Atualizacao, DESC_MAX = :Desc_Max")}));
        // A server without products keeps the watermark where it was.
        const QDateTime marca = xDataServerProdutos.isValid() ? xDataServerProdutos : ultimaAtualizacao_;
        q.parametro(QStringLiteral("Atualizacao"), marca.isValid() ? QVariant(marca) : QVariant());
        q.parametro(QStringLiteral("Desc_Max"), resultado_.DescMax);
        q.executa(c_.TransacaoLocal);
    });
    progresso_.acrescenta(Ok);

    if (precos())
        passoGuardado(QStringLiteral("Atualização Cliente/Representante não concluída"), [this] { gravaClientePrecos(); });
    else
        gravaClienteCadastro();

    passoGuardado(QStringLiteral("Atualização Empresa não concluída"), [this] { gravaEmpresa(); });

    progresso_.texto(QStringLiteral("Finalizando Atualizações:"));
    passoGuardado(QStringLiteral("Atualização não concluída"), [this] {
        c_.TransacaoLocal.commit();
        c_.TransacaoServidor.commit();
    });
    resultado_.concluida = true;
    progresso_.acrescenta(Ok);
}

// The customer's row in CLIENTES is the shop's own, keyed by its customer number since the
// sign-in; the table may hold the shop's customers too, so only that row is written.
void Atualizacao::gravaClienteCadastro()
{
    const bool descontos = entrada_.empresaNome == QLatin1String("TALMOR");
    QStringList consulta{
        QStringLiteral("SELECT c.CL_SEQCLI as Cliente, c.CL_RAZAO, c.CL_MSG_VENDAS, c.CL_CODFAT, c.CL_TRANS, c.CL_MODFRETE,"),
        QStringLiteral("       c.Representante, v.VD_NOMVEN, v.VD_EMAIL"),
    };
    if (descontos)
        consulta << LinhasDescontosCliente;
    fb::Comando servidor(c_.dbServer, texto(consulta + ClienteComRepresentante));
    servidor.parametro(QStringLiteral("Cliente"), resultado_.CodCliente);
    servidor.abre(c_.TransacaoServidor);
    if (servidor.fim())
        throw fb::ErroBanco(QStringLiteral("Cliente não localizado no servidor."));
    resultado_.CodFat = servidor.campo(QStringLiteral("CL_CODFAT")).texto();
    resultado_.MsgVendasRep = servidor.campo(QStringLiteral("CL_MSG_VENDAS")).texto();

    QStringList cliente{QStringLiteral(
        "UPDATE CLIENTES SET RAZAO = :Razao, Cliente = :Cliente, TRANSPORTADORA = :Transportadora, MODFRETE = :ModFrete")};
    if (descontos)
        cliente << AtribuicaoDescontosCliente;
    cliente << QStringLiteral(" WHERE CLIENTE = :ClienteLoja");
    fb::Comando q(c_.dbCorvanta, texto(cliente));
    q.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("CL_RAZAO")).texto());
    q.parametro(QStringLiteral("Cliente"), servidor.campo(QStringLiteral("CLIENTE")).inteiro());
    q.parametro(QStringLiteral("Transportadora"), positivoOuZero(servidor.campo(QStringLiteral("CL_TRANS")).inteiro()));
    q.parametro(QStringLiteral("ModFrete"), positivoOuZero(servidor.campo(QStringLiteral("CL_MODFRETE")).inteiro()));
    q.parametro(QStringLiteral("ClienteLoja"), resultado_.CodCliente);
    for (int n = 1; descontos && n <= 7; ++n) {
        const QString nome = QStringLiteral("DESCONTO%1").arg(n, 2, 10, QLatin1Char('0'));
        q.parametro(nome, servidor.campo(QStringLiteral("CL_") + nome).real());
    }
    q.executa(c_.TransacaoLocal);

    fb::Comando representante(c_.dbCorvanta, texto({
        QStringLiteral("UPDATE REPRESENTANTES SET RAZAO = :Razao, Representante = :Representante, "),
        QStringLiteral("                          EMAIL = :Email"),
    }));
    representante.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("VD_NOMVEN")).texto());
    representante.parametro(QStringLiteral("Representante"), servidor.campo(QStringLiteral("REPRESENTANTE")).inteiro());
    representante.parametro(QStringLiteral("Email"), servidor.campo(QStringLiteral("VD_EMAIL")).texto());
    representante.executa(c_.TransacaoLocal);
    servidor.fecha();
}

void Atualizacao::gravaClientePrecos()
{
    const bool descontos = entrada_.empresaNome == QLatin1String("TALMOR");
    QStringList consulta{
        QStringLiteral("SELECT c.CL_SEQCLI as Cliente, c.CL_RAZAO, c.CL_MSG_VENDAS, c.CL_CODFAT,"),
        QStringLiteral("       c.Representante, v.VD_NOMVEN"),
    };
    if (descontos)
        consulta << LinhasDescontosCliente;
    fb::Comando servidor(c_.dbServer, texto(consulta + ClienteComRepresentante));
    servidor.parametro(QStringLiteral("Cliente"), resultado_.CodCliente);
    servidor.abre(c_.TransacaoServidor);
    if (servidor.fim())
        throw fb::ErroBanco(QStringLiteral("Cliente não localizado no servidor."));
    resultado_.CodFat = servidor.campo(QStringLiteral("CL_CODFAT")).texto();
    resultado_.MsgVendasRep = servidor.campo(QStringLiteral("CL_MSG_VENDAS")).texto();

    QStringList cliente{QStringLiteral("UPDATE CLIENTES SET RAZAO = :Razao, Cliente = :Cliente")};
    if (descontos)
        cliente << AtribuicaoDescontosCliente;
    cliente << QStringLiteral(" WHERE CLIENTE = :ClienteLoja");
    fb::Comando q(c_.dbCorvanta, texto(cliente));
    q.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("CL_RAZAO")).texto());
    q.parametro(QStringLiteral("Cliente"), servidor.campo(QStringLiteral("CLIENTE")).inteiro());
    q.parametro(QStringLiteral("ClienteLoja"), resultado_.CodCliente);
    for (int n = 1; descontos && n <= 7; ++n) {
        const QString nome = QStringLiteral("DESCONTO%1").arg(n, 2, 10, QLatin1Char('0'));
        q.parametro(nome, servidor.campo(QStringLiteral("CL_") + nome).real());
    }
    q.executa(c_.TransacaoLocal);

    fb::Comando representante(c_.dbCorvanta,
                              QStringLiteral("UPDATE REPRESENTANTES SET RAZAO = :Razao, Representante = :Representante"));
    representante.parametro(QStringLiteral("Razao"), servidor.campo(QStringLiteral("VD_NOMVEN")).texto());
    representante.parametro(QStringLiteral("Representante"), servidor.campo(QStringLiteral("REPRESENTANTE")).inteiro());
    representante.executa(c_.TransacaoLocal);
    servidor.fecha();
}

void Atualizacao::gravaEmpresa()
{
    fb::Comando controle(c_.dbServer, texto({
        QStringLiteral("SELECT CT_EMPRESA, CT_ENDERE, CT_CIDADE, CT_ESTADO, CT_CEP,"),
        QStringLiteral("       CT_FONECTR, CT_FAXCTR, CT_EMAILVENDAS, CT_NOMEEMPRESA, CT_BAIRRO,"),
        QStringLiteral("       CT_SITE, CT_MSG_VENDAS, CT_SENHA_SMTP, CT_SMTP, CT_NUMPORTASMTPREP, CT_AUTENTICASMTPREP,"),
        QStringLiteral("       CT_CONEXAOSEGURASMTPREP, CT_METODOCONEXAOSEGURASMTPREP, CT_MODOCONEXAOSEGURASMTPREP, CT_ATUALIZA_ACESSO_CLIENTE"),
        QStringLiteral("  FROM CONTROLE"),
    }));
    controle.abre(c_.TransacaoServidor);
    if (controle.fim())
        throw fb::ErroBanco(QStringLiteral("Parâmetros da empresa não localizados no servidor."));
    auto campo = [&controle](const char* nome) { return controle.campo(QLatin1String(nome)).texto(); };
    atualizaAcessoCliente_ = campo("CT_ATUALIZA_ACESSO_CLIENTE");
    c_.Cripto.SetText(campo("CT_SENHA_SMTP"));

    fb::Comando q(c_.dbCorvanta, texto({
        QStringLiteral("UPDATE PARAMETROS SET EMPRESA_NOME = :Empresa_Nome, EMPRESA_RAZAO = :Empresa_Razao,"),
        QStringLiteral("                      EMPRESA_CIDADE = :Empresa_Cidade, EMPRESA_BAIRRO = :Empresa_Bairro,"),
        QStringLiteral("                      EMPRESA_CEP = :Empresa_Cep, EMPRESA_FONE1 = :Empresa_Fone1,"),
        QStringLiteral("                      EMPRESA_FAX = :Empresa_Fax, EMPRESA_EMAIL = :Empresa_Email,"),
        QStringLiteral("                      EMPRESA_ENDERECO = :Empresa_Endereco, EMPRESA_UF = :Empresa_UF,"),
        QStringLiteral("                      EMPRESA_SITE = :Empresa_Site, MSG_VENDAS = :Msg_Vendas,"),
        QStringLiteral("                      MSG_VENDAS_REP = :Msg_Vendas_Rep, EMPRESA_SENHA = :Empresa_Senha,"),
        QStringLiteral("                      EMPRESA_HOST = :Empresa_Host, DIAS_ATRASO_TITULO = :Dias_Atraso_Titulo, CEP = :Cep, N_PORTA_SMTP = :N_Porta_Smtp,"),
        QStringLiteral("                      AUTENTICA_SMTP = :Autentica_Smtp, CONEXAO_SEGURA_SMTP = :Conexao_Segura_Smtp,"),
        QStringLiteral("                      METODO_CONEXAO_SEGURA_SMTP = :Metodo_Conexao_Segura_Smtp,"),
        QStringLiteral("                      MODO_CONEXAO_SEGURA_SMTP = :Modo_Conexao_Segura_Smtp"),
    }));
    q.parametro(QStringLiteral("Empresa_Nome"), campo("CT_NOMEEMPRESA"));
    q.parametro(QStringLiteral("Empresa_Razao"), campo("CT_EMPRESA"));
    q.parametro(QStringLiteral("Empresa_Cidade"), campo("CT_CIDADE"));
    q.parametro(QStringLiteral("Empresa_Bairro"), campo("CT_BAIRRO"));
    q.parametro(QStringLiteral("Empresa_Cep"), campo("CT_CEP"));
    q.parametro(QStringLiteral("Empresa_Fone1"), campo("CT_FONECTR"));
    q.parametro(QStringLiteral("Empresa_Fax"), campo("CT_FAXCTR"));
    q.parametro(QStringLiteral("Empresa_Email"), campo("CT_EMAILVENDAS").left(50));
    q.parametro(QStringLiteral("Empresa_Endereco"), campo("CT_ENDERE"));
    q.parametro(QStringLiteral("Empresa_UF"), campo("CT_ESTADO"));
    q.parametro(QStringLiteral("Empresa_Site"), campo("CT_SITE"));
    q.parametro(QStringLiteral("Msg_Vendas"), campo("CT_MSG_VENDAS"));
    q.parametro(QStringLiteral("Msg_Vendas_Rep"), resultado_.MsgVendasRep);
    q.parametro(QStringLiteral("Empresa_Senha"), c_.Cripto.CriptoHex());
    q.parametro(QStringLiteral("Empresa_Host"), campo("CT_SMTP"));
    q.parametro(QStringLiteral("Dias_Atraso_Titulo"), resultado_.DiasAtrasoTitulo);
    q.parametro(QStringLiteral("Cep"), resultado_.CodFat);
    q.parametro(QStringLiteral("N_Porta_Smtp"), portaOuNula(campo("CT_NUMPORTASMTPREP")));
    q.parametro(QStringLiteral("Autentica_Smtp"), campo("CT_AUTENTICASMTPREP"));
    q.parametro(QStringLiteral("Conexao_Segura_Smtp"), campo("CT_CONEXAOSEGURASMTPREP"));
    q.parametro(QStringLiteral("Metodo_Conexao_Segura_Smtp"), campo("CT_METODOCONEXAOSEGURASMTPREP"));
    q.parametro(QStringLiteral("Modo_Conexao_Segura_Smtp"), campo("CT_MODOCONEXAOSEGURASMTPREP"));
    controle.fecha();
    q.executa(c_.TransacaoLocal);
}

// After the commit: the data update stands whatever happens to the launcher, and a launcher
// that is missing, unsigned or tampered with leaves the installed one as it was.
void Atualizacao::atualizaLancador()
{
    if (atualizaAcessoCliente_ != QLatin1String("T"))
        return;
    Progresso& informacao = progresso_.informacao();
    informacao.texto(QStringLiteral("Acessando servidor:"));
    SituacaoLancador situacao;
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
    qWarning().noquote() << "Lançador não instalado:" << situacao.motivo;
    resultado_.lancadorRecusado = true;
    resultado_.motivoLancador = situacao.motivo;
    progresso_.texto(QStringLiteral("Atualizando aplicativo: não instalado (%1)").arg(situacao.motivo));
}
