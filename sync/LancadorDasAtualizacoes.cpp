/*
 * Builds the launcher fetch that the update screens run. InstalacaoLancador::de takes a snapshot
 * of the globals and settings. ContaLancador and PastaLancador pick the account and folder for
 * each update kind. LancadorDaInstalacao wraps them in a callable that calls InstalaLancador, with
 * ProgressoLancador adapting the screen's Progresso to the fetch's progress interface.
 */
#include "sync/LancadorDasAtualizacoes.h"

#include "data/Configuracoes.h"
#include "data/Globais.h"
#include "sync/AtualizaLancador.h"
#include "sync/ProgressoAcesso.h"

namespace {

// The screen's status line and gauge seen as the fetch's progress; the gauge hides itself when
// its maximum is cleared.
class ProgressoLancador : public ProgressoAcesso
{
public:
    explicit ProgressoLancador(Progresso& informacao) : informacao_(informacao) {}
    void texto(const QString& t) override { informacao_.texto(t); }
    void acrescenta(const QString& s) override { informacao_.acrescenta(s); }
    void maximo(int m) override { informacao_.maximo(m); }
    void posicao(int p) override { informacao_.posicao(p); }
    void exibeBarra(bool visivel) override
    {
        // A request to show the bar does nothing here; only hiding acts, by clearing the maximum.
        if (!visivel)
            informacao_.maximo(0);
    }

private:
    Progresso& informacao_;
};

} // namespace

InstalacaoLancador InstalacaoLancador::de(const Globais& g, const Configuracoes& configuracoes)
{
    InstalacaoLancador i;
    i.contaPadrao = ContaArquivos::daConfiguracao(configuracoes);
    // Host and credentials from Globais replace whatever daConfiguracao filled in, while the other
    // settings it read stay.
    i.contaPadrao.host = g.FtpHost;
    i.contaPadrao.usuario = g.FtpUsuario;
    i.contaPadrao.senha = g.FtpSenha;
    i.usuarioAlternativo = configuracoes.ftpUsuarioAlternativo();
    i.senhaAlternativa = configuracoes.ftpSenhaAlternativa();
    i.usuarioPrecos = configuracoes.ftpUsuarioAtualizaPrecos();
    i.senhaPrecos = configuracoes.ftpSenhaAtualizaPrecos();
    i.ftpPasta = g.FtpPasta;
    i.empresa = g.Empresa;
    i.caminhoSistema = g.CaminhoSistema;
    i.chavePublica = configuracoes.chavePublicaLancador();
    return i;
}

ContaArquivos ContaLancador(const InstalacaoLancador& instalacao, const PedidoLancador& pedido)
{
    ContaArquivos conta = instalacao.contaPadrao;
    // Precos is tested first, so a price update uses the price account even when the company name
    // is "TALMOR".
    if (pedido.tipo == TipoAtualizacao::Precos) {
        conta.usuario = instalacao.usuarioPrecos;
        conta.senha = instalacao.senhaPrecos;
    } else if (pedido.empresaNome == QLatin1String("TALMOR")) {
        conta.usuario = instalacao.usuarioAlternativo;
        conta.senha = instalacao.senhaAlternativa;
    }
    return conta;
}

QString PastaLancador(const InstalacaoLancador& instalacao, TipoAtualizacao tipo)
{
    // For example, empresa "ABC" gives "Web/downloads/ABC/cliente"; the full update uses ftpPasta
    // + "/cliente" instead.
    if (tipo == TipoAtualizacao::Precos)
        return QStringLiteral("Web/downloads/") + instalacao.empresa + QStringLiteral("/cliente");
    return instalacao.ftpPasta + QStringLiteral("/cliente");
}

AtualizaLancador LancadorDaInstalacao(InstalacaoLancador instalacao)
{
    // The lambda owns a moved-in copy of the snapshot, so running it on the worker reads neither
    // Globais nor Configuracoes.
    return [instalacao = std::move(instalacao)](const PedidoLancador& pedido, Progresso& informacao) {
        ProgressoLancador progresso(informacao);
        const ResultadoAtualizaLancador r =
            InstalaLancador(ContaLancador(instalacao, pedido), PastaLancador(instalacao, pedido.tipo),
                             instalacao.caminhoSistema, instalacao.chavePublica, instalacao.empresa, progresso);
        // Only the installed flag, reason and warning pass back to the screen.
        return SituacaoLancador{r.instalado, r.motivo, r.aviso};
    };
}
