/*
 * Builds the query of the order list and reads what the user types into its filters. The base
 * SELECT comes as lines that MontaConsultaPedidos hands, with the code range, to MontaFiltro. It
 * then appends the emission and status conditions and puts the ORDER BY last. CampoOrdemPedidos
 * maps a grid column to a sort expression, AcoesDoStatus gives the actions a status allows, and
 * the last two functions normalise a typed order code and date.
 */
#include "orders/RegrasListaPedidos.h"

#include <QDateTime>
#include <QRegularExpression>

QStringList LinhasBaseListaPedidos()
{
    QStringList linhas = {
        QStringLiteral("SELECT p.*,"),
        QStringLiteral(" c.Cod_Cliente, c.Razao as RazaoCliente,"),
        QStringLiteral(" c.Cod_Cliente || ' - ' || c.Razao as ClienteGrid,"),
        QStringLiteral(" c.CNPJ,"),
        QStringLiteral(" r.Cod_Representante, r.Razao as RazaoRepresentante,"),
        QStringLiteral(" r.Cod_Representante || ' - ' || r.Razao as RepresentanteGrid,"),
        QStringLiteral(" t.Cod_Transportadora, t.Razao as RazaoTransportadora,"),
        QStringLiteral(" t.Cod_Transportadora || ' - ' || t.Razao as TransportadoraGrid,"),
        QStringLiteral(" usuE.Usuario_Acesso as UsuarioAcessoEmail,"),
        QStringLiteral(" usuL.Usuario_Acesso as UsuarioAcessoLib,"),
        QStringLiteral(" usuC.Usuario_Acesso as UsuarioAcessoCan,"),
        QStringLiteral(" usuI.Usuario_Acesso as UsuarioAcessoInc,"),
        QStringLiteral(" usuA.Usuario_Acesso as UsuarioAcessoAlt"),
        QStringLiteral(" FROM PEDIDOS p"),
        QStringLiteral(" LEFT JOIN Clientes c"), QStringLiteral("   ON p.Cliente = c.Cliente"),
        QStringLiteral(" LEFT JOIN Representantes r"), QStringLiteral("   ON p.Representante = r.Representante"),
        QStringLiteral(" LEFT JOIN Transportadoras t"), QStringLiteral("   ON p.Transportadora = t.Transportadora"),
    };
    // The five user columns each join USUARIOS under their own alias, so that one table yields the
    // five distinct names the select list reads.
    const std::pair<const char*, const char*> usuarios[] = {
        {"usuE", "usuario_email"}, {"usuL", "usuario_Lib"}, {"usuC", "usuario_can"},
        {"usuI", "Usuario_Inc"}, {"usuA", "Usuario_Alt"}};
    for (const auto& [alias, coluna] : usuarios) {
        linhas << QStringLiteral(" LEFT JOIN USUARIOS %1").arg(QLatin1String(alias))
               << QStringLiteral("   ON p.%1 = %2.Usuario").arg(QLatin1String(coluna), QLatin1String(alias));
    }
    // This clause stays last, so the filter conditions can follow it with " and ...": only sales
    // orders ('V') that have a PEDIDO value.
    linhas << QStringLiteral("WHERE p.Tipo_Pedido = 'V' and p.PEDIDO IS NOT NULL");
    return linhas;
}

ConsultaMontada MontaConsultaPedidos(const FiltroPedidos& filtro)
{
    const QString ordem = filtro.ordem == FiltroPedidos::Ordem::Codigo ? QStringLiteral(" ORDER BY p.COD_PEDIDO DESC")
                                                                        : QStringLiteral(" ORDER BY c.Cod_Cliente");
    ConsultaMontada consulta = MontaFiltro(
        LinhasBaseListaPedidos(),
        {CondicaoFiltro::intervalo(QStringLiteral("p.COD_PEDIDO"), filtro.codigoI.trimmed(), filtro.codigoF.trimmed())},
        ordem);
    // The last line is dropped here and ordem is appended again at the end, so the date and status
    // conditions land ahead of the ORDER BY.
    consulta.linhas.removeLast();

    // A day runs from its midnight to the next one: an emission saved with its time still counts,
    // and the index on EMISSAO still serves.
    auto dia = [&](const QString& nome, const QDate& inicio, const QDate& fim) {
        // With nome "Emissao", the parameters are :EmissaoI and :EmissaoF. For 05/03 to 07/03, the
        // query keeps emissions from 05/03 00:00 up to, but not including, 08/03 00:00.
        consulta.linhas << QStringLiteral(" and p.EMISSAO >= :%1I and p.EMISSAO < :%1F").arg(nome);
        consulta.parametros.append({nome + u'I', QDateTime(inicio, QTime(0, 0))});
        consulta.parametros.append({nome + u'F', QDateTime(fim.addDays(1), QTime(0, 0))});
    };
    const bool temI = filtro.emissaoI.isValid();
    const bool temF = filtro.emissaoF.isValid();
    // When only one date is filled, the filter covers just that day. When neither date is filled,
    // no date condition is added.
    if (temI && temF)
        dia(QStringLiteral("Emissao"), filtro.emissaoI, filtro.emissaoF);
    else if (temI || temF)
        dia(QStringLiteral("Emissao"), temI ? filtro.emissaoI : filtro.emissaoF, temI ? filtro.emissaoI : filtro.emissaoF);

    // A blank status adds no condition; otherwise the status is compared trimmed.
    if (!filtro.status.trimmed().isEmpty()) {
        consulta.linhas << QStringLiteral(" and p.STATUS = :Status");
        consulta.parametros.append({QStringLiteral("Status"), filtro.status.trimmed()});
    }
    consulta.linhas << ordem;
    return consulta;
}

