#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

namespace fb {
class Conexao;
class Transacao;
}

// What the product browser reads from and writes to the local settings row and the groups.
class ParametrosCatalogo
{
public:
    ParametrosCatalogo(fb::Conexao& conexao, fb::Transacao& transacao);

    struct Valores
    {
        QDateTime atualizacao;         // last price update
        std::optional<int> percentual; // the shop's margin
    };
    Valores le();

    // Stored at once when the margin field is left; nothing stores NULL.
    void gravaPercentual(std::optional<int> percentual);

    // The group names, sorted, for the group list.
    QStringList grupos();

private:
    fb::Conexao& conexao_;
    fb::Transacao& transacao_;
};

// "Última Atualização: " and the date of the last price update.
QString TextoUltimaAtualizacao(const QDateTime& atualizacao);
