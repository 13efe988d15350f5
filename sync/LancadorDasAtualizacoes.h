#pragma once

#include "sync/Atualizacao.h"
#include "sync/OrigemArquivos.h"

class Configuracoes;
class Globais;

// What the launcher fetch of the update screens needs from the installation. It is read on the
// user-interface thread when an update starts, because the fetch runs on the update's worker.
struct InstalacaoLancador
{
    ContaArquivos contaPadrao; // FtpHost, FtpUsuario, FtpSenha with the settings' TLS and limits
    QString usuarioAlternativo;
    QString senhaAlternativa;
    QString usuarioPrecos;
    QString senhaPrecos;
    QString ftpPasta;          // FtpPasta ("Web/" + Empresa)
    QString empresa;           // Empresa
    QString caminhoSistema;
    QString chavePublica;      // hexadecimal Ed25519 key the archive's signature must verify against

    static InstalacaoLancador de(const Globais& globais, const Configuracoes& configuracoes);
};

// The account of each update kind: the full update uses the default account, or the alternate
// one under the "TALMOR" rule; the price update has an account of its own on the same host.
ContaArquivos ContaLancador(const InstalacaoLancador& instalacao, const PedidoLancador& pedido);
QString PastaLancador(const InstalacaoLancador& instalacao, TipoAtualizacao tipo);

// The fetch the update screens run after their commit (sync/AtualizaLancador does the work).
AtualizaLancador LancadorDaInstalacao(InstalacaoLancador instalacao);
