/*
 * Holds the fixed table of brand panels, one per company build, and finds a panel by company
 * identifier. The table lives in a function-local static, so the reference and pointers handed out
 * stay valid until the program ends.
 */
#include "catalogue/PainelMarcas.h"

namespace {

LogoMarca logo(const char* arquivo, const char* fornecedor)
{
    // The file name is appended to the ":/imagens/" resource prefix, and the supplier name is
    // decoded from UTF-8.
    return {QStringLiteral(":/imagens/") + QLatin1String(arquivo), QString::fromUtf8(fornecedor)};
}

} // namespace

const QList<PainelMarcas>& PaineisMarcas()
{
    // Built once, on the first call; later calls return the same list.
    static const QList<PainelMarcas> paineis = {
        {QStringLiteral("galdren"), QStringLiteral("pGaldren"), QString(), {}},
        {QStringLiteral("elvorin"), QStringLiteral("pElvorin"), QString(), {}},
        {QStringLiteral("faroway"), QStringLiteral("pFaroway"), QString(), {}},
        {QStringLiteral("castova"), QStringLiteral("pCastova"), QStringLiteral(":/imagens/titulo_principais_marcas.png"),
         {
             logo("marca_nortefreio.png", "NORTEFREIO"),
             logo("marca_velamax.png", "VELAMAX"),
             logo("marca_rolatec.png", "ROLATEC"),
             logo("marca_filtron_br.png", "FILTRON BR"),
             logo("marca_amortex.png", "AMORTEX"),
             logo("marca_correias_sul.png", "CORREIAS SUL"),
             logo("marca_lumipec.png", "LUMIPEC"),
             logo("marca_termoflux.png", "TERMOFLUX"),
         }},
    };
    return paineis;
}

const PainelMarcas* PainelDaEmpresa(const QString& empresa)
{
    for (const PainelMarcas& painel : PaineisMarcas()) {
        // The comparison is exact and case-sensitive, and the first panel that matches is
        // returned.
        if (painel.empresa == empresa)
            return &painel;
    }
    return nullptr;
}
