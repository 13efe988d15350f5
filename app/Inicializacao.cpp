/*
 * Runs the client's start-up in a fixed order, writing into Globais and into the connections and
 * ciphers of Compartilhados. executa depends on that order: the folders come before the server
 * choice, which checks a file in the program folder; the ciphers come before preparaConexoes
 * deciphers the server password; and the local database opens before any query. Every local query
 * reuses the one command ConsultaLocal, so each helper sets its own SQL on it before use. Database
 * exceptions are caught once in executa, while the two PARAMETROS readers catch their own and end
 * as FalhaParametros.
 */
#include "app/Inicializacao.h"

#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "data/Mensagens.h"
#include "data/Plataforma.h"
#include "data/AtualizacaoBanco.h"
#include "data/Compartilhados.h"
#include "data/Texto.h"
#include "launcher/Lancador.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

#include <stdexcept>

namespace {

const QString SuporteComPonto = QStringLiteral("Entre em contato com o nosso suporte.");

// The company's server inside its own network, used when "ParametrosExp.dat" is present.
struct BancoRede
{
    const char* empresa;
    const char* banco;
};
// Read by bancoRede; each entry pairs a company name with its database path on the network server.
constexpr BancoRede bancosRede[] = {
    {"brevik", "c:\\Corvanta\\alderan\\dados\\alderan.FDB"},
    {"dunmere", "c:\\Dunmere\\dados\\Dunmere.FDB"},
    {"elvorin", "c:\\Elvorin\\dados\\Elvorin.FDB"},
    {"faroway", "c:\\Faroway\\dados\\Faroway.FDB"},
    {"galdren", "c:\\Galdren\\dados\\Galdren.FDB"},
    {"hesparo", "c:\\Hesparo\\Dados\\Hesparo.fdb"},
    {"castova", "c:\\Castova\\Dados\\Castova.fdb"},
};

// Exact, case-sensitive match on the company name; an empty result means no network server for it,
// and defineServidor then keeps the internet server.
QString bancoRede(const QString& empresa)
{
    for (const BancoRede& b : bancosRede) {
        if (empresa == QLatin1String(b.empresa))
            return QString::fromLatin1(b.banco);
    }
    return {};
}

} // namespace

QString TituloTelaInicial(const Globais& globais)
{
    return QStringLiteral("Corvanta Network - Cliente - Versão ") + globais.Versao;
}

Inicializacao::Inicializacao(Plataforma& plataforma, Mensagens& mensagens,
                             const Configuracoes& configuracoes, Compartilhados& compartilhados,
                             Globais& globais, CarregadorImagens carregaImagens)
    : plataforma_(plataforma)
    , mensagens_(mensagens)
    , configuracoes_(configuracoes)
    , c_(compartilhados)
    , g_(globais)
    , carregaImagens_(carregaImagens)
{
}

FimInicializacao Inicializacao::executa(const QString& pastaPrograma)
{
    // Checked before the try: this end needs no database and is not reported as a database
    // failure.
    if (!plataforma_.janelaExiste(Lancador::TituloJanela)) {
        mensagens_.informacao(QStringLiteral("Para abrir o sistema executar o arquivo ZuziroRevedav.exe"));
        return FimInicializacao::SemLancador;
    }
    try {
        // Any std::exception thrown from here through the Representante read ends as FalhaBanco,
        // except inside leMascaras and leParametros, which catch their own.
        plataforma_.encerraProcessos(Lancador::Executavel);
        preparaCifras();
        definePastas(pastaPrograma);
        defineServidor();
        defineFtp();
        preparaConexoes();
        recifraSenhas();
        gravaVersao();
        if (!videoAdequado())
            return FimInicializacao::VideoInadequado;
        g_.CodCliente = leInteiro(QStringLiteral("Usuario"), QStringLiteral("USUARIOS"));
        // A separate command on the local connection, so the upgrades leave ConsultaLocal as it
        // was.
        fb::Comando qrAux1(c_.dbCorvanta);
        AplicaAtualizacoes(qrAux1);
        if (!leMascaras())
            return FimInicializacao::FalhaParametros;
        // Upper-cased and cut to 20 characters, e.g. "caixa-loja-principal-01" becomes
        // "CAIXA-LOJA-PRINCIPAL"; it is set before atribuiArquivosImagem, which writes it.
        g_.NomeComputador = plataforma_.nomeComputador().toUpper().left(20);
        atribuiArquivosImagem();
        if (!leParametros())
            return FimInicializacao::FalhaParametros;
        g_.Representante = leInteiro(QStringLiteral("Representante"), QStringLiteral("REPRESENTANTES"));
    } catch (const std::exception& e) {
        // What no step guards (the local database missing or unreadable, a
        // cipher without its key) ends the start-up with the cause.
        mensagens_.erro(QString::fromUtf8(e.what()));
        return FimInicializacao::FalhaBanco;
    }
    // Outside the try: the picture loader reports failure through its boolean, and the colours are
    // set only after it succeeds.
    if (!carregaImagensECores())
        return FimInicializacao::FalhaImagens;
    return FimInicializacao::Concluida;
}

