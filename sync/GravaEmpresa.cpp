/*
 * Copies the distributor's company record from CONTROLE on the server into the local PARAMETROS
 * row. Two helpers build the SQL text. The select adds CT_ATUALIZA_ACESSO_CLIENTE only on request,
 * and the update adds DIAS_ATRASO_TITULO only on request, so the bound parameters must follow the
 * same flags. gravaEmpresa reads the first CONTROLE row and binds its columns to the update,
 * passing the SMTP password through the shared Cripto object. It then closes the server query and
 * runs the update on the local transaction.
 */
#include "sync/GravaEmpresa.h"

#include "data/Compartilhados.h"
#include "data/fb/ErroBanco.h"

#include <QStringList>

namespace {

// The SMTP port comes as text; a text that is not a number is stored as no port.
QVariant portaOuNula(const QString& texto)
{
    bool ok = false;
    const int porta = texto.trimmed().toInt(&ok);
    // For example " 587 " trims to 587 and binds the integer, while "abc" or an empty text fails
    // toInt and binds a null QVariant.
    return ok ? QVariant(porta) : QVariant();
}

// The optional column is appended to the last column line, before FROM, so the select names
// CT_ATUALIZA_ACESSO_CLIENTE only when the caller will read it.
QString consultaControle(bool leAtualizaAcessoCliente)
{
    return QStringList{
        QStringLiteral("SELECT CT_EMPRESA, CT_ENDERE, CT_CIDADE, CT_ESTADO, CT_CEP,"),
        QStringLiteral("       CT_FONECTR, CT_FAXCTR, CT_EMAILVENDAS, CT_NOMEEMPRESA, CT_BAIRRO,"),
        QStringLiteral("       CT_SITE, CT_MSG_VENDAS, CT_SENHA_SMTP, CT_SMTP, CT_NUMPORTASMTPREP, CT_AUTENTICASMTPREP,"),
        QStringLiteral("       CT_CONEXAOSEGURASMTPREP, CT_METODOCONEXAOSEGURASMTPREP, CT_MODOCONEXAOSEGURASMTPREP")
            + (leAtualizaAcessoCliente ? QStringLiteral(", CT_ATUALIZA_ACESSO_CLIENTE") : QString()),
        QStringLiteral("  FROM CONTROLE"),
    }.join(QLatin1Char('\n'));
}

// Every SET assignment ends with its own comma, so the optional DIAS_ATRASO_TITULO piece leaves
// the list well formed either way. The caller must bind :Dias_Atraso_Titulo exactly when this flag
// is true.
QString atualizacaoParametros(bool comDiasAtraso)
{
    return QStringList{
        QStringLiteral("UPDATE PARAMETROS SET EMPRESA_NOME = :Empresa_Nome, EMPRESA_RAZAO = :Empresa_Razao,"),
        QStringLiteral("                      EMPRESA_CIDADE = :Empresa_Cidade, EMPRESA_BAIRRO = :Empresa_Bairro,"),
        QStringLiteral("                      EMPRESA_CEP = :Empresa_Cep, EMPRESA_FONE1 = :Empresa_Fone1,"),
        QStringLiteral("                      EMPRESA_FAX = :Empresa_Fax, EMPRESA_EMAIL = :Empresa_Email,"),
        QStringLiteral("                      EMPRESA_ENDERECO = :Empresa_Endereco, EMPRESA_UF = :Empresa_UF,"),
        QStringLiteral("                      EMPRESA_SITE = :Empresa_Site, MSG_VENDAS = :Msg_Vendas,"),
        QStringLiteral("                      MSG_VENDAS_REP = :Msg_Vendas_Rep, EMPRESA_SENHA = :Empresa_Senha,"),
        QStringLiteral("                      EMPRESA_HOST = :Empresa_Host,")
            + (comDiasAtraso ? QStringLiteral(" DIAS_ATRASO_TITULO = :Dias_Atraso_Titulo,") : QString())
            + QStringLiteral(" CEP = :CodFat, N_PORTA_SMTP = :N_Porta_Smtp,"),
        QStringLiteral("                      AUTENTICA_SMTP = :Autentica_Smtp, CONEXAO_SEGURA_SMTP = :Conexao_Segura_Smtp,"),
        QStringLiteral("                      METODO_CONEXAO_SEGURA_SMTP = :Metodo_Conexao_Segura_Smtp,"),
        QStringLiteral("                      MODO_CONEXAO_SEGURA_SMTP = :Modo_Conexao_Segura_Smtp"),
    }.join(QLatin1Char('\n'));
}

} // namespace

