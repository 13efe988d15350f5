/*
 * Forwards TCP connections from a loopback port to a loopback destination port on a background
 * thread and records the bytes that clients send. The constructor opens the listening socket and a
 * stop pipe before it starts the thread. repassa then polls the pipe, the listener and each
 * client–server pair, copies data both ways and drops pairs that close. Only that thread touches
 * the pair list until the destructor joins it. The recorded bytes are shared with the test thread
 * under a mutex, and the destination is atomic, so apontaPara can change it at any time.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

// A loopback relay that keeps every byte the clients sent, as someone on the path would see them.
// Its destination can change between connections: one address that is first one server and then
// another, as when someone on the path takes a server's place.
class RelayGravado
{
public:
    explicit RelayGravado(int portaDestino) : destino_(portaDestino)
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Port 0 lets the system pick a free port, which getsockname reads back below.
        sockaddr_in endereco = loopback(0);
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
            ::listen(escuta_, 16) != 0 || ::pipe2(parar_, O_CLOEXEC) != 0)
            throw std::runtime_error("o relay não abriu a porta");
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
        porta_ = ntohs(endereco.sin_port);
        // The thread starts last, once every descriptor the loop polls is open.
        laco_ = std::thread([this] { repassa(); });
    }

    ~RelayGravado()
    {
        (void)::write(parar_[1], "x", 1);
        laco_.join();
        for (const Par& par : pares_) {
            ::close(par.cliente);
            ::close(par.servidor);
        }
        ::close(escuta_);
        ::close(parar_[0]);
        ::close(parar_[1]);
    }

    RelayGravado(const RelayGravado&) = delete;
    RelayGravado& operator=(const RelayGravado&) = delete;

    int porta() const { return porta_; }
    // New connections go to this port; those already open stay where they are.
    void apontaPara(int porta) { destino_ = porta; }

    QByteArray doCliente() const
    {
        // Returns a copy taken under the lock, since the loop thread appends while tests read.
        std::lock_guard<std::mutex> trava(mutex_);
        return doCliente_;
    }

    void esquece()
    {
        std::lock_guard<std::mutex> trava(mutex_);
        doCliente_.clear();
    }

private:
    struct Par
    {
        int cliente;
        int servidor;
    };

    static sockaddr_in loopback(int porta)
    {
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        e.sin_port = htons(uint16_t(porta));
        return e;
    }

    void aceita()
    {
        // The destination is read at accept time and connected synchronously. If that connect
        // fails, the client is closed at once and sees its connection end with no data.
        const int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (cliente < 0)
            return;
        const int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in endereco = loopback(destino_);
        if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0) {
            ::close(cliente);
            if (servidor >= 0)
                ::close(servidor);
            return;
        }
        pares_.push_back({cliente, servidor});
    }

    // False when the side that should be read is closed: the pair is then dropped.
    bool copia(int de, int para, bool doCliente)
    {
        char dados[16384];
        // Zero means the peer closed and a negative value means an error. Both drop the pair; this
        // also covers wakeups from POLLHUP or POLLERR, which make read return here.
        const ssize_t n = ::read(de, dados, sizeof dados);
        if (n <= 0)
            return false;
        // Client bytes are recorded before they are forwarded, so they are kept even if the write
        // then fails.
        if (doCliente) {
            std::lock_guard<std::mutex> trava(mutex_);
            doCliente_.append(dados, n);
        }
        // write may send fewer bytes than asked, so the loop goes on until all n are out.
        for (ssize_t enviado = 0; enviado < n;) {
            const ssize_t parte = ::write(para, dados + enviado, size_t(n - enviado));
            if (parte <= 0)
                return false;
            enviado += parte;
        }
        return true;
    }

    void repassa()
    {
        for (;;) {
            // The poll set is rebuilt on each pass. Index 0 is the stop pipe and 1 is the
            // listener. Pair i takes 2 + 2i for its client and 3 + 2i for its server.
            std::vector<pollfd> esperas{{parar_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            for (const Par& par : pares_) {
                esperas.push_back({par.cliente, POLLIN, 0});
                esperas.push_back({par.servidor, POLLIN, 0});
            }
            // A poll that fails, for example when interrupted, is just retried.
            if (::poll(esperas.data(), esperas.size(), -1) < 0)
                continue;
            // Stopping takes priority over pending data, so the destructor never waits for traffic
            // to drain.
            if (esperas[0].revents)
                return;
            std::vector<Par> vivos;
            for (std::size_t i = 0; i < pares_.size(); ++i) {
                const Par par = pares_[i];
                bool vivo = true;
                if (esperas[2 + 2 * i].revents)
                    vivo = copia(par.cliente, par.servidor, true);
                if (vivo && esperas[3 + 2 * i].revents)
                    vivo = copia(par.servidor, par.cliente, false);
                if (vivo) {
                    vivos.push_back(par);
                } else {
                    ::close(par.cliente);
                    ::close(par.servidor);
                }
            }
            pares_ = std::move(vivos);
            // Accepting after the pair list is rebuilt keeps the new pair out of this pass, whose
            // poll indexes cover only the old pairs.
            if (esperas[1].revents)
                aceita();
        }
    }

    int escuta_ = -1;
    int porta_ = 0;
    int parar_[2] = {-1, -1};
    std::atomic<int> destino_;
    std::vector<Par> pares_;
    mutable std::mutex mutex_;
    QByteArray doCliente_;
    std::thread laco_;
};
