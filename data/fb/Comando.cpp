/*
 * Runs one SQL statement through the Firebird object API and reads its results. Comando keeps the
 * text with named markers made positional and prepares it once per connection generation. Each
 * executa or abre builds an input message from the values set by parametro, with formaPara
 * choosing each slot's shape. With an autocommit Transacao the work runs in a transaction of its
 * own, committed after executa, after the last row of abre or by fecha, and rolled back on
 * failure. A Campo holds only the command and a column index, so each read decodes whatever row is
 * current.
 */
#include "data/fb/Comando.h"

#include "data/fb/Conexao.h"
#include "data/fb/Motor.h"
#include "data/fb/Transacao.h"

#include <cstring>

// Lets a blob id travel inside a QVariant; Campo::valor recognises that type and fetches the
// blob's contents instead.
Q_DECLARE_METATYPE(ISC_QUAD)

using namespace Firebird;

namespace fb {

namespace {

// The engine's ids for the octets and UTF8 character sets and for the text blob subtype, compared
// against what metadata reports.
constexpr unsigned CS_OCTETS = 1;
constexpr unsigned CS_UTF8 = 4;
constexpr unsigned BLOB_TEXTO = 1;
// Up to this many bytes a blob parameter's value goes inside the message (see formaPara).
constexpr qsizetype BlobNaMensagem = 8192;

// Copies bytes out of the message buffer, so no typed pointer to an unaligned offset is needed.
template <typename T>
T le(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void escreve(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

ISC_DATE codificaData(const QDate& d)
{
    return util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME codificaHora(const QTime& t)
{
    // The engine counts time fractions in ten-thousandths of a second: 250 ms is written as 2500,
    // and decodificaHora divides by 10 on the way back.
    return util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                              unsigned(t.msec()) * 10);
}

QDate decodificaData(ISC_DATE d)
{
    unsigned a = 0, m = 0, dia = 0;
    util()->decodeDate(d, &a, &m, &dia);
    return QDate(int(a), int(m), int(dia));
}

QTime decodificaHora(ISC_TIME t)
{
    unsigned h = 0, mi = 0, s = 0, frac = 0;
    util()->decodeTime(t, &h, &mi, &s, &frac);
    return QTime(int(h), int(mi), int(s), int(frac / 10));
}

// `conjunto` is how a text goes to where the parameter stands (Comando::conjuntoDoTexto).
FormaParametro formaPara(const QVariant& v, const FormaParametro& original, ConjuntoCaracteres conjunto)
{
    // A null value keeps the declared shape; a text or bytes bound to a blob may go inline;
    // otherwise the value's own type decides the slot, whatever the column declared.
    const unsigned tipoOriginal = original.tipo;
    const unsigned comprimentoOriginal = original.comprimento;
    if (!v.isValid() || v.isNull())
        return original;
    if (tipoOriginal == SQL_BLOB && (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray)) {
        // A short value travels in the message and the engine makes the blob: on a server a blob
        // written apart costs two round trips of its own.
        const bool bytes = v.typeId() == QMetaType::QByteArray;
        const qsizetype n = bytes ? v.toByteArray().size() : codifica(conjunto, v.toString()).size();
        // Inline only up to BlobNaMensagem bytes, and never for raw bytes bound to a text blob. An
        // empty value still gets a one-byte slot; montaEntrada writes its length as 0.
        if (n <= BlobNaMensagem && !(bytes && original.subTipo == BLOB_TEXTO))
            return {SQL_VARYING, 0, unsigned(qMax<qsizetype>(n, 1)), 0, bytes ? CS_OCTETS : idNoMotor(conjunto)};
        // A blob written apart keeps the declared set when this layer knows it, else takes the set
        // the text is encoded in.
        const unsigned charSet = conjuntoPorId(original.charSet) ? original.charSet : idNoMotor(conjunto);
        return {SQL_BLOB, original.subTipo, sizeof(ISC_QUAD), 0, charSet};
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        // A bool bound to a column that is not boolean goes as the integer 1 or 0.
        if (tipoOriginal == SQL_BOOLEAN)
            return {SQL_BOOLEAN, 0, 1};
        return {SQL_INT64, 0, sizeof(ISC_INT64)};
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return {SQL_INT64, 0, sizeof(ISC_INT64)};
    case QMetaType::Double: case QMetaType::Float:
        return {SQL_DOUBLE, 0, sizeof(double)};
    case QMetaType::QDate:
        return {SQL_TYPE_DATE, 0, sizeof(ISC_DATE)};
    case QMetaType::QTime:
        return {SQL_TYPE_TIME, 0, sizeof(ISC_TIME)};
    case QMetaType::QDateTime:
        return {SQL_TIMESTAMP, 0, sizeof(ISC_TIMESTAMP)};
    case QMetaType::QByteArray: {
        const unsigned n = unsigned(v.toByteArray().size());
        return {SQL_VARYING, 0, qMax(n, 1u), 0, CS_OCTETS};
    }
    default:
        break;
    }
    // A Decimal goes as a scaled integer: 12.34 held with two places has escalado 1234 and is sent
    // with scale -2.
    if (v.canConvert<Decimal>() && v.userType() == qMetaTypeId<Decimal>())
        return {SQL_INT64, 0, sizeof(ISC_INT64), -v.value<Decimal>().casas};
    const unsigned n = unsigned(codifica(conjunto, v.toString()).size());
    // Keep the declared size when the text fits, so a loop of rows reuses one message layout.
    const bool textoOriginal = tipoOriginal == SQL_VARYING || tipoOriginal == SQL_TEXT;
    // Bound to a VARCHAR(40), "abc" keeps length 40; a 50-byte text gets a slot of 50.
    const unsigned comprimento = (textoOriginal && n <= comprimentoOriginal) ? comprimentoOriginal : qMax(n, 1u);
    return {SQL_VARYING, 0, comprimento, 0, idNoMotor(conjunto)};
}

// The statement's description, with texts declared in a set this layer does not speak asked for
// in UTF8: the engine converts them on the way out, blobs too. Takes over `descrita`.
IMessageMetadata* pedeEmUtf8(ThrowStatusWrapper& s, IMessageMetadata* descrita)
{
    const auto emOutroConjunto = [&](unsigned i) {
        // The low bit of a type marks the column as nullable; it is masked off before comparing.
        const unsigned tipo = descrita->getType(&s, i) & ~1u;
        const bool texto = tipo == SQL_TEXT || tipo == SQL_VARYING
                           || (tipo == SQL_BLOB && descrita->getSubType(&s, i) == int(BLOB_TEXTO));
        const unsigned charSet = descrita->getCharSet(&s, i);
        return texto && charSet != CS_OCTETS && !conjuntoPorId(charSet);
    };
    const unsigned n = descrita->getCount(&s);
    bool algum = false;
    // A first pass only looks for a column that needs converting; when none does, the description
    // comes back untouched and no builder is made.
    for (unsigned i = 0; i < n && !algum; ++i)
        algum = emOutroConjunto(i);
    if (!algum)
        return descrita;
    IMetadataBuilder* construtor = descrita->getBuilder(&s);
    for (unsigned i = 0; i < n; ++i) {
        if (!emOutroConjunto(i))
            continue;
        // Blobs only change their set; other texts also grow, so VARCHAR(10) gets 40 bytes and
        // VARCHAR(10000) stops at 32765.
        construtor->setCharSet(&s, i, CS_UTF8);
        // Room for four bytes a character, within what a text may take.
        if ((descrita->getType(&s, i) & ~1u) != SQL_BLOB)
            construtor->setLength(&s, i, qMin(descrita->getLength(&s, i) * 4, 32765u));
    }
    IMessageMetadata* emUtf8 = construtor->getMetadata(&s);
    construtor->release();
    // The old description is released here, so callers must use only the returned pointer, as
    // prepara does when it reassigns metaSaida_.
    descrita->release();
    return emUtf8;
}

} // namespace

// ---- FormaParametro ----

FormaParametro FormaParametro::real() { return {SQL_DOUBLE, 0, sizeof(double)}; }
FormaParametro FormaParametro::inteiro() { return {SQL_INT64, 0, sizeof(ISC_INT64)}; }

// ---- Campo ----

bool Campo::nulo() const { return comando_.lerCampo(indice_).isNull(); }
// Each call re-reads the column; for a blob that means opening and reading the blob again through
// lerBlob.
QVariant Campo::valor() const
{
    const QVariant v = comando_.lerCampo(indice_);
    if (v.userType() == qMetaTypeId<ISC_QUAD>())
        return comando_.lerBlob(indice_);
    return v;
}
QString Campo::texto() const
{
    const QVariant v = valor();
    if (v.isNull())
        return {};
    // Bytes, from an octets column or a binary blob, are taken as UTF-8.
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().texto();
    return v.toString();
}
int Campo::inteiro() const { return int(inteiro64()); }
qint64 Campo::inteiro64() const
{
    const QVariant v = valor();
    // As a double column gives it: rounded, never cut.
    if (v.userType() == qMetaTypeId<Decimal>())
        return QVariant(v.value<Decimal>().paraDouble()).toLongLong();
    // Text is trimmed before conversion; text that is no number gives 0.
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toLongLong();
    return v.toLongLong();
}
double Campo::real() const
{
    const QVariant v = valor();
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>().paraDouble();
    return v.toDouble();
}
Decimal Campo::decimal() const
{
    const QVariant v = valor();
    if (v.userType() == qMetaTypeId<Decimal>())
        return v.value<Decimal>();
    return Decimal::deDouble(v.toDouble(), 10);
}
QDate Campo::data() const
{
    const QVariant v = valor();
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QDateTime Campo::dataHora() const
{
    const QVariant v = valor();
    // A date on its own becomes that day at midnight.
    return v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
}
QByteArray Campo::bytes() const
{
    const QVariant v = valor();
    // Text comes back as its UTF-8 bytes; anything else goes through QVariant's own conversion.
    return v.typeId() == QMetaType::QString ? v.toString().toUtf8() : v.toByteArray();
}

// ---- Comando ----

Comando::Comando(Conexao& conexao, const QString& sql) : conexao_(conexao)
{
    defineSql(sql);
}

Comando::~Comando()
{
    // A destructor must not throw, so a failure to close is dropped before the prepared statement
    // is let go.
    try {
        fecha();
    } catch (const ErroBanco&) {
    }
    liberaPreparo();
}

void Comando::defineSql(const QString& sql)
{
    // Setting new text ends any open read, drops the prepared statement, turns named markers into
    // positional ones and forgets the values and the given parameter shapes.
    try {
        fecha();
    } catch (const ErroBanco&) {
    }
    liberaPreparo();
    sql_ = sql;
    posicional_ = converteParametrosNomeados(sql);
    valores_.clear();
    formasDadas_.reset();
}

void Comando::defineSqlLiteral(const QString& sql)
{
    // Resets through defineSql first, then stores the text without marker conversion, so it goes
    // to the engine exactly as written and with no parameters.
    defineSql(QString());
    sql_ = sql;
    posicional_ = SqlPosicional{sql, {}};
}

void Comando::adiciona(const QString& linha)
{
    const QString atual = sql_.isEmpty() ? linha : sql_ + QLatin1Char('\n') + linha;
    // defineSql clears the values, so they are saved and put back; parameters set before adiciona
    // still count.
    const auto valores = valores_;
    defineSql(atual);
    valores_ = valores;
}

void Comando::parametro(const QString& nome, const QVariant& valor)
{
    // Names are stored upper-cased, so "id" and "ID" set the same parameter and the last one set
    // wins.
    valores_.insert(nome.isUpper() ? nome : nome.toUpper(), valor);
}

void Comando::descreveParametros(std::vector<FormaParametro> formas)
{
    // The statement is freed so that the next prepara uses these shapes instead of asking the
    // engine for the input description.
    liberaPreparo();
    formasDadas_ = std::move(formas);
}

void Comando::liberaPreparo()
{
    // Statements of an attachment that is already gone can only be released, not freed.
    const bool anexoVivo = comando_ && conexao_.aberta() && geracaoPreparada_ == conexao_.geracao();
    if (metaEntrada_) { metaEntrada_->release(); metaEntrada_ = nullptr; }
    if (metaEntradaOriginal_) { metaEntradaOriginal_->release(); metaEntradaOriginal_ = nullptr; }
    if (metaSaida_) { metaSaida_->release(); metaSaida_ = nullptr; }
    if (comando_) {
        IStatement* c = comando_;
        comando_ = nullptr;
        if (anexoVivo) {
            try {
                // If free fails, the handle is still released, so the interface object is never
                // leaked.
                chama([&](ThrowStatusWrapper& s) { c->free(&s); });
            } catch (const ErroBanco&) {
                c->release();
            }
        } else {
            c->release();
        }
    }
    // Every layout derived from the statement is cleared so the next prepara rebuilds them all.
    geracaoPreparada_ = 0;
    formasOriginais_.clear();
    formasEntrada_.clear();
    posicoesEntrada_.clear();
    indiceCampos_.clear();
    formasSaida_.clear();
    posicoesSaida_.clear();
    nomesCampos_.clear();
}

ITransaction* Comando::transacaoDoComando(Transacao& transacao)
{
    // An explicit transaction lends its handle; an autocommit one starts a transaction of the
    // command's own once, reused by every step until it is committed or rolled back.
    if (!transacao.autocommit())
        return transacao.handleParaComando();
    if (!propria_)
        propria_ = transacao.iniciaNoMotor();
    return propria_;
}

void Comando::concluiPropria()
{
    if (!propria_)
        return;
    ITransaction* t = propria_;
    // Cleared before the commit, so a throw never leaves a pointer to a transaction that is gone.
    propria_ = nullptr;
    try {
        // A failed commit is rolled back, or only released if that fails too, and the commit's
        // error is then rethrown to the caller.
        chama([&](ThrowStatusWrapper& s) { t->commit(&s); });
    } catch (const ErroBanco&) {
        try {
            chama([&](ThrowStatusWrapper& s) { t->rollback(&s); });
        } catch (const ErroBanco&) {
            t->release();
        }
        throw;
    }
}

void Comando::desfazPropria()
{
    if (!propria_)
        return;
    ITransaction* t = propria_;
    propria_ = nullptr;
    // Errors are swallowed here, since this runs in catch paths that are already rethrowing
    // another error.
    try {
        chama([&](ThrowStatusWrapper& s) { t->rollback(&s); });
    } catch (const ErroBanco&) {
        t->release();
    }
}

void Comando::prepara(Transacao& transacao)
{
    // Reused only while the same attachment generation is open; after the connection is reopened,
    // the statement is prepared again.
    if (comando_ && conexao_.aberta() && geracaoPreparada_ == conexao_.geracao())
        return;
    liberaPreparo();
    if (posicional_.sql.trimmed().isEmpty())
        throw ErroBanco(QStringLiteral("Comando SQL vazio."));
    IAttachment* anexo = conexao_.anexo();
    ITransaction* tra = transacaoDoComando(transacao);
    const ConjuntoCaracteres conjunto = conexao_.conjuntoDosComandos();
    const QByteArray texto = codifica(conjunto, posicional_.sql);
    // Given shapes must match the markers one for one: two shapes for three markers fail before
    // the engine is called.
    if (formasDadas_ && formasDadas_->size() != size_t(posicional_.nomes.size()))
        throw ErroBanco(QStringLiteral("Descrição de %1 parâmetros para %2 marcadores.")
                            .arg(formasDadas_->size()).arg(posicional_.nomes.size()));
    chama([&](ThrowStatusWrapper& s) {
        // With given shapes, the input description is not prefetched, because it is not read.
        const unsigned pedido = formasDadas_ ? IStatement::PREPARE_PREFETCH_METADATA & ~IStatement::PREPARE_PREFETCH_INPUT_PARAMETERS
                                             : IStatement::PREPARE_PREFETCH_METADATA;
        comando_ = anexo->prepare(&s, tra, 0, texto.constData(), 3, pedido);
        // Recorded right after the prepare, so liberaPreparo can still free the statement if a
        // later step throws.
        geracaoPreparada_ = conexao_.geracao();
        const unsigned tipo = comando_->getType(&s);
        ehSelect_ = tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd;
        if (formasDadas_) {
            formasOriginais_ = *formasDadas_;
        } else {
            // Kept so montaEntrada can start its builder from the engine's own description.
            metaEntradaOriginal_ = comando_->getInputMetadata(&s);
            const unsigned parametros = metaEntradaOriginal_->getCount(&s);
            for (unsigned i = 0; i < parametros; ++i)
                formasOriginais_.push_back({metaEntradaOriginal_->getType(&s, i) & ~1u,
                                            unsigned(metaEntradaOriginal_->getSubType(&s, i)),
                                            metaEntradaOriginal_->getLength(&s, i), metaEntradaOriginal_->getScale(&s, i),
                                            metaEntradaOriginal_->getCharSet(&s, i)});
        }
        metaSaida_ = comando_->getOutputMetadata(&s);
        metaSaida_ = pedeEmUtf8(s, metaSaida_);
        // Sized from the UTF8 description, which may be longer than the one the engine first gave.
        saida_.assign(metaSaida_->getMessageLength(&s), 0);
        const unsigned n = metaSaida_->getCount(&s);
        for (unsigned i = 0; i < n; ++i) {
            const char* alias = metaSaida_->getAlias(&s, i);
            // A column's alias is preferred to its field name; names are upper-cased to match
            // campo's lookup.
            const char* rotulo = alias && *alias ? alias : metaSaida_->getField(&s, i);
            const QString nome = decodifica(conjunto, rotulo, qsizetype(std::strlen(rotulo))).toUpper();
            nomesCampos_ << nome;
            // With two columns named ID, campo("ID") finds the first, while nomesCampos_ keeps
            // both in order.
            if (!indiceCampos_.contains(nome))
                indiceCampos_.insert(nome, int(i));
            formasSaida_.push_back({metaSaida_->getType(&s, i) & ~1u, unsigned(metaSaida_->getSubType(&s, i)),
                                    metaSaida_->getLength(&s, i), metaSaida_->getScale(&s, i),
                                    metaSaida_->getCharSet(&s, i)});
            posicoesSaida_.push_back({metaSaida_->getOffset(&s, i), metaSaida_->getNullOffset(&s, i)});
        }
    });
}

void Comando::montaEntrada(Transacao& transacao)
{
    const int n = int(posicional_.nomes.size());
    std::vector<QVariant> valores(static_cast<size_t>(n));
    // All values are found before any engine call; a marker with no value set throws, and a name
    // used twice reads the same value.
    for (int i = 0; i < n; ++i) {
        const QString& nome = posicional_.nomes.at(i);
        auto it = valores_.constFind(nome);
        if (it == valores_.constEnd())
            throw ErroBanco(QStringLiteral("Parâmetro não informado: %1").arg(nome));
        valores[size_t(i)] = it.value();
    }
    chama([&](ThrowStatusWrapper& s) {
        std::vector<ConjuntoCaracteres> conjuntos;
        std::vector<FormaParametro> formas;
        conjuntos.reserve(size_t(n));
        formas.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            // Each slot's text set comes from the column's declared set, so texts are encoded as
            // that column expects.
            conjuntos.push_back(conjuntoDoTexto(formasOriginais_.at(size_t(i)).charSet));
            formas.push_back(formaPara(valores[size_t(i)], formasOriginais_.at(size_t(i)), conjuntos.back()));
        }
        // A loop of rows keeps one layout, so the message is built once.
        if (!metaEntrada_ || formas != formasEntrada_) {
            // When shapes were given, there is no engine description to start from, so a fresh
            // builder of n slots is made.
            IMetadataBuilder* construtor = metaEntradaOriginal_ ? metaEntradaOriginal_->getBuilder(&s)
                                                                : mestre()->getMetadataBuilder(&s, unsigned(n));
            for (int i = 0; i < n; ++i) {
                const FormaParametro& f = formas[size_t(i)];
                const unsigned u = unsigned(i);
                // Each slot is marked nullable so that it has a null indicator for the write
                // below.
                construtor->setType(&s, u, f.tipo | 1u);
                construtor->setSubType(&s, u, int(f.subTipo));
                construtor->setLength(&s, u, f.comprimento);
                construtor->setScale(&s, u, f.escala);
                construtor->setCharSet(&s, u, f.charSet);
            }
            IMessageMetadata* nova = construtor->getMetadata(&s);
            construtor->release();
            if (metaEntrada_)
                metaEntrada_->release();
            metaEntrada_ = nova;
            formasEntrada_ = formas;
            posicoesEntrada_.clear();
            for (int i = 0; i < n; ++i)
                posicoesEntrada_.push_back({metaEntrada_->getOffset(&s, unsigned(i)),
                                            metaEntrada_->getNullOffset(&s, unsigned(i))});
            // The buffer is resized only when the layout changes; rows of one shape reuse it.
            entrada_.assign(metaEntrada_->getMessageLength(&s), 0);
        }
        // Zeroed for every run, so no bytes of the previous row stay in padding or unused text
        // room.
        std::fill(entrada_.begin(), entrada_.end(), 0);
        for (int i = 0; i < n; ++i) {
            const QVariant& v = valores[size_t(i)];
            const PosicaoMensagem& posicao = posicoesEntrada_[size_t(i)];
            unsigned char* p = entrada_.data() + posicao.deslocamento;
            const bool nulo = !v.isValid() || v.isNull();
            // The null indicator is -1 for null and 0 otherwise; a null slot gets no data.
            escreve<short>(entrada_.data() + posicao.deslocamentoNulo, nulo ? -1 : 0);
            if (nulo)
                continue;
            const FormaParametro& f = formas[size_t(i)];
            switch (f.tipo) {
            case SQL_BOOLEAN: *p = v.toBool() ? 1 : 0; break;
            case SQL_INT64:
                // The Decimal's scaled integer matches the negative scale formaPara gave the slot;
                // a bool here goes as 1 or 0.
                escreve<ISC_INT64>(p, v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().escalado
                                                                                : v.toLongLong());
                break;
            case SQL_DOUBLE: escreve<double>(p, v.toDouble()); break;
            case SQL_TYPE_DATE: escreve<ISC_DATE>(p, codificaData(v.toDate())); break;
            case SQL_TYPE_TIME: escreve<ISC_TIME>(p, codificaHora(v.toTime())); break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts{codificaData(dt.date()), codificaHora(dt.time())};
                escreve<ISC_TIMESTAMP>(p, ts);
                break;
            }
            case SQL_VARYING: {
                // A two-byte length, then the bytes; the slot is never shorter than the encoded
                // text, because formaPara sized it from the same encoding.
                const QByteArray b = f.charSet == CS_OCTETS ? v.toByteArray() : codifica(conjuntos[size_t(i)], v.toString());
                escreve<ISC_USHORT>(p, ISC_USHORT(b.size()));
                std::memcpy(p + sizeof(ISC_USHORT), b.constData(), size_t(b.size()));
                break;
            }
            case SQL_BLOB: {
                const QByteArray b = v.typeId() == QMetaType::QByteArray ? v.toByteArray()
                                                                          : codifica(conjuntos[size_t(i)], v.toString());
                ISC_QUAD id{};
                // Written in the command's transaction, in pieces of up to 32768 bytes: 70000
                // bytes go as 32768, 32768 and 4464. Only the blob's id goes into the message.
                IBlob* blob = conexao_.anexo()->createBlob(&s, transacaoDoComando(transacao), &id, 0, nullptr);
                for (qsizetype feito = 0; feito < b.size();) {
                    const unsigned parte = unsigned(qMin<qsizetype>(b.size() - feito, 32768));
                    blob->putSegment(&s, parte, b.constData() + feito);
                    feito += parte;
                }
                blob->close(&s);
                escreve<ISC_QUAD>(p, id);
                break;
            }
            default:
                throw ErroBanco(QStringLiteral("Tipo de parâmetro não suportado: %1").arg(posicional_.nomes.at(i)));
            }
        }
    });
}

// Prepares and binds, then runs `passo`; a failure rolls an autocommit transaction back.
void Comando::roda(Transacao& transacao, const std::function<void(ITransaction*)>& passo)
{
    // Closing first ends the previous read and commits its own transaction, so each run starts
    // with none open.
    fecha();
    try {
        // Order matters: montaEntrada needs the shapes that prepara reads, and passo needs the
        // message montaEntrada builds.
        prepara(transacao);
        montaEntrada(transacao);
        passo(transacaoDoComando(transacao));
    } catch (...) {
        desfazPropria();
        throw;
    }
}

void Comando::executa(Transacao& transacao)
{
    roda(transacao, [&](ITransaction* tra) {
        chama([&](ThrowStatusWrapper& s) {
            if (ehSelect_) {
                // A select run for its effect only: open and drop it.
                IResultSet* rs = comando_->openCursor(&s, tra, metaEntrada_, entrada_.data(), metaSaida_, 0);
                rs->close(&s);
                temLinha_ = false;
            } else {
                // A statement with output columns, such as one returning values, fills saida_, and
                // that row can then be read through campo.
                comando_->execute(&s, tra, metaEntrada_, entrada_.data(), metaSaida_, saida_.data());
                temLinha_ = metaSaida_->getCount(&s) > 0;
            }
            // The affected count is cleared here and fetched from the engine only when
            // linhasAfetadas asks for it.
            linhasAfetadas_.reset();
        });
        fim_ = !temLinha_;
        transacaoAtual_ = &transacao;
        // An autocommit run is committed here; if that fails, roda finds no transaction of its own
        // left to roll back and just rethrows.
        concluiPropria();
    });
}

qint64 Comando::linhasAfetadas() const
{
    // Asked for once and cached until the next executa; with no statement prepared the count is 0.
    if (!linhasAfetadas_) {
        linhasAfetadas_ = 0;
        if (comando_) {
            IStatement* comando = comando_;
            chama([&](ThrowStatusWrapper& s) { linhasAfetadas_ = qint64(comando->getAffectedRecords(&s)); });
        }
    }
    return *linhasAfetadas_;
}

void Comando::abre(Transacao& transacao)
{
    roda(transacao, [&](ITransaction* tra) {
        chama([&](ThrowStatusWrapper& s) {
            cursor_ = comando_->openCursor(&s, tra, metaEntrada_, entrada_.data(), metaSaida_, 0);
        });
        transacaoAtual_ = &transacao;
        // The first row is fetched at once, so right after abre it can be read, and an empty
        // result is already at its end.
        buscaProxima();
    });
}

bool Comando::buscaProxima()
{
    int r = 0;
    chama([&](ThrowStatusWrapper& s) { r = cursor_->fetchNext(&s, saida_.data()); });
    temLinha_ = r == IStatus::RESULT_OK;
    fim_ = !temLinha_;
    // After the last row, the own transaction is committed and transacaoAtual_ cleared, so lerBlob
    // refuses from then on.
    if (fim_ && propria_)
        fecha(); // a finished read must not keep its own transaction open
    return temLinha_;
}

bool Comando::proximo()
{
    // No cursor or a finished read gives false without calling the engine.
    if (!cursor_ || fim_)
        return false;
    try {
        return buscaProxima();
    } catch (...) {
        // A failed fetch rolls back the read's own transaction before the error goes on.
        desfazPropria();
        throw;
    }
}

void Comando::fecha()
{
    // Safe to call again: with no cursor and no own transaction, it only resets the flags.
    fim_ = true;
    temLinha_ = false;
    if (cursor_) {
        IResultSet* c = cursor_;
        cursor_ = nullptr;
        try {
            chama([&](ThrowStatusWrapper& s) { c->close(&s); });
        } catch (const ErroBanco&) {
            // A cursor that fails to close is still released.
            c->release();
        }
    }
    // What a read did needs no keeping; a failed commit must not stop the close.
    try {
        concluiPropria();
    } catch (const ErroBanco&) {
    }
    transacaoAtual_ = nullptr;
}

Campo Comando::campo(const QString& nome) const
{
    // The exact name is tried first, then the upper-cased one. The Campo only holds this command
    // and the index, so its reads follow the cursor as it moves.
    auto it = indiceCampos_.constFind(nome);
    if (it == indiceCampos_.constEnd())
        it = indiceCampos_.constFind(nome.toUpper());
    const int i = it == indiceCampos_.constEnd() ? -1 : it.value();
    if (i < 0)
        throw ErroBanco(QStringLiteral("Campo não encontrado: %1").arg(nome));
    return Campo(*this, i);
}

FormaParametro Comando::formaCampo(const QString& nome) const
{
    // Looked up upper-cased only.
    const auto it = indiceCampos_.constFind(nome.toUpper());
    if (it == indiceCampos_.constEnd())
        throw ErroBanco(QStringLiteral("Campo não encontrado: %1").arg(nome));
    return formasSaida_.at(size_t(it.value()));
}

// Texts in UTF8 and WIN1252 go as they are described; text declared in NONE (and text bound to
// octets or to a column that is no text) goes as the connection takes undeclared text. Any other
// declared set travels in UTF8, converted by the engine (see pedeEmUtf8).
ConjuntoCaracteres Comando::conjuntoDoTexto(unsigned charSet) const
{
    if (charSet == CS_OCTETS)
        return conexao_.conjuntoCaracteres();
    const std::optional<ConjuntoCaracteres> conjunto = conjuntoPorId(charSet);
    if (!conjunto)
        return ConjuntoCaracteres::Utf8;
    return *conjunto == ConjuntoCaracteres::Nenhum ? conexao_.conjuntoCaracteres() : *conjunto;
}

QString Comando::decodificaTexto(const FormaParametro& forma, const char* dados, int tamanho) const
{
    return decodifica(conjuntoDoTexto(forma.charSet), dados, tamanho);
}

QVariant Comando::lerCampo(int indice) const
{
    // Reading before a row is fetched, after the last one or after fecha throws instead of
    // returning stale bytes.
    if (!temLinha_)
        throw ErroBanco(QStringLiteral("Nenhum registro para ler."));
    if (indice < 0 || size_t(indice) >= formasSaida_.size())
        throw ErroBanco(QStringLiteral("Campo inexistente: %1").arg(indice));
    const FormaParametro& forma = formasSaida_[size_t(indice)];
    const PosicaoMensagem& posicao = posicoesSaida_[size_t(indice)];
    const unsigned char* base = saida_.data();
    // A nonzero null indicator gives an invalid QVariant, which Campo reports as null.
    if (le<short>(base + posicao.deslocamentoNulo))
        return QVariant();
    const unsigned char* p = base + posicao.deslocamento;
    auto inteiro = [&](qint64 v) {
        // A scaled integer becomes a Decimal: 1234 from NUMERIC(10,2), scale -2, gives
        // Decimal{1234, 2}.
        return forma.escala == 0 ? QVariant::fromValue(v) : QVariant::fromValue(Decimal{v, -forma.escala});
    };
    switch (forma.tipo) {
    case SQL_VARYING: {
        const ISC_USHORT n = le<ISC_USHORT>(p);
        const char* dados = reinterpret_cast<const char*>(p + sizeof(ISC_USHORT));
        return forma.charSet == CS_OCTETS ? QVariant(QByteArray(dados, n)) : QVariant(decodificaTexto(forma, dados, n));
    }
    case SQL_TEXT: {
        const char* dados = reinterpret_cast<const char*>(p);
        if (forma.charSet == CS_OCTETS)
            return QByteArray(dados, int(forma.comprimento));
        // CHAR(n) in UTF8 is padded to 4n bytes; keep the n declared characters.
        QString t = decodificaTexto(forma, dados, int(forma.comprimento));
        // CHAR(5) in UTF8 takes 20 bytes, so the text is cut back to its first 5 characters.
        if (forma.charSet == CS_UTF8)
            t.truncate(int(forma.comprimento / 4));
        return t;
    }
    case SQL_SHORT: return inteiro(le<ISC_SHORT>(p));
    case SQL_LONG: return inteiro(le<ISC_LONG>(p));
    case SQL_INT64: return inteiro(le<ISC_INT64>(p));
    case SQL_FLOAT: return double(le<float>(p));
    case SQL_DOUBLE: case SQL_D_FLOAT: return le<double>(p);
    case SQL_BOOLEAN: return *p != 0;
    case SQL_TYPE_DATE: return decodificaData(le<ISC_DATE>(p));
    case SQL_TYPE_TIME: return decodificaHora(le<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
        const ISC_TIMESTAMP ts = le<ISC_TIMESTAMP>(p);
        return QDateTime(decodificaData(ts.timestamp_date), decodificaHora(ts.timestamp_time));
    }
    // Only the blob's id is read here; Campo::valor turns it into the blob's contents.
    case SQL_BLOB: return QVariant::fromValue(le<ISC_QUAD>(p));
    case SQL_NULL: return QVariant();
    default:
        throw ErroBanco(QStringLiteral("Tipo de campo não suportado: %1").arg(nomesCampos_.value(indice)));
    }
}

QVariant Comando::lerBlob(int indice) const
{
    // The blob is opened in the transaction that read the row: the command's own one, or an
    // explicit one that must still be active.
    if (!propria_ && (!transacaoAtual_ || !transacaoAtual_->ativa()))
        throw ErroBanco(QStringLiteral("Blob lido fora da sua transação."));
    QByteArray dados;
    bool texto = false;
    chama([&](ThrowStatusWrapper& s) {
        const unsigned u = unsigned(indice);
        texto = formasSaida_[u].subTipo == BLOB_TEXTO;
        ISC_QUAD id = le<ISC_QUAD>(saida_.data() + posicoesSaida_[u].deslocamento);
        ITransaction* tra = propria_ ? propria_ : transacaoAtual_->handleParaComando();
        IBlob* blob = conexao_.anexo()->openBlob(&s, tra, &id, 0, nullptr);
        char buffer[32768];
        for (;;) {
            unsigned lidos = 0;
            // Segments of up to the buffer's size are appended until the engine reports no more
            // data.
            const int r = blob->getSegment(&s, sizeof buffer, buffer, &lidos);
            if (r == IStatus::RESULT_NO_DATA)
                break;
            dados.append(buffer, int(lidos));
        }
        blob->close(&s);
    });
    // Text blobs are decoded with the set conjuntoDoTexto picks for the column; any other blob
    // comes back as bytes.
    if (texto)
        return decodifica(conjuntoDoTexto(formasSaida_[size_t(indice)].charSet), dados.constData(), dados.size());
    return dados;
}

} // namespace fb
