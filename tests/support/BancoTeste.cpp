/*
 * Creates a database for one test. BancoTeste puts a file in its own temporary folder, either
 * copied from the build's model or created by criaPorModelo. BancoServidorTeste creates a database
 * under a fresh name on the rig's server and drops it when destroyed. Each class creates its
 * fb::Conexao on the first call to conexao(), keeps it and calls abre on it on every call.
 */
#include "support/BancoTeste.h"

#include "data/CriacaoBanco.h"
#include "data/fb/ErroBanco.h"
#include "support/Rig.h"
#include "CaminhosBuild.h"

#include <QFile>
#include <QUuid>
#include <stdexcept>

namespace {

// "vazio" creates a database with no schema; any other model name runs the DDL script that
// scriptDdl returns for that name.
void criaPorModelo(const fb::Conexao::Parametros& p, const QString& modelo)
{
    if (modelo == QLatin1String("vazio"))
        fb::Conexao::criaBanco(p);
    else
        criaBancoDeScript(p, scriptDdl(modelo));
}

} // namespace

BancoTeste::BancoTeste(const QString& modelo)
{
    if (!pasta_.isValid())
        throw std::runtime_error("sem pasta temporária");
    caminho_ = pasta_.filePath(QStringLiteral("CorvantaCli"));
    if (modelo == QLatin1String("local")) {
        // The copy goes into this object's temporary folder, so each test changes its own file and
        // never the build's model.
        if (!QFile::copy(QStringLiteral(CORVANTA_BANCO_MODELO), caminho_))
            throw std::runtime_error("o banco modelo do build não existe: " CORVANTA_BANCO_MODELO);
        // Owner read and write are set explicitly, so the test can write to the copy whatever mode
        // the model file had.
        QFile::setPermissions(caminho_, QFile::ReadOwner | QFile::WriteOwner);
    } else {
        criaPorModelo(parametros(), modelo);
    }
}

BancoTeste::~BancoTeste() = default;

fb::Conexao::Parametros BancoTeste::parametros() const
{
    fb::Conexao::Parametros p;
    p.banco = caminho_;
    return p;
}

fb::Conexao& BancoTeste::conexao()
{
    if (!conexao_)
        conexao_ = std::make_unique<fb::Conexao>(parametros());
    conexao_->abre();
    return *conexao_;
}

BancoServidorTeste::BancoServidorTeste(const QString& modelo)
{
    const QString nome = QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".fdb");
    localizacao_ = Rig::instancia().fbLocal(nome);
    criaPorModelo(parametros(), modelo);
}

BancoServidorTeste::~BancoServidorTeste()
{
    // Dropping reopens the connection first. A fb::ErroBanco is swallowed so the destructor never
    // throws.
    try {
        conexao().apagaBanco();
    } catch (const fb::ErroBanco&) {
        // The server may be down on purpose in the test that ends here.
    }
}

fb::Conexao::Parametros BancoServidorTeste::parametros() const
{
    fb::Conexao::Parametros p;
    p.banco = localizacao_;
    // A server database needs the rig's password; the local file's parameters set only the path.
    p.senha = Rig::instancia().fbSenha();
    return p;
}

fb::Conexao& BancoServidorTeste::conexao()
{
    if (!conexao_)
        conexao_ = std::make_unique<fb::Conexao>(parametros());
    conexao_->abre();
    return *conexao_;
}
