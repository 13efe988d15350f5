/*
 * Turns the settings into a mail account and picks the transport for it. ContaSmtpAtual takes
 * host, user, password and the two switches from the distributor's globals and the rest from the
 * settings file. CriaClienteSmtp then returns the outbox writer when that account names an outbox
 * folder, and the libcurl client otherwise.
 */
#include "sync/ClienteSmtp.h"

#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "sync/ClienteSmtpArquivo.h"
#include "sync/ClienteSmtpCurl.h"

#include <QDir>

const QString SemAutenticacaoSemCriptografia =
    QStringLiteral("O servidor de e-mail exige usuário e senha, mas a conexão com ele está configurada sem "
                   "criptografia (conexão segura desligada nos dados do distribuidor). Para proteger a senha, "
                   "ela não é enviada sem criptografia e o e-mail não foi enviado. Peça ao distribuidor que "
                   "ative a conexão segura do servidor de e-mail.");

ContaSmtp ContaSmtpAtual(const Globais& globais, const Configuracoes& configuracoes)
{
    ContaSmtp conta;
    conta.host = globais.EmpresaHost.trimmed();
    conta.porta = configuracoes.smtpPorta();
    conta.usuario = globais.EmpresaEmail.trimmed();
    conta.senha = globais.EmpresaSenha;
    // Only the exact text "S" turns a switch on; anything else, an empty value included, leaves it
    // off.
    conta.conexaoSegura = globais.ConexaoSeguraSmtp == QLatin1String("S");
    conta.autentica = globais.AutenticaSmtp == QLatin1String("S");
    conta.arquivoCa = configuracoes.smtpArquivoCa();
    conta.tempoLimiteSegundos = configuracoes.smtpTempoLimiteSegundos();
    if (configuracoes.emailEmArquivo()) {
        // An empty folder setting falls back to CaixaSaida, and an absolute path stays as it is,
        // since QDir::filePath keeps absolute names unchanged.
        const QString pasta = configuracoes.emailPastaSaida();
        // A relative folder lives beside the program.
        conta.pastaSaida = QDir(globais.CaminhoSistema).filePath(pasta.isEmpty() ? QStringLiteral("CaixaSaida") : pasta);
    }
    return conta;
}

std::unique_ptr<ClienteSmtp> CriaClienteSmtp(const ContaSmtp& conta)
{
    // The outbox wins whenever a folder is set, whatever the host or TLS settings say.
    if (!conta.pastaSaida.isEmpty())
        return std::make_unique<ClienteSmtpArquivo>(conta.pastaSaida);
    return std::make_unique<ClienteSmtpCurl>(conta);
}
