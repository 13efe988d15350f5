/*
 * Deletes one local order after the user confirms, first writing a record of its header and lines
 * to a file in the system's log folder. ExcluiPedido asks the question, makes sure the folder
 * exists and opens one transaction. In that transaction leCabecalho locks and reads the order row
 * and its customer's name, leItens reads the lines, and gravaNoDisco writes the record through
 * QSaveFile and flushes both the file and the folder. Only after that does apaga remove the lines,
 * the payments and the order, and the guard then confirms. A database error inside that block ends
 * in FalhaExclusao with a warning in the debug log, and any earlier return leaves the block before
 * confirma.
 */
#include "orders/ExclusaoPedido.h"
#include "orders/LogExclusao.h"

#include "data/Arquivos.h"
#include "data/Mensagens.h"
#include "data/fb/Comando.h"
#include "data/fb/ErroBanco.h"
#include "data/fb/Transacao.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// NULL becomes nullopt, so the record can tell a missing quantity or price from a zero.
std::optional<double> numero(const fb::Campo& campo)
{
    return campo.nulo() ? std::nullopt : std::optional(campo.real());
}

// Returns the lines in their entry order. The LEFT JOIN keeps a line whose product row is gone
// from PRODUTOS, and for such a line NO_CATALOGO comes back null.
QList<ItemLogExclusao> leItens(fb::Conexao& local, fb::Transacao& transacao, int pedido)
{
    fb::Comando q(local);
    q.adiciona(QStringLiteral("SELECT p.PRODUTO AS NO_CATALOGO, p.COD_PRODUTO, pi.PRODUTO, pi.QTDE, pi.PRECO_LIQUIDO"));
    q.adiciona(QStringLiteral("  FROM PEDIDOS_ITENS pi"));
    q.adiciona(QStringLiteral("  LEFT JOIN PRODUTOS p"));
    q.adiciona(QStringLiteral("    ON pi.PRODUTO = p.PRODUTO"));
    q.adiciona(QStringLiteral(" WHERE pi.PEDIDO = :Pedido"));
    q.adiciona(QStringLiteral(" ORDER BY pi.PEDIDO_ITEM"));
    q.parametro(QStringLiteral("Pedido"), pedido);
    QList<ItemLogExclusao> itens;
    for (q.abre(transacao); !q.fim(); q.proximo()) {
        // A line with no product row shows the line's own PRODUTO number in place of the catalogue
        // code.
        const bool noCatalogo = !q.campo(QStringLiteral("NO_CATALOGO")).nulo();
        itens << ItemLogExclusao{noCatalogo ? q.campo(QStringLiteral("COD_PRODUTO")).texto()
                                            : q.campo(QStringLiteral("PRODUTO")).texto(),
                                 numero(q.campo(QStringLiteral("QTDE"))),
                                 numero(q.campo(QStringLiteral("PRECO_LIQUIDO")))};
    }
    q.fecha();
    return itens;
}

// Asks the system to push the file's written data to the disk, with _commit on Windows and fsync
// elsewhere. Returns false when the call fails, and the caller then reads errno.
bool sincronizaArquivo(int descritor)
{
#ifdef Q_OS_WIN
    return ::_commit(descritor) == 0;
#else
    return ::fsync(descritor) == 0;
#endif
}

// The folder's own entry of a renamed file reaches the disk only when the folder is flushed
// (Windows writes the rename through by itself).
bool sincronizaPasta(const QString& pasta)
{
#ifdef Q_OS_WIN
    Q_UNUSED(pasta);
    return true;
#else
    // O_DIRECTORY makes the open fail when the path is not a folder. O_CLOEXEC keeps the
    // descriptor out of any child process.
    const int descritor = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descritor < 0)
        return false;
    // The descriptor is closed whether fsync worked or not.
    const bool ok = ::fsync(descritor) == 0;
    ::close(descritor);
    return ok;
#endif
}

// Replaces the file whole and on the disk, or leaves the earlier one; the error text otherwise.
QString gravaNoDisco(const QString& caminho, const QByteArray& conteudo)
{
    // QSaveFile writes to a temporary file and renames it over caminho only on commit, so the
    // earlier file stays as it was until then.
    QSaveFile arquivo(caminho);
    // On a short write or a failed flush the temporary file is never committed, and the QSaveFile
    // destructor discards it.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        return arquivo.errorString();
    // flush only hands Qt's buffer to the system. This sync puts the data on the disk before the
    // rename in commit makes it the file of that name.
    if (!sincronizaArquivo(arquivo.handle())) {
        // errno is read before cancelWriting, which could change it.
        const QString erro = QString::fromLocal8Bit(strerror(errno));
        arquivo.cancelWriting();
        return erro;
    }
    if (!arquivo.commit())
        return arquivo.errorString();
    // The file is already replaced at this point, so a failed folder sync returns an error text
    // even though the new record exists. The caller then stops without deleting.
    if (!sincronizaPasta(QFileInfo(caminho).absolutePath()))
        return QString::fromLocal8Bit(strerror(errno));
    return {};
}