QString gravaEmpresa(Compartilhados& c, const DadosEmpresaCliente& dados)
{
    fb::Comando controle(c.dbServer, consultaControle(dados.leAtualizaAcessoCliente));
    controle.abre(c.TransacaoServidor);
    // Only the first CONTROLE row is used. An empty table throws before anything is written
    // locally.
    if (controle.fim())
        throw fb::ErroBanco(QStringLiteral("Parâmetros da empresa não localizados no servidor."));
    // campo reads a column of the current server row as text, so every read must happen before
    // controle.fecha().
    auto campo = [&controle](const char* nome) { return controle.campo(QLatin1String(nome)).texto(); };
    // Read only under the flag, because the column is in the select only then.
    const QString atualizaAcessoCliente = dados.leAtualizaAcessoCliente ? campo("CT_ATUALIZA_ACESSO_CLIENTE") : QString();
    // The password is loaded into the shared Cripto state here, and its hex result is taken later
    // for Empresa_Senha. Nothing may reuse c.Cripto in between.
    c.Cripto.SetText(campo("CT_SENHA_SMTP"));

    // The flag here must match the conditional bind of Dias_Atraso_Titulo below.
    fb::Comando q(c.dbCorvanta, atualizacaoParametros(dados.DiasAtrasoTitulo.has_value()));
    q.parametro(QStringLiteral("Empresa_Nome"), campo("CT_NOMEEMPRESA"));
    q.parametro(QStringLiteral("Empresa_Razao"), campo("CT_EMPRESA"));
    q.parametro(QStringLiteral("Empresa_Cidade"), campo("CT_CIDADE"));
    q.parametro(QStringLiteral("Empresa_Bairro"), campo("CT_BAIRRO"));
    q.parametro(QStringLiteral("Empresa_Cep"), campo("CT_CEP"));
    q.parametro(QStringLiteral("Empresa_Fone1"), campo("CT_FONECTR"));
    q.parametro(QStringLiteral("Empresa_Fax"), campo("CT_FAXCTR"));
    // Only the first 50 characters of the sales e-mail are kept.
    q.parametro(QStringLiteral("Empresa_Email"), campo("CT_EMAILVENDAS").left(50));
    q.parametro(QStringLiteral("Empresa_Endereco"), campo("CT_ENDERE"));
    q.parametro(QStringLiteral("Empresa_UF"), campo("CT_ESTADO"));
    q.parametro(QStringLiteral("Empresa_Site"), campo("CT_SITE"));
    q.parametro(QStringLiteral("Msg_Vendas"), campo("CT_MSG_VENDAS"));
    q.parametro(QStringLiteral("Msg_Vendas_Rep"), dados.MsgVendasRep);
    q.parametro(QStringLiteral("Empresa_Senha"), c.Cripto.CriptoHex());
    q.parametro(QStringLiteral("Empresa_Host"), campo("CT_SMTP"));
    if (dados.DiasAtrasoTitulo)
        q.parametro(QStringLiteral("Dias_Atraso_Titulo"), *dados.DiasAtrasoTitulo);
    // The customer's CodFat goes into PARAMETROS.CEP, while EMPRESA_CEP takes the distributor's
    // CT_CEP.
    q.parametro(QStringLiteral("CodFat"), dados.CodFat);
    q.parametro(QStringLiteral("N_Porta_Smtp"), portaOuNula(campo("CT_NUMPORTASMTPREP")));
    q.parametro(QStringLiteral("Autentica_Smtp"), campo("CT_AUTENTICASMTPREP"));
    q.parametro(QStringLiteral("Conexao_Segura_Smtp"), campo("CT_CONEXAOSEGURASMTPREP"));
    q.parametro(QStringLiteral("Metodo_Conexao_Segura_Smtp"), campo("CT_METODOCONEXAOSEGURASMTPREP"));
    q.parametro(QStringLiteral("Modo_Conexao_Segura_Smtp"), campo("CT_MODOCONEXAOSEGURASMTPREP"));
    // The server query is closed only after all its fields are read, and before the local update
    // runs.
    controle.fecha();
    q.executa(c.TransacaoLocal);
    // Empty unless dados.leAtualizaAcessoCliente was set.
    return atualizaAcessoCliente;
}
