#pragma once

#include "catalogue/IndiceProdutos.h"
#include "data/fb/Conexao.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace fb { class Transacao; }

// How many transactions have changed the searched columns of the catalogue: it grows with
// every such commit (the trigger on PRODUTOS leaves a row), so an index read at one count is
// current while the count stays.
qint64 VersaoCatalogo(fb::Conexao& conexao, fb::Transacao& transacao);

// The searched columns of every product, read into an index; empty when `cancelado` turned true.
std::unique_ptr<IndiceProdutos> LeIndiceProdutos(fb::Conexao& conexao, const std::atomic_bool& cancelado);

// The process's index of the local catalogue, built on a thread and connection of its own
// and replaced whenever the catalogue changed, so no search waits for it: until it is
// current the browser runs its plain statement.
class IndiceCatalogo
{
public:
    static IndiceCatalogo& doProcesso();
    ~IndiceCatalogo();

    // The index when it is current for the catalogue `transacao` sees; otherwise none, and
    // a new one starts building for that database.
    std::shared_ptr<const IndiceProdutos> atual(fb::Conexao& conexao, fb::Transacao& transacao);
    // Starts building for `banco` unless an index is being built already.
    void prepara(const fb::Conexao::Parametros& banco);
    // Waits for the index being built, if any. Builds start, and are waited for, on one thread.
    void aguarda();
    // Stops a build and waits for it (before the engine is shut down).
    void encerra();

private:
    IndiceCatalogo() = default;
    void constroi(fb::Conexao::Parametros banco);

    std::mutex trava_;
    std::shared_ptr<const IndiceProdutos> indice_;
    QString banco_;
    qint64 versao_ = -1;
    std::thread construcao_;
    std::atomic_bool construindo_ = false;
    std::atomic_bool cancelado_ = false;
};
