#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace fb { class Conexao; }

// Lines of one text and a fixed count of numbers, packed into a few byte strings that a short
// PSQL loop of constant text takes apart on the server: a block with a handful of parameters
// compiles cheaply and the same every time, however many lines travel.
//
// Every field carries its length, so no byte of a text can be mistaken for a separator. A record:
//   1 byte   1 when a number is in binary form (below), else 0
//   2 bytes  length of the text in UTF-8 (FFFF: null), then those bytes
//   2 bytes  length of the text in Windows-1252 (FFFE: the same bytes as in UTF-8), then those
//   per number: 1 byte length (FF: null), then the number as text
// The server keeps the form its column takes: the engine counts an OCTETS string in bytes,
// whatever the text holds, and a column in WIN1252 (or NONE under a connection that writes
// Windows-1252) gets the "?" for characters that set lacks, as every other text of the upload.
//
// A number is exact decimal text when the engine converts it exactly: up to 15 significant
// digits at a modest scale, which covers every price, quantity and discount typed. A double that
// needs more digits (the remains of a product of doubles) travels as "<integer>p<power of two>"
// and becomes that very double.
class LinhasEmpacotadas
{
public:
    LinhasEmpacotadas(int pedacosPorPorcao, int bytesPorPedaco);

    // False when the record does not fit in a piece (a text far longer than any column).
    bool adiciona(const QVariant& texto, const QList<QVariant>& numeros);

    // One portion per run of the reader: up to pedacosPorPorcao pieces each.
    const std::vector<std::vector<QByteArray>>& porcoes() const { return porcoes_; }

    // The number as the record carries it; `binario` tells the form.
    static QByteArray numero(const QVariant& valor, bool& binario);

    // PSQL. The declarations of the reader's variables and of NUMERO(), which gives a field's
    // number as an exact DOUBLE PRECISION; `tipoTexto` is the type the text is kept in (its
    // column's). Then the choice of the text's form for the column `tabela`.`coluna` it is
    // compared with or written to: Windows-1252 for a WIN1252 column, and for one in NONE (or
    // OCTETS) when the block's input parameter K_TEXTO_WIN1252 is 1 (a connection that writes
    // undeclared text in Windows-1252). Then the loop over the pieces `pedacos` (names of input
    // parameters) that runs `comando` once per record with TEXTO, V1..Vn and BINARIO set.
    static QString declaracoes(int numeros, int bytesPorPedaco, const QString& tipoTexto);
    static QString escolheForma(const QString& tabela, const QString& coluna);
    // K_TEXTO_WIN1252 for a block run on `conexao`: 1 unless it is a UTF8 connection.
    static int textoWin1252(const fb::Conexao& conexao);
    static QString leitura(int numeros, const QStringList& pedacos, const QString& comando);

private:
    int pedacosPorPorcao_;
    int bytesPorPedaco_;
    std::vector<std::vector<QByteArray>> porcoes_;
};
