/*
 * Asks an attachment or a transaction for one information item and parses the answer into
 * integers. Both overloads send the item followed by isc_info_end and hand the raw buffer to
 * valores().
 */
#include "data/fb/Informacao.h"

#include "data/fb/Motor.h"

namespace fb {

namespace {

// Each value comes as its item, a two-byte length and the number in that many bytes.
std::vector<qint64> valores(const std::vector<unsigned char>& resposta, unsigned char item)
{
    std::vector<qint64> lidos;
    // Stops at the first byte that is not the item, such as isc_info_end, or at a length running
    // past the buffer: item, 4, 0, 7, 0, 0, 0, isc_info_end gives {7}.
    for (std::size_t i = 0; i + 3 <= resposta.size() && resposta[i] == item;) {
        const std::size_t n = std::size_t(isc_vax_integer(reinterpret_cast<const char*>(&resposta[i + 1]), 2));
        if (i + 3 + n > resposta.size())
            break;
        lidos.push_back(isc_portable_integer(&resposta[i + 3], short(n)));
        i += 3 + n;
    }
    return lidos;
}

} // namespace

std::vector<qint64> informacao(Firebird::IAttachment* anexo, unsigned char item)
{
    const unsigned char pedido[] = {item, isc_info_end};
    std::vector<unsigned char> resposta(8192);
    chama([&](Firebird::ThrowStatusWrapper& s) {
        anexo->getInfo(&s, sizeof pedido, pedido, unsigned(resposta.size()), resposta.data());
    });
    return valores(resposta, item);
}

std::vector<qint64> informacao(Firebird::ITransaction* transacao, unsigned char item)
{
    const unsigned char pedido[] = {item, isc_info_end};
    std::vector<unsigned char> resposta(64);
    chama([&](Firebird::ThrowStatusWrapper& s) {
        transacao->getInfo(&s, sizeof pedido, pedido, unsigned(resposta.size()), resposta.data());
    });
    return valores(resposta, item);
}

} // namespace fb
