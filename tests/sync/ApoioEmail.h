/*
 * Mail helpers for tests. leEml runs a Python script that parses a stored message and returns it
 * as a JSON object. ServidorSmtpParado listens on a kernel-chosen loopback port, read through
 * porta(), and serves it from one background thread. That thread polls a stop pipe, the listening
 * socket and each client until the destructor writes to the pipe. Clients can connect but never
 * get a finished exchange, and their sockets stay open until the object is destroyed.
 */
#pragma once

#include "CaminhosBuild.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace apoioEmail {

// A stored message as Python's mail parser reads it (tests/sync/le_eml.py).
inline QJsonObject leEml(const QString& caminho)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral(CORVANTA_SOURCE_DIR "/tests/sync/le_eml.py"), caminho});
    // A timeout after 30 s or a non-zero exit throws with the script's stderr; output that is not
    // a JSON object gives an empty object.
    if (!python.waitForFinished(30000) || python.exitCode() != 0)
        throw std::runtime_error("le_eml.py falhou: " + python.readAllStandardError().toStdString());
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A server on loopback that goes silent: `Mudo` accepts and never says a word; `ParaNoFimDosDados`
// speaks plain SMTP up to the message text and never answers its end. Each connection is held
// open until the object goes away.
class ServidorSmtpParado
{
public:
    enum class Modo { Mudo, ParaNoFimDosDados };

    explicit ServidorSmtpParado(Modo modo) : modo_(modo)
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The zeroed port lets the kernel choose a free one, which getsockname reads back. A
        // failure of socket, bind, listen or pipe2 throws before the thread exists.
        sockaddr_in endereco{};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
            ::listen(escuta_, 4) != 0 || ::pipe2(parar_, O_CLOEXEC) != 0)
            throw std::runtime_error("o servidor parado não abriu a porta");
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
        porta_ = ntohs(endereco.sin_port);
        // Started last, after every field the thread reads has been set.
        laco_ = std::thread([this] { atende(); });
    }

    ~ServidorSmtpParado()
    {
        (void)::write(parar_[1], "x", 1);
        laco_.join();
        for (int c : conexoes_)
            ::close(c);
        ::close(escuta_);
        ::close(parar_[0]);
        ::close(parar_[1]);
    }

    ServidorSmtpParado(const ServidorSmtpParado&) = delete;
    ServidorSmtpParado& operator=(const ServidorSmtpParado&) = delete;

    int porta() const { return porta_; }

private:
    struct Conexao
    {
        int socket;
        std::string entrada;
        bool nosDados = false;
    };

    // MSG_NOSIGNAL keeps a peer that has gone from raising SIGPIPE; the result is ignored.
    static void diz(int socket, const char* texto) { (void)::send(socket, texto, strlen(texto), MSG_NOSIGNAL); }

    // Takes only complete CRLF lines and leaves a partial line for the next read. For example,
    // "EHLO a\r\nMAIL" is answered with "250 localhost" and keeps "MAIL". After DATA every line is
    // swallowed, including the lone "." that ends the text.
    void responde(Conexao& c)
    {
        size_t fim;
        while ((fim = c.entrada.find("\r\n")) != std::string::npos) {
            const std::string linha = c.entrada.substr(0, fim);
            c.entrada.erase(0, fim + 2);
            if (c.nosDados)
                continue; // the end of the text is never answered
            if (linha.rfind("EHLO", 0) == 0)
                diz(c.socket, "250 localhost\r\n");
            else if (linha.rfind("DATA", 0) == 0) {
                diz(c.socket, "354 go on\r\n");
                c.nosDados = true;
            } else
                diz(c.socket, "250 OK\r\n");
        }
    }

    // Entry i of esperas from 2 on matches ativas[i - 2], because a new connection is appended
    // after esperas is built and is only polled from the next round. In Mudo mode data is read and
    // dropped.
    void atende()
    {
        std::vector<Conexao> ativas;
        while (true) {
            std::vector<pollfd> esperas{{parar_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            for (const Conexao& c : ativas)
                esperas.push_back({c.socket, POLLIN, 0});
            // A poll error or any event on the stop pipe ends the thread.
            if (::poll(esperas.data(), esperas.size(), -1) < 0 || esperas[0].revents)
                return;
            if (esperas[1].revents & POLLIN) {
                const int nova = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
                if (nova >= 0) {
                    conexoes_.push_back(nova);
                    ativas.push_back({nova, {}});
                    if (modo_ == Modo::ParaNoFimDosDados)
                        diz(nova, "220 localhost ESMTP\r\n");
                }
            }
            for (size_t i = 2; i < esperas.size(); ++i) {
                if (!(esperas[i].revents & (POLLIN | POLLHUP)))
                    continue;
                char bloco[65536];
                const ssize_t n = ::recv(esperas[i].fd, bloco, sizeof bloco, 0);
                Conexao& c = ativas[i - 2];
                if (n <= 0) {
                    // Marked and removed only after the loop, so the indexes stay valid during it.
                    // The descriptor stays in conexoes_ and is closed by the destructor.
                    c.socket = -1;
                    continue;
                }
                if (modo_ == Modo::ParaNoFimDosDados) {
                    c.entrada.append(bloco, size_t(n));
                    responde(c);
                }
            }
            std::erase_if(ativas, [](const Conexao& c) { return c.socket < 0; });
        }
    }

    Modo modo_;
    int escuta_ = -1;
    int parar_[2] = {-1, -1};
    int porta_ = 0;
    std::vector<int> conexoes_;
    std::thread laco_;
};

} // namespace apoioEmail