void Inicializacao::preparaCifras()
{
    // Both ciphers get the same key; recifra relies on this to pass a value from one to the other
    // without changing its meaning.
    c_.Cripto.SetKey(configuracoes_.chaveCriptografia());
    c_.Cripto2.SetKey(configuracoes_.chaveCriptografia());
}

QString Inicializacao::decifra(const QString& hexadecimal)
{
    // Works through Cripto's own state, so it replaces whatever Cripto held; the result is the
    // plain text of the hexadecimal input.
    c_.Cripto.SetCriptoHex(hexadecimal);
    return c_.Cripto.Text();
}

void Inicializacao::definePastas(const QString& pastaPrograma)
{
    // Adds a slash only when missing, e.g. "C:/App" becomes "C:/App/" while "C:/App/" stays as it
    // is, so the paths below join with exactly one separator.
    g_.CaminhoSistema = pastaPrograma.endsWith(QLatin1Char('/')) ? pastaPrograma
                                                                 : pastaPrograma + QLatin1Char('/');
    g_.CaminhoImagens = g_.CaminhoSistema + QStringLiteral("imagem/");
    g_.ArquivoAnimacao = g_.CaminhoSistema + QStringLiteral("ldi.tmp");
}

void Inicializacao::defineServidor()
{
    g_.BancoServidor = configuracoes_.servidorLocalizacaoInternet();
    // The alternative stays the internet server even when the network server replaces
    // BancoServidor below.
    g_.BancoServidorAlternativo = g_.BancoServidor;
    const QString rede = bancoRede(g_.Empresa);
    // Needs both the marker file in the program folder and a table entry for g_.Empresa; the value
    // then becomes the network host, a colon, and the table's path.
    if (QFileInfo::exists(g_.CaminhoSistema + QStringLiteral("ParametrosExp.dat")) && !rede.isEmpty())
        g_.BancoServidor = configuracoes_.servidorRedeHost() + QLatin1Char(':') + rede;
}

void Inicializacao::defineFtp()
{
    g_.FtpHost = configuracoes_.ftpHost();
    g_.FtpUsuario = configuracoes_.ftpUsuario();
    g_.FtpSenha = configuracoes_.ftpSenha();
    // The remote folder follows the company, e.g. company "loja" gives "Web/loja".
    g_.FtpPasta = QStringLiteral("Web/") + g_.Empresa;
}

void Inicializacao::preparaConexoes()
{
    // The local account comes from the configuration for the path in g_.BancoLocal; only the local
    // connection is opened here, the server one is only configured.
    const fb::Conexao::Parametros loja = configuracoes_.contaBancoLoja(g_.BancoLocal);
    c_.dbCorvanta.defineBanco(loja.banco);
    c_.dbCorvanta.defineUsuario(loja.usuario);
    c_.dbCorvanta.defineSenha(loja.senha);
    c_.dbServer.defineBanco(g_.BancoServidor);
    // Needs preparaCifras first, since the stored server password is hexadecimal cipher text.
    c_.dbServer.defineSenha(decifra(configuracoes_.senhaServidorCifrada()));
    c_.dbCorvanta.abre();
}

// Read with the second cipher, written with the first: both hold the same key,
// so each value keeps its meaning and ends in canonical upper-case hexadecimal.
void Inicializacao::recifra(const QStringList& consulta, const QString& atualizacao,
                            const QString& parametro)
{
    fb::Comando& q = c_.ConsultaLocal;
    q.defineSql(consulta.join(QLatin1Char('\n')));
    q.abre(c_.transacaoLocal());
    // A missing row or a NULL value leaves the table untouched.
    const bool temValor = !q.fim() && !q.campo(0).nulo();
    const QString valor = temValor ? q.campo(0).texto() : QString();
    q.fecha();
    if (!temValor)
        return;
    c_.Cripto2.SetCriptoHex(valor);
    // Deciphered with Cripto2 and enciphered again with Cripto; with equal keys, the comparison
    // below tests only how the hexadecimal is written.
    c_.Cripto.SetText(c_.Cripto2.Text());
    // Most starts find it canonical already; not writing then leaves the row to a download
    // that may hold it on another counter.
    if (c_.Cripto.CriptoHex() == valor)
        return;
    q.defineSql(atualizacao);
    // The UPDATE has no WHERE clause, so every row of the table receives the value read from the
    // first row.
    q.parametro(parametro, c_.Cripto.CriptoHex());
    q.executa(c_.transacaoLocal());
}

