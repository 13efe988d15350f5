/*
 * Holds the form names as shared constants, so every lookup by FormAberto or AbreUnica compares
 * against one spelling. Each value is its constant's own name. Inline variables give a single
 * object per name across every file that includes this header.
 */
#pragma once

#include <QString>

// The form names the single-instance opening (FormAberto, AbreUnica) looks screens up by.
namespace NomesFormularios {

inline const QString ConProdutos = QStringLiteral("ConProdutos");
inline const QString ConPrincipaisMarcas = QStringLiteral("ConPrincipaisMarcas");
inline const QString IncAltPedVendas = QStringLiteral("IncAltPedVendas");
inline const QString ConPedVendas = QStringLiteral("ConPedVendas");
inline const QString ConClientes = QStringLiteral("ConClientes");
inline const QString IncAltClientes = QStringLiteral("IncAltClientes");
inline const QString FilClientes = QStringLiteral("FilClientes");
inline const QString FilTransportadoras = QStringLiteral("FilTransportadoras");
inline const QString ConPrazos = QStringLiteral("ConPrazos");
inline const QString ConTitulos = QStringLiteral("ConTitulos");

} // namespace NomesFormularios
