#pragma once

#include "data/fb/ConjuntoCaracteres.h"

#include <QString>

#include <map>
#include <memory>

namespace Firebird { class IAttachment; }

namespace fb {

class Comando;

// One attachment to a Firebird database, with a connection character set (UTF8 unless told;
// NONE hands every column over in its own declared set, see ConjuntoCaracteres).
// A plain file path opens through the embedded engine only; "host:path" or "host/port:path"
// goes to a server. On a Firebird 4 or newer server the newer types (time zones, INT128,
// DECFLOAT) are asked for in their legacy forms, which this layer reads.
class Conexao
{
public:
    struct Parametros
    {
        QString banco;                 // the "Database" parameter
        QString usuario = QStringLiteral("SYSDBA");
        QString senha;
        QString conjuntoCaracteres = QStringLiteral("UTF8"); // a name conjuntoPorNome() knows
        // Only for a server: "Required" refuses a link the server will not encrypt, "Enabled"
        // encrypts whenever the server can; the authentication methods offered, first to last.
        // Both go to the attachment's own configuration, so the client library's files do not count.
        QString criptografiaRede = QStringLiteral("Enabled");
        QString autenticacao = QStringLiteral("Srp256, Srp");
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
    void defineUsuario(const QString& usuario);
    void defineConjuntoCaracteres(const QString& nome);
    void defineSegurancaRede(const QString& criptografiaRede, const QString& autenticacao);
    ConjuntoCaracteres conjuntoCaracteres() const { return conjunto_; }
    // What statement texts and the names in the engine's descriptions travel in: the connection's
    // set, and under NONE the engine's own UTF8 for names.
    ConjuntoCaracteres conjuntoDosComandos() const
    {
        return conjunto_ == ConjuntoCaracteres::Nenhum ? ConjuntoCaracteres::Utf8 : conjunto_;
    }

    void abre();
    void fecha();
    bool aberta() const { return anexo_ != nullptr; }
    // Different for every attachment this process opens (0 while closed): a statement prepared
    // on an attachment is reused only on that same one, never on a new one at the same address.
    quint64 geracao() const { return geracao_; }

    // Runs the SET BIND statements for the legacy forms of the newer types; a server that does
    // not know them (Firebird 3) refuses them, which is ignored. Returns how many were accepted.
    int pedeTiposLegados();

    // The attachment, opened on first use.
    Firebird::IAttachment* anexo();

    // A statement of this text kept prepared on this connection, for the work that runs the
    // same statements again and again: the engine keeps nothing prepared between uses, and each
    // prepare costs it a compile and memory it maps and unmaps. Taken for one use at a time
    // (parameters, run, close); a new attachment prepares it again on its first run. Kept
    // until the connection goes, so only for the few constant texts of such work.
    Comando& comandoGuardado(const QString& sql);

    // Drops the database this connection is attached to.
    void apagaBanco();

    static bool ehArquivoLocal(const QString& banco);

    // Creates a new, empty database with the UTF8 default character set.
    static void criaBanco(const Parametros& parametros);

private:
    Parametros parametros_;
    ConjuntoCaracteres conjunto_ = ConjuntoCaracteres::Utf8;
    Firebird::IAttachment* anexo_ = nullptr;
    quint64 geracao_ = 0;
    std::map<QString, std::unique_ptr<Comando>> guardados_;
};

} // namespace fb