void Inicializacao::recifraSenhas()
{
    // The parameter name given must match the placeholder in its UPDATE: Senha here, Empresa_Senha
    // below.
    recifra({QStringLiteral("SELECT SENHA"), QStringLiteral("  FROM USUARIOS")},
            QStringLiteral("UPDATE USUARIOS SET SENHA = :Senha"), QStringLiteral("Senha"));
    recifra({QStringLiteral("SELECT EMPRESA_SENHA"), QStringLiteral(" FROM PARAMETROS")},
            QStringLiteral("UPDATE PARAMETROS SET EMPRESA_SENHA = :Empresa_Senha"),
            QStringLiteral("Empresa_Senha"));
}

// Photo archives recorded before each computer kept its own belong to the one computer that used
// this database file. On a server nothing is claimed: each counter then fetches its photos once.
void Inicializacao::atribuiArquivosImagem()
{
    // Relies on NomeComputador, set earlier in executa; since only rows still NULL are touched, a
    // later start changes nothing more.
    if (!fb::Conexao::ehArquivoLocal(g_.BancoLocal))
        return;
    fb::Comando& q = c_.ConsultaLocal;
    q.limpa();
    q.adiciona(QStringLiteral("UPDATE ARQUIVOS_IMG SET NOME_COMPUTADOR = :Nome_Computador WHERE NOME_COMPUTADOR IS NULL"));
    q.parametro(QStringLiteral("Nome_Computador"), g_.NomeComputador);
    q.executa(c_.transacaoLocal());
}

void Inicializacao::gravaVersao()
{
    fb::Comando& q = c_.ConsultaLocal;
    q.limpa();
    q.adiciona(QStringLiteral("UPDATE PARAMETROS"));
    q.adiciona(QStringLiteral("   SET VERSAO = :Versao"));
    // Unchanged on most starts: not written then, like the passwords above.
    q.adiciona(QStringLiteral(" WHERE VERSAO IS DISTINCT FROM :Versao"));
    // One parameter fills both :Versao placeholders: the new value and the comparison.
    q.parametro(QStringLiteral("Versao"), g_.Versao);
    q.executa(c_.transacaoLocal());
}

// Judged in logical pixels: on a scaled screen that is what the windows get.
bool Inicializacao::videoAdequado()
{
    // E.g. an 8-bit display is refused here before the resolution is read; 16 bits pass.
    if (plataforma_.profundidadeCor() < ProfundidadeCorMinima) {
        mensagens_.aviso(QStringLiteral("Para melhor visualização do sistema, é necessário qualidade da cor\n"
                                        "superior ou igual a 16 bits"));
        return false;
    }
    const QSize tela = plataforma_.resolucao();
    // Usable height is the screen height minus 28: 864 gives 836, which passes, while 1200 gives
    // 1172, which is above 1152 and refused. Both sizes are stored before the check, and the width
    // is never checked.
    g_.AlturaTela = tela.height() - AlturaBarraTarefas;
    g_.LarguraTela = tela.width();
    if (g_.AlturaTela > AlturaUtilMaxima) {
        mensagens_.aviso(QStringLiteral("Para melhor visualização do sistema, é necessário resolução da tela\n"
                                        "inferior ou igual a 1152 x 864 pixels"));
        return false;
    }
    return true;
}

// The one value of a single-row table; 0 when the row is missing.
int Inicializacao::leInteiro(const QString& coluna, const QString& tabela)
{
    fb::Comando& q = c_.ConsultaLocal;
    q.limpa();
    q.adiciona(QStringLiteral("SELECT ") + coluna);
    q.adiciona(QStringLiteral("  FROM ") + tabela);
    q.abre(c_.transacaoLocal());
    // A missing row gives 0; the field is read by the same name used in the SELECT, e.g. Usuario
    // from USUARIOS.
    const int valor = q.fim() ? 0 : q.campo(coluna).inteiro();
    q.fecha();
    return valor;
}

// Opens the settings row; without one the program cannot work.
void Inicializacao::abreParametros()
{
    fb::Comando& q = c_.ConsultaLocal;
    q.defineSql(QStringLiteral("SELECT * FROM PARAMETROS"));
    q.abre(c_.transacaoLocal());
    // On success the command stays open, and the caller reads the row's fields and then closes it.
    if (q.fim())
        throw std::runtime_error("PARAMETROS sem registro");
}

