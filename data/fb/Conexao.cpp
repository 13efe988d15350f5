#include "data/fb/Conexao.h"

#include "data/fb/Motor.h"

#include <QByteArray>
#include <QRegularExpression>

using namespace Firebird;

namespace fb {

namespace {


std::vector<unsigned char> montaDpb(const Conexao::Parametros& p, bool criacao)
{
    std::vector<unsigned char> resultado;
    chama([&](ThrowStatusWrapper& s) {
        IXpbBuilder* dpb = util()->getXpbBuilder(&s, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&s, isc_dpb_user_name, p.usuario.toUtf8().constData());
        dpb->insertString(&s, isc_dpb_password, p.senha.toUtf8().constData());
        dpb->insertString(&s, isc_dpb_lc_ctype, "UTF8");
        if (Conexao::ehArquivoLocal(p.banco)) {
            // Without this a file path that a running server also serves would quietly go over TCP.
            dpb->insertString(&s, isc_dpb_config, "Providers = Engine12");
        }
        if (criacao) {
            dpb->insertString(&s, isc_dpb_set_db_charset, "UTF8");
            dpb->insertInt(&s, isc_dpb_sql_dialect, 3);
            dpb->insertInt(&s, isc_dpb_page_size, 8192);
        }
        const unsigned char* buffer = dpb->getBuffer(&s);
        resultado.assign(buffer, buffer + dpb->getBufferLength(&s));
        dpb->dispose();
    });
    return resultado;
}

} // namespace

Conexao::Conexao(Parametros parametros) : parametros_(std::move(parametros)) {}

Conexao::~Conexao()
{
    try {
        fecha();
    } catch (const ErroBanco&) {
        // A destructor cannot report; the engine releases the attachment with the process.
    }
}

void Conexao::defineBanco(const QString& banco)
{
    if (banco == parametros_.banco)
        return;
    fecha();
    parametros_.banco = banco;
}

void Conexao::defineSenha(const QString& senha)
{
    if (senha == parametros_.senha)
        return;
    fecha();
    parametros_.senha = senha;
}

bool Conexao::ehArquivoLocal(const QString& banco)
{
    // "C:\x" is a Windows drive, not a host called C.
    static const QRegularExpression unidade(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    if (banco.startsWith(QLatin1Char('/')) || unidade.match(banco).hasMatch())
        return true;
    return !banco.contains(QLatin1Char(':'));
}

void Conexao::abre()
{
    if (anexo_)
        return;
    const std::vector<unsigned char> dpb = montaDpb(parametros_, false);
    const QByteArray banco = parametros_.banco.toUtf8();
    chama([&](ThrowStatusWrapper& s) {
        IProvider* provedor = mestre()->getDispatcher();
        try {
            anexo_ = provedor->attachDatabase(&s, banco.constData(), dpb.size(), dpb.data());
        } catch (...) {
            provedor->release();
            throw;
        }
        provedor->release();
    });
}

void Conexao::fecha()
{
    if (!anexo_)
        return;
    IAttachment* anexo = anexo_;
    anexo_ = nullptr;
    try {
        chama([&](ThrowStatusWrapper& s) { anexo->detach(&s); });
    } catch (const ErroBanco&) {
        // A broken link cannot be detached cleanly; drop our side of it.
        anexo->release();
        return;
    }
}

void Conexao::apagaBanco()
{
    IAttachment* anexo = this->anexo();
    chama([&](ThrowStatusWrapper& s) { anexo->dropDatabase(&s); });
    anexo_ = nullptr;
}

IAttachment* Conexao::anexo()
{
    abre();
    return anexo_;
}

void Conexao::criaBanco(const Parametros& parametros)
{
    const std::vector<unsigned char> dpb = montaDpb(parametros, true);
    const QByteArray banco = parametros.banco.toUtf8();
    chama([&](ThrowStatusWrapper& s) {
        IProvider* provedor = mestre()->getDispatcher();
        try {
            IAttachment* anexo = provedor->createDatabase(&s, banco.constData(), dpb.size(), dpb.data());
            anexo->detach(&s);
        } catch (...) {
            provedor->release();
            throw;
        }
        provedor->release();
    });
}

} // namespace fb
