/*
 * Keeps one column in per-type arrays indexed by row, with nulos_ marking empty cells whatever the
 * type. acrescenta grows the arrays. define records nullness and, for a value that is not null,
 * lets garanteTipo settle the storage before guarda writes it. valor, numero, compara and
 * comecaCom read back according to tipo_. A column starts Indefinido, takes the type of its first
 * non-null value, and moves to QVariant storage once a value of another type arrives.
 */
#include "data/ColunaDados.h"

#include "data/fb/Decimal.h"

#include <QDate>
#include <QDateTime>

namespace {

// 24 × 60 × 60 × 1000 milliseconds.
constexpr qint64 MsPorDia = 86400000;

// Timestamps are kept as day number and time of day, so no time zone enters the round trip.
qint64 codificaDataHora(const QDateTime& dataHora)
{
    // Example: noon on Julian day 2460000 encodes as 2460000 × 86400000 + 43200000 =
    // 212544043200000. Division and remainder by MsPorDia split it back into day and time.
    return dataHora.date().toJulianDay() * MsPorDia + dataHora.time().msecsSinceStartOfDay();
}

QDateTime decodificaDataHora(qint64 valor)
{
    return QDateTime(QDate::fromJulianDay(valor / MsPorDia), QTime::fromMSecsSinceStartOfDay(int(valor % MsPorDia)));
}

double numeroDe(const QVariant& valor)
{
    if (valor.userType() == qMetaTypeId<fb::Decimal>())
        return valor.value<fb::Decimal>().paraDouble();
    return valor.toDouble();
}

int comparaVariantes(const QVariant& a, const QVariant& b)
{
    // When either side is a decimal, both sides are compared as doubles, so a decimal orders by
    // value against an integer or another decimal.
    if (a.userType() == qMetaTypeId<fb::Decimal>() || b.userType() == qMetaTypeId<fb::Decimal>()) {
        const double x = numeroDe(a), y = numeroDe(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const QPartialOrdering ordem = QVariant::compare(a, b);
    if (ordem == QPartialOrdering::Less)
        return -1;
    if (ordem == QPartialOrdering::Greater)
        return 1;
    if (ordem == QPartialOrdering::Equivalent)
        return 0;
    // Pairs that QVariant cannot order fall back to case-insensitive text, so a sort always gets
    // an answer.
    return a.toString().compare(b.toString(), Qt::CaseInsensitive);
}

template <typename T>
int tresVias(T a, T b)
{
    // Uses only operator<, so two values with neither less than the other compare as 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

ColunaDados::Tipo ColunaDados::tipoDe(const QVariant& valor)
{
    // Any type not listed, decimals included, is kept as a QVariant.
    switch (valor.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long:
        return Tipo::Inteiro;
    case QMetaType::Double: case QMetaType::Float:
        return Tipo::Real;
    case QMetaType::QString:
        return Tipo::Texto;
    case QMetaType::QDate:
        return Tipo::Data;
    case QMetaType::QDateTime:
        return Tipo::DataHora;
    default:
        return Tipo::Variante;
    }
}

void ColunaDados::reserva(int linhas)
{
    nulos_.reserve(size_t(linhas));
}

void ColunaDados::garanteTipo(Tipo tipo)
{
    // Variante already holds anything, so no change is needed.
    if (tipo_ == tipo || tipo_ == Tipo::Variante)
        return;
    const size_t n = nulos_.size();
    // While Indefinido, acrescenta pushed into no value array, so every earlier row is null. The
    // arrays are only sized below.
    if (tipo_ == Tipo::Indefinido) {
        tipo_ = tipo;
    } else {
        // Mixed types: keep every value as it is.
        std::vector<QVariant> todos;
        todos.reserve(n);
        for (size_t i = 0; i < n; ++i)
            todos.push_back(valor(int(i)));
        inteiros_ = {};
        reais_ = {};
        textos_ = QString();
        inicios_ = {};
        comprimentos_ = {};
        variantes_ = std::move(todos);
        tipo_ = Tipo::Variante;
        return;
    }
    switch (tipo_) {
    // n already includes the row being defined, because acrescenta pushed nulos_ first. Example:
    // three null rows followed by an integer give n = 4, and inteiros_ is resized to 4.
    case Tipo::Inteiro: case Tipo::Data: case Tipo::DataHora: inteiros_.resize(n); break;
    case Tipo::Real: reais_.resize(n); break;
    case Tipo::Texto: inicios_.resize(n); comprimentos_.resize(n); break;
    default: variantes_.resize(n); break;
    }
}

void ColunaDados::acrescenta(const QVariant& valor)
{
    // A placeholder goes into the matching array so that every array keeps one entry per row.
    nulos_.push_back(true);
    switch (tipo_) {
    case Tipo::Inteiro: case Tipo::Data: case Tipo::DataHora: inteiros_.push_back(0); break;
    case Tipo::Real: reais_.push_back(0); break;
    case Tipo::Texto: inicios_.push_back(0); comprimentos_.push_back(0); break;
    case Tipo::Variante: variantes_.emplace_back(); break;
    case Tipo::Indefinido: break;
    }
    define(tamanho() - 1, valor);
}

void ColunaDados::define(int linha, const QVariant& valor)
{
    // An invalid QVariant and a null one both count as null. The typed arrays keep their old
    // value, hidden by nulos_.
    const bool vazio = !valor.isValid() || valor.isNull();
    nulos_[size_t(linha)] = vazio;
    if (vazio) {
        if (tipo_ == Tipo::Variante)
            variantes_[size_t(linha)] = QVariant();
        return;
    }
    // garanteTipo may have switched the column to Variante, so guarda stores by the updated type.
    garanteTipo(tipoDe(valor));
    guarda(linha, valor);
}

void ColunaDados::guarda(int linha, const QVariant& valor)
{
    const size_t i = size_t(linha);
    switch (tipo_) {
    case Tipo::Inteiro: inteiros_[i] = valor.toLongLong(); break;
    // Dates are stored as Julian day numbers, so comparing the integers orders them by date.
    case Tipo::Data: inteiros_[i] = valor.toDate().toJulianDay(); break;
    case Tipo::DataHora: inteiros_[i] = codificaDataHora(valor.toDateTime()); break;
    case Tipo::Real: reais_[i] = valor.toDouble(); break;
    case Tipo::Texto: {
        // A changed text is appended; the buffer only grows while the dataset is open.
        const QString texto = valor.toString();
        inicios_[i] = quint32(textos_.size());
        comprimentos_[i] = quint32(texto.size());
        textos_.append(texto);
        break;
    }
    default: variantes_[i] = valor; break;
    }
}

QStringView ColunaDados::textoEm(int linha) const
{
    const size_t i = size_t(linha);
    // The view points into the shared buffer and holds only until the next append may reallocate
    // it.
    return QStringView(textos_).mid(qsizetype(inicios_[i]), qsizetype(comprimentos_[i]));
}

QVariant ColunaDados::valor(int linha) const
{
    if (nulo(linha))
        return {};
    const size_t i = size_t(linha);
    switch (tipo_) {
    case Tipo::Inteiro: return QVariant::fromValue(inteiros_[i]);
    case Tipo::Data: return QDate::fromJulianDay(inteiros_[i]);
    case Tipo::DataHora: return decodificaDataHora(inteiros_[i]);
    case Tipo::Real: return reais_[i];
    case Tipo::Texto: return textoEm(linha).toString();
    case Tipo::Variante: return variantes_[i];
    case Tipo::Indefinido: break;
    }
    return {};
}

double ColunaDados::numero(int linha) const
{
    if (nulo(linha))
        return 0;
    switch (tipo_) {
    case Tipo::Inteiro: return double(inteiros_[size_t(linha)]);
    case Tipo::Real: return reais_[size_t(linha)];
    case Tipo::Texto: return textoEm(linha).toString().toDouble();
    default: return numeroDe(valor(linha));
    }
}

int ColunaDados::compara(int a, int b) const
{
    // Two nulls are equal, and a null comes before any value.
    const bool nuloA = nulo(a), nuloB = nulo(b);
    if (nuloA || nuloB)
        return nuloA == nuloB ? 0 : (nuloA ? -1 : 1);
    switch (tipo_) {
    case Tipo::Inteiro: case Tipo::Data: case Tipo::DataHora:
        return tresVias(inteiros_[size_t(a)], inteiros_[size_t(b)]);
    case Tipo::Real:
        return tresVias(reais_[size_t(a)], reais_[size_t(b)]);
    case Tipo::Texto:
        return textoEm(a).compare(textoEm(b), Qt::CaseInsensitive);
    default:
        return comparaVariantes(variantes_[size_t(a)], variantes_[size_t(b)]);
    }
}

bool ColunaDados::comecaCom(int linha, QStringView prefixo) const
{
    // A null cell matches only an empty prefix.
    if (nulo(linha))
        return prefixo.isEmpty();
    if (tipo_ == Tipo::Texto)
        return textoEm(linha).startsWith(prefixo, Qt::CaseInsensitive);
    return valor(linha).toString().startsWith(prefixo, Qt::CaseInsensitive);
}