void Inicializacao::avisaFalhaParametros()
{
    // Closes the command that abreParametros or a failed field read left open, before telling the
    // user.
    c_.ConsultaLocal.fecha();
    mensagens_.erro(QStringLiteral("Ocorreu um erro ao Verificar as variáveis do sistema."));
    mensagens_.informacao(SuporteComPonto);
}

bool Inicializacao::leMascaras()
{
    try {
        abreParametros();
        const fb::Comando& q = c_.ConsultaLocal;
        const auto mascara = [&q](const char* coluna) {
            // A digit count becomes that many zeros, e.g. 6 gives "000000".
            return RepeteTexto(QStringLiteral("0"), q.campo(QString::fromLatin1(coluna)).inteiro());
        };
        g_.MascaraCliente = mascara("DIG_COD_CLI");
        g_.MascaraRepresentante = mascara("DIG_COD_REP");
        g_.MascaraTransportadora = mascara("DIG_COD_TRA");
        g_.MascaraPedido = mascara("DIG_COD_PED");
        // Read only to prove the row has them.
        q.campo(QStringLiteral("DIG_COD_PRO")).inteiro();
        q.campo(QStringLiteral("DIG_COD_CON_PGTO")).inteiro();
        c_.ConsultaLocal.fecha();
        return true;
    } catch (const std::exception&) {
        avisaFalhaParametros();
        return false;
    }
}

bool Inicializacao::leParametros()
{
    try {
        abreParametros();
        const fb::Comando& q = c_.ConsultaLocal;
        const auto texto = [&q](const char* coluna) { return q.campo(QString::fromLatin1(coluna)).texto(); };
        g_.EmpresaNome = texto("EMPRESA_NOME");
        g_.EmpresaRazao = texto("EMPRESA_RAZAO");
        g_.EmpresaBairro = texto("EMPRESA_BAIRRO");
        g_.EmpresaCep = texto("EMPRESA_CEP");
        g_.EmpresaFone1 = texto("EMPRESA_FONE1");
        g_.EmpresaFax = texto("EMPRESA_FAX");
        g_.EmpresaEndereco = texto("EMPRESA_ENDERECO");
        g_.EmpresaSite = texto("EMPRESA_SITE");
        g_.EmpresaEmail = texto("EMPRESA_EMAIL");
        g_.EmpresaHost = texto("EMPRESA_HOST");
        // Stored enciphered; decifra reads it with Cripto, the cipher that recifraSenhas wrote it
        // with.
        g_.EmpresaSenha = decifra(texto("EMPRESA_SENHA"));
        g_.AutenticaSmtp = texto("AUTENTICA_SMTP");
        g_.ConexaoSeguraSmtp = texto("CONEXAO_SEGURA_SMTP");
        g_.MetodoConexaoSeguraSmtp = texto("METODO_CONEXAO_SEGURA_SMTP");
        g_.ModoConexaoSeguraSmtp = texto("MODO_CONEXAO_SEGURA_SMTP");
        g_.MsgVendas = texto("MSG_VENDAS");
        g_.MsgVendasRep = texto("MSG_VENDAS_REP");
        g_.DiasAtrasoTitulo = q.campo(QStringLiteral("DIAS_ATRASO_TITULO")).inteiro();
        g_.CodFat = texto("CEP");
        g_.DescMax = texto("DESC_MAX");
        c_.ConsultaLocal.fecha();
        return true;
    } catch (const std::exception&) {
        avisaFalhaParametros();
        return false;
    }
}

bool Inicializacao::carregaImagensECores()
{
    // The loader is the one passed to the constructor, which is CarregaImagensCompartilhadas
    // unless another is given.
    if (!carregaImagens_()) {
        mensagens_.erro(QStringLiteral("Ocorreu um erro ao carregar os bitmaps do sistema."));
        mensagens_.informacao(SuporteComPonto);
        return false;
    }
    // false leaves CorTitulo unset until the main screen is shown.
    DefineCores(g_, false);
    return true;
}

void DefineCores(Globais& globais, bool comTitulo)
{
    globais.CorNormal = Qt::white;
    globais.CorFoco = QColor(0xFF, 0xFF, 0xEA);
    globais.CorFundo = QColor(0xFF, 0xFF, 0xEA);
    globais.CorRelatorio = QGuiApplication::palette().color(QPalette::Button);
    if (comTitulo)
        globais.CorTitulo = QColor(0x55, 0x87, 0xB9);
}
