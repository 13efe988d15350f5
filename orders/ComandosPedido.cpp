/*
 * Decides whether the entry screen's save and add commands are enabled, what closing the screen
 * does, and what notices a save shows, all from values the screen hands in.
 */
#include "orders/ComandosPedido.h"

bool PodeSalvar(const SituacaoGravacao& s)
{
    // Any of these statuses keeps the save commands disabled, whatever else is filled in.
    const bool fechado = s.status == QLatin1String("Faturado") || s.status == QLatin1String("Cancelado") ||
        s.status == QLatin1String("Enviado");
    return !fechado && s.temLinhas && !s.codigo.trimmed().isEmpty() && !s.cliente.trimmed().isEmpty() &&
        !s.codFat.isEmpty() && !s.frete.trimmed().isEmpty() && !s.emissaoVazia;
}

std::optional<bool> PodeAdicionar(const QString& status, const QString& codProduto, const QString& codFat,
                                  const QString& quantidade)
{
    // An empty optional tells the screen to leave the add commands as they are.
    if (status == QLatin1String("Aprovado"))
        return std::nullopt;
    // The comparison is between texts: "5" passes, but "-1" fails because '-' sorts before '0'.
    return !codProduto.trimmed().isEmpty() && !codFat.trimmed().isEmpty() && quantidade > QLatin1String("0");
}

QString RecusaLinhas(const QString& status, const QString& empresaNome)
{
    if (status == QLatin1String("Enviado"))
        return QStringLiteral("Pedido já enviado para ") + empresaNome;
    return {};
}

FechamentoPedido AoFechar(ModoPedido modo, bool temLinhas, const QString& status)
{
    // A new order is saved when it has lines; otherwise its placeholder row is deleted.
    if (modo == ModoPedido::Inc)
        return temLinhas ? FechamentoPedido::SalvaComPdf : FechamentoPedido::ExcluiReservado;
    return status == QLatin1String("Enviado") ? FechamentoPedido::Nada : FechamentoPedido::GravaCabecalho;
}

QStringList AvisosGravacao(const QString& cliente, bool clienteNovo, const QString& razao)
{
    QStringList avisos;
    if (cliente.trimmed().isEmpty())
        avisos << QStringLiteral("Pedido sem Cliente");
    if (clienteNovo && razao.trimmed().isEmpty())
        avisos << QStringLiteral("Pedido sem Razão Social");
    return avisos;
}
