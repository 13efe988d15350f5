#include "tests/support/MensagensTeste.h"

#include <gtest/gtest.h>

#include <ostream>

void MensagensTeste::informacao(const QString& texto)
{
    registros_.push_back({Registro::Informacao, texto});
    // The optional hook runs after the message is recorded, so a callback that reads registros()
    // already sees it.
    if (aoInformar)
        aoInformar(texto);
}

void MensagensTeste::aviso(const QString& texto)
{
    registros_.push_back({Registro::Aviso, texto});
}

void MensagensTeste::erro(const QString& texto)
{
    registros_.push_back({Registro::Erro, texto});
}

bool MensagensTeste::pergunta(const QString& texto)
{
    registros_.push_back({Registro::Pergunta, texto});
    if (respostasPergunta_.empty()) {
        ADD_FAILURE() << "Pergunta sem resposta preparada: " << texto.toStdString();
        return false;
    }
    // Answers are taken first in, first out: the first respondePergunta answers the first question
    // asked.
    const bool resposta = respostasPergunta_.front();
    respostasPergunta_.pop_front();
    return resposta;
}

std::optional<QString> MensagensTeste::entrada(const QString& titulo, const QString& rotulo,
                                               const QString& inicial)
{
    // For an input prompt, texto holds the label, and the title and initial value are kept beside
    // it for the printout.
    registros_.push_back({Registro::Entrada, rotulo, titulo, inicial});
    if (respostasEntrada_.empty()) {
        ADD_FAILURE() << "Entrada sem resposta preparada: " << titulo.toStdString() << " / "
                      << rotulo.toStdString();
        return std::nullopt;
    }
    // A queued std::nullopt is returned as it is, unlike the missing answer case, which also
    // reports a failure.
    std::optional<QString> resposta = respostasEntrada_.front();
    respostasEntrada_.pop_front();
    return resposta;
}

void MensagensTeste::respondePergunta(bool sim)
{
    respostasPergunta_.push_back(sim);
}

void MensagensTeste::respondeEntrada(std::optional<QString> resposta)
{
    respostasEntrada_.push_back(std::move(resposta));
}

std::size_t MensagensTeste::respostasPendentes() const
{
    // Counts answers still queued, so a test can check that every prepared answer was used.
    return respostasPergunta_.size() + respostasEntrada_.size();
}

const std::vector<MensagensTeste::Registro>& MensagensTeste::registros() const
{
    return registros_;
}

QStringList MensagensTeste::textos() const
{
    QStringList textos;
    for (const Registro& registro : registros_)
        textos << registro.texto;
    return textos;
}

void MensagensTeste::limpa()
{
    // Only the records are cleared; queued answers stay.
    registros_.clear();
}

void PrintTo(const MensagensTeste::Registro& registro, std::ostream* saida)
{
    // The names are indexed by tipo, so their order must match the Registro enum.
    static const char* const nomes[] = {"Informacao", "Aviso", "Erro", "Pergunta", "Entrada"};
    *saida << nomes[registro.tipo] << "(\"" << registro.texto.toStdString() << "\"";
    if (registro.tipo == MensagensTeste::Registro::Entrada)
        *saida << ", titulo \"" << registro.titulo.toStdString() << "\", inicial \""
               << registro.inicial.toStdString() << "\"";
    *saida << ")";
}

MensagensTesteInstalado::MensagensTesteInstalado()
    : anterior_(&mensagens())
{
    defineMensagens(this);
}

MensagensTesteInstalado::~MensagensTesteInstalado()
{
    defineMensagens(anterior_);
}
