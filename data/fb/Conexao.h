#pragma once

#include <QString>

namespace Firebird { class IAttachment; }

namespace fb {

// One attachment to a Firebird database, always with the UTF8 connection character set.
// A plain file path opens through the embedded engine only; "host:path" or "host/port:path"
// goes to a server.
class Conexao
{
public:
    struct Parametros
    {
        QString banco;                 // the "Database" parameter
        QString usuario = QStringLiteral("SYSDBA");
        QString senha;
    };

    Conexao() = default;
    explicit Conexao(Parametros parametros);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    const Parametros& parametros() const { return parametros_; }
    // Changing the location or password of an open connection closes it; the next use reopens.
    void defineBanco(const QString& banco);
    void defineSenha(const QString& senha);

    void abre();
    void fecha();
    bool aberta() const { return anexo_ != nullptr; }

    // The attachment, opened on first use.
    Firebird::IAttachment* anexo();

    // Drops the database this connection is attached to.
    void apagaBanco();

    static bool ehArquivoLocal(const QString& banco);

    // Creates a new, empty database with the UTF8 default character set.
    static void criaBanco(const Parametros& parametros);

private:
    Parametros parametros_;
    Firebird::IAttachment* anexo_ = nullptr;
};

} // namespace fb