// The order as it stands, locked against a deletion or change from elsewhere until this one
// ends; nullopt when it is no longer there.
std::optional<PedidoLogExclusao> leCabecalho(fb::Conexao& local, fb::Transacao& transacao, int pedido)
{
    fb::Comando q(local);
    q.adiciona(QStringLiteral("SELECT COD_PEDIDO, CLIENTE, CEP, V_PRODUTOS, EMISSAO"));
    q.adiciona(QStringLiteral("  FROM PEDIDOS"));
    q.adiciona(QStringLiteral(" WHERE PEDIDO = :Pedido"));
    // WITH LOCK takes a lock on the order row for this transaction. A concurrent delete or update
    // of the same order has to wait until this transaction ends.
    q.adiciona(QStringLiteral("  WITH LOCK"));
    q.parametro(QStringLiteral("Pedido"), pedido);
    q.abre(transacao);
    // No row means the order was deleted since the list was drawn.
    if (q.fim()) {
        q.fecha();
        return std::nullopt;
    }
    // razaoCliente starts empty. It is filled only when the order has a customer and that customer
    // is still in CLIENTES.
    PedidoLogExclusao cabecalho{q.campo(QStringLiteral("COD_PEDIDO")).texto(), QString(),
                                q.campo(QStringLiteral("CEP")).texto(), numero(q.campo(QStringLiteral("V_PRODUTOS"))),
                                q.campo(QStringLiteral("EMISSAO")).dataHora()};
    // The customer id is kept as a QVariant, so a NULL can be tested and the value is bound to the
    // next query as it came.
    const QVariant cliente = q.campo(QStringLiteral("CLIENTE")).valor();
    q.fecha();
    if (cliente.isNull())
        return cabecalho;
    fb::Comando razao(local, QStringLiteral("SELECT RAZAO FROM CLIENTES WHERE CLIENTE = :Cliente"));
    razao.parametro(QStringLiteral("Cliente"), cliente);
    razao.abre(transacao);
    if (!razao.fim())
        cabecalho.razaoCliente = razao.campo(0).texto();
    razao.fecha();
    return cabecalho;
}

// Runs one DELETE with :Pedido bound, in the given transaction. An fb::ErroBanco raised here goes
// up to ExcluiPedido's catch.
void apaga(fb::Conexao& local, fb::Transacao& transacao, const QString& sql, int pedido)
{
    fb::Comando q(local, sql);
    q.parametro(QStringLiteral("Pedido"), pedido);
    q.executa(transacao);
}

} // namespace

// Not called by ExcluiPedido itself; the caller shows it after an NaoEncontrado result.
QString TextoPedidoNaoEncontrado(const QString& codPedido)
{
    return QStringLiteral("O Pedido Venda No. ") + codPedido +
           QStringLiteral(" não existe mais; nada foi excluído. A lista de pedidos foi atualizada.");
}

ResultadoExclusao ExcluiPedido(const PedidoExclusao& pedido, fb::Conexao& local, const QString& caminhoSistema,
                               Mensagens& mensagens, const std::function<QDateTime()>& agora)
{
    // Nothing is read, written or locked before a yes.
    if (!mensagens.pergunta(QStringLiteral("Exclui Pedido Venda No. ") + pedido.codPedido))
        return ResultadoExclusao::Desistiu;
    // The folder is created before any transaction opens, so a folder that cannot be made never
    // costs a lock.
    const QString pasta = QDir(caminhoSistema).filePath(QStringLiteral("log"));
    if (!DiretorioExiste(pasta) && !CriaDiretorio(pasta)) {
        mensagens.erro(QStringLiteral("Não foi possível criar a pasta para os logs. Verifique suas permissões."));
        return ResultadoExclusao::FalhaLog;
    }

    // The transaction object outlives the guard, which exists only inside the try.
    fb::Transacao transacao(local);
    try {
        // Any return or exception before guarda.confirma() leaves the block without confirming, so
        // none of the deletes below take effect.
        fb::TransacaoGuarda guarda(transacao);
        // Read in the deleting transaction, so the record holds exactly the order and lines it deletes.
        const std::optional<PedidoLogExclusao> cabecalho = leCabecalho(local, transacao, pedido.pedido);
        // Nothing has been written at this point, so an older record with the same file name is
        // left alone.
        if (!cabecalho)
            return ResultadoExclusao::NaoEncontrado;
        const QList<ItemLogExclusao> itens = leItens(local, transacao, pedido.pedido);
        // agora() is called only here, after the answer and the reads, so the record's time is
        // that of the deletion. Tests can pass their own clock.
        const QString erroLog = gravaNoDisco(QDir(pasta).filePath(NomeArquivoLogExclusao(pedido.pedido)),
                                             TextoLogExclusao(*cabecalho, itens, agora()));
        // A record that could not be written stops everything before any DELETE runs.
        if (!erroLog.isEmpty()) {
            mensagens.erro(erroLog);
            return ResultadoExclusao::FalhaLog;
        }
        // The lines and the payments go before the order row they refer to. All three share one
        // transaction, so either all are deleted or none are.
        apaga(local, transacao, QStringLiteral("DELETE FROM PEDIDOS_ITENS WHERE PEDIDO = :Pedido"), pedido.pedido);
        apaga(local, transacao, QStringLiteral("DELETE FROM PAGAMENTOS WHERE PEDIDO = :Pedido"), pedido.pedido);
        apaga(local, transacao, QStringLiteral("DELETE FROM PEDIDOS WHERE PEDIDO = :Pedido"), pedido.pedido);
        guarda.confirma();
    } catch (const fb::ErroBanco& e) {
        // The database's own text goes only to the debug log. The user sees two generic messages.
        qWarning().noquote() << "Exclusão do pedido" << pedido.pedido << '-' << e.texto();
        mensagens.erro(QStringLiteral("Ocorreu um erro ao deletar Pedido Venda"));
        mensagens.informacao(QStringLiteral("Entre em contato com o nosso suporte."));
        return ResultadoExclusao::FalhaExclusao;
    }
    return ResultadoExclusao::Excluido;
}
