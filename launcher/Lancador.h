#pragma once

#include <QString>

// How the launcher and the client know each other: the launcher's window
// caption, which the client requires at start, and the executable names.
namespace Lancador {

inline const QString TituloJanela = QStringLiteral("Corvanta Network Sistemas - Zuziro Revedav");
// The client ends every process of this name once it has started.
inline const QString Executavel = QStringLiteral("zuziro-revedav");
// Started from the launcher's own folder.
inline const QString ExecutavelCliente = QStringLiteral("corvanta-cliente");

} // namespace Lancador
