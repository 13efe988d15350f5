#pragma once

#include <QString>

#include <optional>

// The type of a column as far as the client cares: its kind and its size.
struct TipoColuna
{
    enum class Tipo { Inteiro, Decimal, Real, Texto, Data, Hora, DataHora, BlobTexto, Blob, Outro };
    Tipo tipo = Tipo::Outro;
    int tamanho = 0;  // characters of a text; bits of an integer or a real
    int precisao = 0; // digits of a decimal
    int escala = 0;   // digits after the point of a decimal
    QString nome;     // as Firebird writes it, for the report: "VARCHAR(60)", "NUMERIC(15,4)"

    // The type of a column definition in a DDL script ("VARCHAR(60)", "DOUBLE PRECISION",
    // "BLOB SUB_TYPE TEXT", ...); empty when the text names no type this knows.
    static std::optional<TipoColuna> daDefinicao(const QString& definicao);
    // The type from the system tables: RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, RDB$CHARACTER_LENGTH,
    // RDB$FIELD_PRECISION and RDB$FIELD_SCALE of the column's domain.
    static TipoColuna doCatalogo(int tipo, int subtipo, int caracteres, int precisao, int escala);
};

// How a database column stands to what the client expects of it.
enum class Compatibilidade {
    Compativel,
    MaisLarga,   // holds more than the client's own copy of it can take
    Estreita,    // holds less than the client writes or reads into it
    Incompativel // another kind of value
};
Compatibilidade Compara(const TipoColuna& esperado, const TipoColuna& real);
