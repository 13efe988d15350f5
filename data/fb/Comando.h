#pragma once

#include "data/fb/ConjuntoCaracteres.h"
#include "data/fb/Decimal.h"
#include "data/fb/ParametrosNomeados.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace Firebird {
class IAttachment;
class IMessageMetadata;
class IResultSet;
class IStatement;
class ITransaction;
}

namespace fb {

class Comando;
class Conexao;
class Transacao;

// How one input value travels in the message; the engine converts it to the column's type.
struct FormaParametro
{
    unsigned tipo = 0;
    unsigned subTipo = 0;
    unsigned comprimento = 0;
    int escala = 0;
    unsigned charSet = 0;

    static FormaParametro real();    // DOUBLE PRECISION
    static FormaParametro inteiro(); // BIGINT

    bool operator==(const FormaParametro&) const = default;
};

// Where a value sits in a message buffer.
struct PosicaoMensagem
{
    unsigned deslocamento = 0;
    unsigned deslocamentoNulo = 0;
};

// A column of the current row. Blobs are read only when asked for.
class Campo
{
public:
    Campo(const Comando& comando, int indice) : comando_(comando), indice_(indice) {}

    bool nulo() const;
    QVariant valor() const;          // null gives an invalid QVariant
    QString texto() const;           // null gives ""
    int inteiro() const;             // null gives 0
    qint64 inteiro64() const;
    double real() const;
    Decimal decimal() const;
    QDate data() const;
    QDateTime dataHora() const;
    QByteArray bytes() const;

private:
    const Comando& comando_;
    int indice_;
};

// A statement prepared once and run many times, in any transaction of its connection.
// Under an autocommit descriptor the statement runs in an engine transaction of its own,
// committed when an execute ends or when a read reaches its end or is closed.
// Parameters are written ":Nome" (case-insensitive; one name may stand in several places).
// A select is read forward only: abre() stands on the first row, proximo() moves on, fim() tells.
class Comando
{
public:
    explicit Comando(Conexao& conexao, const QString& sql = {});
    ~Comando();
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    // Replacing the text drops the prepared statement and the parameter values.
    void defineSql(const QString& sql);
    void limpa() { defineSql(QString()); }
    void adiciona(const QString& linha);
    // Text sent as it is, for DDL and PSQL bodies whose colons are not parameters.
    void defineSqlLiteral(const QString& sql);
    const QString& sql() const { return sql_; }

    void parametro(const QString& nome, const QVariant& valor);
    void limpaParametros() { valores_.clear(); }

    // The parameters' types given here, one per marker in order, instead of asked of the server:
    // on a distant server the description of a statement with many parameters costs round trips
    // of its own. The engine converts each value to the type the statement declares. Kept until
    // the text changes.
    void descreveParametros(std::vector<FormaParametro> formas);

    // Runs a statement without a result set (a RETURNING row can then be read with campo()).
    void executa(Transacao& transacao);
    // Opens a select and stands on its first row.
    void abre(Transacao& transacao);
    bool proximo();
    bool fim() const { return fim_; }
    void fecha();
    bool aberto() const { return cursor_ != nullptr; }

    Campo campo(const QString& nome) const;
    Campo campo(int indice) const { return Campo(*this, indice); }
    int quantidadeCampos() const { return int(nomesCampos_.size()); }
    QString nomeCampo(int indice) const { return nomesCampos_.value(indice); }
    // How a column of the result travels: a text column's set and room, to describe a parameter
    // of the same column (see descreveParametros).
    FormaParametro formaCampo(const QString& nome) const;

    // Rows the last executa() changed. Asked of the engine only here, since on a server it is a
    // round trip of its own that most statements never need.
    qint64 linhasAfetadas() const;
    Conexao& conexao() const { return conexao_; }

private:
    friend class Campo;

    Firebird::ITransaction* transacaoDoComando(Transacao& transacao);
    void concluiPropria();
    void desfazPropria();
    void prepara(Transacao& transacao);
    void roda(Transacao& transacao, const std::function<void(Firebird::ITransaction*)>& passo);
    void liberaPreparo();
    void montaEntrada(Transacao& transacao);
    bool buscaProxima();
    ConjuntoCaracteres conjuntoDoTexto(unsigned charSet) const;
    QString decodificaTexto(const FormaParametro& forma, const char* dados, int tamanho) const;
    QVariant lerCampo(int indice) const;
    QVariant lerBlob(int indice) const;

    Conexao& conexao_;
    QString sql_;
    SqlPosicional posicional_;
    QHash<QString, QVariant> valores_;

    quint64 geracaoPreparada_ = 0; // the attachment the statement belongs to
    Firebird::IStatement* comando_ = nullptr;
    Firebird::IMessageMetadata* metaEntradaOriginal_ = nullptr;
    Firebird::IMessageMetadata* metaEntrada_ = nullptr;
    std::optional<std::vector<FormaParametro>> formasDadas_; // given by descreveParametros
    std::vector<FormaParametro> formasOriginais_; // as the statement describes its parameters
    std::vector<FormaParametro> formasEntrada_;   // the layout of metaEntrada_
    std::vector<PosicaoMensagem> posicoesEntrada_;
    std::vector<unsigned char> entrada_;
    Firebird::IMessageMetadata* metaSaida_ = nullptr;
    std::vector<unsigned char> saida_;
    QStringList nomesCampos_;
    QHash<QString, int> indiceCampos_;           // upper-case name -> column
    std::vector<FormaParametro> formasSaida_;    // read once, so rows are decoded without engine calls
    std::vector<PosicaoMensagem> posicoesSaida_;
    bool ehSelect_ = false;

    Firebird::IResultSet* cursor_ = nullptr;
    Transacao* transacaoAtual_ = nullptr;
    Firebird::ITransaction* propria_ = nullptr; // this statement's own, under an autocommit descriptor
    bool fim_ = true;
    bool temLinha_ = false;
    mutable std::optional<qint64> linhasAfetadas_;
};

} // namespace fb
