/*
 * Announces a window caption by keeping a local socket listening under a name derived from the
 * caption, and probes for one by trying to connect. A leftover socket file is removed only when a
 * probe finds nobody listening. The announcement ends when the object and the server it owns are
 * destroyed.
 */
#include "data/JanelaAnunciada.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Long enough for a local answer, short enough not to hold up the start.
constexpr int esperaConexaoMs = 500;

QString pastaDosAnuncios()
{
    static const QString pasta = [] {
        const QString privada = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // Without a runtime folder, the shared temporary folder is used.
        return privada.isEmpty() ? QDir::tempPath() : privada;
    }();
    return pasta;
}

} // namespace

JanelaAnunciada::JanelaAnunciada(const QString& titulo)
    : servidor_(std::make_unique<QLocalServer>())
{
    const QString nome = endereco(titulo);
    // A process that died without closing leaves its socket file behind;
    // it is removed only when nobody answers on it.
    if (!servidor_->listen(nome) && servidor_->serverError() == QAbstractSocket::AddressInUseError
        && !existe(titulo)) {
        // Removing the file lets the second listen take the name; if that listen also fails,
        // anunciada() reports false.
        QLocalServer::removeServer(nome);
        servidor_->listen(nome);
    }
    QLocalServer* servidor = servidor_.get();
    QObject::connect(servidor, &QLocalServer::newConnection, servidor, [servidor] {
        // Each connection is dropped at once, because a successful connect is the whole answer
        // existe needs.
        while (QLocalSocket* conexao = servidor->nextPendingConnection()) {
            conexao->disconnectFromServer();
            conexao->deleteLater();
        }
    });
}

JanelaAnunciada::~JanelaAnunciada() = default;

bool JanelaAnunciada::anunciada() const
{
    return servidor_->isListening();
}

bool JanelaAnunciada::existe(const QString& titulo)
{
    QLocalSocket socket;
    socket.connectToServer(endereco(titulo));
    const bool conectou = socket.waitForConnected(esperaConexaoMs);
    socket.abort();
    return conectou;
}

QString JanelaAnunciada::endereco(const QString& titulo)
{
    const QByteArray resumo =
        QCryptographicHash::hash(titulo.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return pastaDosAnuncios() + QStringLiteral("/corvanta-janela-%1-%2")
                                    .arg(::getuid())
                                    .arg(QString::fromLatin1(resumo));
}
