#pragma once

#include <QtGlobal>

#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
} // namespace Firebird

namespace fb {

// The integer values the engine answers for one information item (isc_info_limbo gives one per
// transaction in limbo, isc_info_tra_id one), in its order; none when it gives no such value.
std::vector<qint64> informacao(Firebird::IAttachment* anexo, unsigned char item);
std::vector<qint64> informacao(Firebird::ITransaction* transacao, unsigned char item);

} // namespace fb
