#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

// A loopback relay in front of a server port. corta() breaks every link at once and refuses
// new ones: to the client it is exactly a server that went away, while the real server keeps
// serving every other test that shares it.
class ProxyTcp
{
public:
    explicit ProxyTcp(int portaDestino) : portaDestino_(portaDestino)
    {
        escuta_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in endereco = loopback(0);
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&endereco), sizeof endereco) != 0 ||
            ::listen(escuta_, 16) != 0)
            throw std::runtime_error("o proxy não abriu a porta");
        socklen_t tamanho = sizeof endereco;
        ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&endereco), &tamanho);
        porta_ = ntohs(endereco.sin_port);
        if (::pipe(despertar_) != 0)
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

private:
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
        std::vector<std::pair<int, int>> pares; // client side, server side
        while (!cortado_) {
            std::vector<pollfd> vigiados{{despertar_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            for (const auto& [a, b] : pares) {
                vigiados.push_back({a, POLLIN, 0});
                vigiados.push_back({b, POLLIN, 0});
            }
            if (::poll(vigiados.data(), vigiados.size(), -1) < 0)
                break;
            if (cortado_)
                break;
            if (vigiados[1].revents & POLLIN)
                aceita(pares);
            for (size_t i = 2; i < vigiados.size(); ++i) {
                if (!(vigiados[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                auto& par = pares[(i - 2) / 2];
                if (par.first < 0)
                    continue; // closed by its other side in this same round
                const int de = vigiados[i].fd;
                const int para = de == par.first ? par.second : par.first;
                char buffer[65536];
                const ssize_t lidos = ::read(de, buffer, sizeof buffer);
                if (lidos <= 0 || !escreveTudo(para, buffer, size_t(lidos))) {
                    ::close(par.first);
                    ::close(par.second);
                    par = {-1, -1};
                }
            }
            std::erase_if(pares, [](const auto& p) { return p.first < 0; });
        }
        for (const auto& [a, b] : pares) {
            ::shutdown(a, SHUT_RDWR);
            ::shutdown(b, SHUT_RDWR);
            ::close(a);
            ::close(b);
        }
        ::close(escuta_);
    }

    void aceita(std::vector<std::pair<int, int>>& pares)
    {
        const int cliente = ::accept(escuta_, nullptr, nullptr);
        if (cliente < 0)
            return;
        const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in destino = loopback(portaDestino_);
        if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&destino), sizeof destino) != 0) {
            ::close(cliente);
            if (servidor >= 0)
                ::close(servidor);
            return;
        }
        pares.emplace_back(cliente, servidor);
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
    int escuta_ = -1;
    int porta_ = 0;
    int despertar_[2] = {-1, -1};
    std::atomic<bool> cortado_{false};
    std::thread laco_;
};
