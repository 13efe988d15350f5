#pragma once

#include "data/ConjuntoDados.h"
#include "data/Filtro.h"
#include "data/fb/Conexao.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class QThread;

// Loads a whole list off the user-interface thread, on a connection of its own (opened at the
// first load, kept until the end), so a screen stays usable while a large result arrives. One
// load runs at a time; a request made meanwhile waits, and only the newest waiting one runs; a
// load starts from the event loop.
class CargaConjunto : public QObject
{
    Q_OBJECT

public:
    // Declares a dataset's computed columns and gives it its per-row computation; it runs on the
    // loading thread, so it may only read values it holds itself.
    using Preparo = std::function<void(ConjuntoDados&)>;
    // A read of its own: fills the dataset on the loading thread, with that thread's connection
    // and inside the transaction given (a list put together in memory rather than read row by row).
    using Leitura = std::function<void(fb::Conexao& conexao, fb::Transacao& transacao, ConjuntoDados& destino)>;

    explicit CargaConjunto(const fb::Conexao::Parametros& banco, QObject* parent = nullptr);
    // Waits for a running load and drops its rows.
    ~CargaConjunto() override;

    // `pedido` comes back with the answer, so the caller can tell a late one.
    void carrega(const ConsultaMontada& consulta, Preparo preparo, int pedido);
    void carrega(Leitura leitura, int pedido);
    // Forgets the waiting request, if any.
    void descarta();
    bool ocupada() const;
    // Blocks until every requested load has answered.
    void aguarda();

Q_SIGNALS:
    // The receiver owns the rows.
    void carregada(int pedido, ConjuntoDados* conjunto);
    void falhou(int pedido, const QString& texto);

private:
    struct Pedido
    {
        Leitura leitura;
        int numero = 0;
    };
    struct Resultado
    {
        std::unique_ptr<ConjuntoDados> conjunto;
        QString erro;
    };

    void iniciaEspera();
    void inicia(Pedido pedido);
    void concluiu();

    fb::Conexao::Parametros banco_;
    std::unique_ptr<fb::Conexao> conexao_;
    QThread* linha_ = nullptr;
    int execucao_ = 0;
    int numeroAtivo_ = 0;
    std::shared_ptr<Resultado> resultado_;
    std::optional<Pedido> espera_;
};

