#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// A loopback relay in front of a server port. corta() breaks every link at once and refuses
// new ones: to the client it is exactly a server that went away, while the real server keeps
// serving every other test that shares it. With a delay, every piece of data is held that long
// in each direction, as a distant server would be.
class ProxyTcp
{
public:
    explicit ProxyTcp(int portaDestino, std::chrono::milliseconds atraso = {})
        : portaDestino_(portaDestino), atraso_(atraso)
    {
        // Every descriptor closes on exec: a process started meanwhile would keep a copy of a link
        // and so keep it open after the relay closed it (the server would never see it go).
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in endereco = loopback(0);
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
            ::listen(escuta_, 16) != 0)
            throw std::runtime_error("o proxy não abriu a porta");
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
        porta_ = ntohs(endereco.sin_port);
        if (::pipe2(despertar_, O_CLOEXEC) != 0)
            throw std::runtime_error("o proxy não criou o seu aviso");
        laco_ = std::thread([this] { repassa(); });
    }

    ~ProxyTcp()
    {
        corta();
        laco_.join();
        ::close(despertar_[0]);
        ::close(despertar_[1]);
    }

    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    int porta() const { return porta_; }

    void corta()
    {
        if (!cortado_.exchange(true))
            (void)::write(despertar_[1], "x", 1);
    }

    // From now on what the server sends is dropped: a request still arrives and is carried out,
    // but its answer is lost on the way, as on a link that dies while the server works.
    void perdeRespostas() { perdeRespostas_ = true; }

    // Pieces of data the clients have sent so far; a request and its answer are one round trip,
    // so this bounds how many a piece of work needed.
    int pedacosDosClientes() const { return pedacosDosClientes_; }

    // Times a client spoke after its server had answered: the round trips a piece of work needed,
    // however many pieces a large request arrives in.
    int idasDosClientes() const { return idasDosClientes_; }

private:
    using Relogio = std::chrono::steady_clock;

    struct Pedaco
    {
        Relogio::time_point quando;
        std::vector<char> dados;
    };

    struct Par
    {
        int cliente = -1;
        int servidor = -1;
        std::deque<Pedaco> paraServidor;
        std::deque<Pedaco> paraCliente;
        bool respondido = true; // the server spoke since the client last did
    };

    static sockaddr_in loopback(int porta)
    {
        sockaddr_in e{};
        e.sin_family = AF_INET;
        e.sin_port = htons(static_cast<uint16_t>(porta));
        e.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return e;
    }

    void repassa()
    {
        std::vector<Par> pares;
        while (!cortado_) {
            std::vector<pollfd> vigiados{{despertar_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            for (const Par& par : pares) {
                vigiados.push_back({par.cliente, POLLIN, 0});
                vigiados.push_back({par.servidor, POLLIN, 0});
            }
            if (::poll(vigiados.data(), vigiados.size(), esperaAteOProximo(pares)) < 0)
                break;
            if (cortado_)
                break;
            if (vigiados[1].revents & POLLIN)
                aceita(pares);
            for (size_t i = 2; i < vigiados.size(); ++i) {
                if (!(vigiados[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                Par& par = pares[(i - 2) / 2];
                if (par.cliente < 0)
                    continue; // closed by its other side in this same round
                const bool doCliente = vigiados[i].fd == par.cliente;
                char buffer[65536];
                const ssize_t lidos = ::read(vigiados[i].fd, buffer, sizeof buffer);
                if (lidos <= 0) {
                    fecha(par);
                    continue;
                }
                if (doCliente) {
                    ++pedacosDosClientes_;
                    if (std::exchange(par.respondido, false))
                        ++idasDosClientes_;
                } else {
                    par.respondido = true;
                }
                if (!doCliente && perdeRespostas_)
                    continue;
                (doCliente ? par.paraServidor : par.paraCliente)
                    .push_back({Relogio::now() + atraso_, std::vector<char>(buffer, buffer + lidos)});
            }
            entregaOsDevidos(pares);
            std::erase_if(pares, [](const Par& p) { return p.cliente < 0; });
        }
        for (const Par& par : pares) {
            ::shutdown(par.cliente, SHUT_RDWR);
            ::shutdown(par.servidor, SHUT_RDWR);
            ::close(par.cliente);
            ::close(par.servidor);
        }
        ::close(escuta_);
    }

    static void fecha(Par& par)
    {
        ::close(par.cliente);
        ::close(par.servidor);
        par.cliente = par.servidor = -1;
    }

    static int esperaAteOProximo(const std::vector<Par>& pares)
    {
        std::optional<Relogio::time_point> proximo;
        for (const Par& par : pares) {
            for (const auto* fila : {&par.paraServidor, &par.paraCliente}) {
                if (!fila->empty() && (!proximo || fila->front().quando < *proximo))
                    proximo = fila->front().quando;
            }
        }
        if (!proximo)
            return -1;
        const auto falta = std::chrono::ceil<std::chrono::milliseconds>(*proximo - Relogio::now()).count();
        return int(std::max<long long>(falta, 0));
    }

    static void entregaOsDevidos(std::vector<Par>& pares)
    {
        const auto agora = Relogio::now();
        for (Par& par : pares) {
            for (auto [fila, destino] : {std::pair{&par.paraServidor, par.servidor}, std::pair{&par.paraCliente, par.cliente}}) {
                while (par.cliente >= 0 && !fila->empty() && fila->front().quando <= agora) {
                    if (!escreveTudo(destino, fila->front().dados.data(), fila->front().dados.size()))
                        fecha(par);
                    else
                        fila->pop_front();
                }
            }
        }
    }

    void aceita(std::vector<Par>& pares)
    {
        const int cliente = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
        if (cliente < 0)
            return;
        const int servidor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in destino = loopback(portaDestino_);
        if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0) {
            ::close(cliente);
            if (servidor >= 0)
                ::close(servidor);
            return;
        }
        // Small pieces go out at once, as the client and the server send them: a relay that
        // waits to fill packets would add delays of its own to every round trip.
        const int sim = 1;
        ::setsockopt(cliente, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        ::setsockopt(servidor, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
        pares.push_back({cliente, servidor, {}, {}});
    }

    static bool escreveTudo(int fd, const char* dados, size_t n)
    {
        while (n > 0) {
            const ssize_t escritos = ::send(fd, dados, n, MSG_NOSIGNAL);
            if (escritos <= 0)
                return false;
            dados += escritos;
            n -= size_t(escritos);
        }
        return true;
    }

    int portaDestino_;
    std::chrono::milliseconds atraso_;
    int escuta_ = -1;
    int porta_ = 0;
    int despertar_[2] = {-1, -1};
    std::atomic<bool> cortado_{false};
    std::atomic<bool> perdeRespostas_{false};
    std::atomic<int> pedacosDosClientes_{0};
    std::atomic<int> idasDosClientes_{0};
    std::thread laco_;
};