QString CampoOrdemPedidos(const QString& campoGrade)
{
    const QString campo = campoGrade.toUpper();
    // Orders of a new customer (CN = 'T') sort by the typed name, the others by the same "code -
    // name" text the grid shows.
    if (campo == u"CLIENTEGRID2")
        return QStringLiteral("CASE WHEN p.CN = 'T' THEN p.CN_RAZAO ELSE c.Cod_Cliente || ' - ' || c.Razao END");
    if (campo == u"EMAILENVIADOGRID")
        return QStringLiteral("p.EMAIL_ENVIADO");
    if (campo == u"DESCONTOAVISTAGRID")
        return QStringLiteral("p.DESCONTO_AVISTA");
    // The joined and named columns sort by their name in the select list; the order's own
    // columns by the order's, which the joined tables may share.
    static const QStringList doSelect = {
        QStringLiteral("COD_CLIENTE"), QStringLiteral("RAZAOCLIENTE"), QStringLiteral("CLIENTEGRID"), QStringLiteral("CNPJ"),
        QStringLiteral("COD_REPRESENTANTE"), QStringLiteral("RAZAOREPRESENTANTE"), QStringLiteral("REPRESENTANTEGRID"),
        QStringLiteral("COD_TRANSPORTADORA"), QStringLiteral("RAZAOTRANSPORTADORA"), QStringLiteral("TRANSPORTADORAGRID"),
        QStringLiteral("USUARIOACESSOEMAIL"), QStringLiteral("USUARIOACESSOLIB"), QStringLiteral("USUARIOACESSOCAN"),
        QStringLiteral("USUARIOACESSOINC"), QStringLiteral("USUARIOACESSOALT")};
    if (doSelect.contains(campo))
        return campo;
    // Any other grid field is taken as the order's own column: "status" becomes "p.STATUS".
    return QStringLiteral("p.") + campo;
}

// The three values follow the field order of AcoesStatusPedido. "Liberado" leaves the third one
// unset. Any unknown or empty status gets the struct's defaults.
AcoesStatusPedido AcoesDoStatus(const QString& status)
{
    const QString s = status.trimmed();
    if (s == u"Digitado")
        return {true, true, true};
    if (s == u"Liberado")
        return {true, true, std::nullopt};
    if (s == u"Cancelado")
        return {true, false, false};
    if (s == u"Enviado" || s == u"Faturado")
        return {false, false, false};
    return {};
}

QString CodigoPedidoDigitado(const QString& texto, const QString& mascaraPedido)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    const QString limpo = texto.trimmed();
    // Text that is not only digits goes back exactly as typed, untrimmed.
    if (!digitos.match(limpo).hasMatch())
        return texto;
    // As a number format: leading zeros go, then the mask's width is filled.
    QString numero = limpo;
    // "  0042" with a six-character mask becomes "42", then "000042". "000" keeps one zero and
    // becomes "000000". A code longer than the mask is not cut.
    while (numero.size() > 1 && numero.front() == u'0')
        numero.remove(0, 1);
    return numero.rightJustified(mascaraPedido.size(), u'0');
}

std::optional<QDate> DataDigitada(const QString& texto)
{
    QString semMascara = texto;
    semMascara.remove(u'/');
    // Blank text, or only the mask's slashes, means no date at all. Malformed text instead gives
    // an invalid QDate, so the caller can tell the two apart.
    if (semMascara.trimmed().isEmpty())
        return std::nullopt;
    const QStringList partes = texto.split(u'/');
    if (partes.size() != 3)
        return QDate();
    bool okD = false, okM = false, okA = false;
    const int d = partes[0].trimmed().toInt(&okD);
    const int m = partes[1].trimmed().toInt(&okM);
    int a = partes[2].trimmed().toInt(&okA);
    if (!okD || !okM || !okA)
        return QDate();
    // A year of up to two digits counts from 2000: "5/3/24" becomes 2024, and "1/2/99" becomes
    // 2099.
    if (partes[2].trimmed().size() <= 2)
        a += 2000;
    // A day or month out of range, such as 31/02, yields an invalid QDate here.
    return QDate(a, m, d);
}
