#pragma once

#include "data/Mensagens.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <iosfwd>
#include <vector>

// Records every message in order and answers questions and inputs from
// queues. A question or input that finds its queue empty fails the test:
// the code asked something the test did not expect.
class MensagensTeste : public Mensagens
{
public:
    struct Registro
    {
        enum Tipo { Informacao, Aviso, Erro, Pergunta, Entrada } tipo;
        QString texto; // the message, question or input prompt
        QString titulo = {}; // input boxes only
        QString inicial = {}; // input boxes only: the proposed text
        bool operator==(const Registro&) const = default;
    };

    void informacao(const QString& texto) override;
    void aviso(const QString& texto) override;
    void erro(const QString& texto) override;
    bool pergunta(const QString& texto) override;
    std::optional<QString> entrada(const QString& titulo, const QString& rotulo,
                                   const QString& inicial) override;

    void respondePergunta(bool sim);
    void respondeEntrada(std::optional<QString> resposta);
    // Answers queued but never asked for.
    std::size_t respostasPendentes() const;

    const std::vector<Registro>& registros() const;
    QStringList textos() const;
    // Forgets the recorded messages; queued answers stay.
    void limpa();

    // Called as each information message is shown, to see the screen at that moment.
    std::function<void(const QString&)> aoInformar;

private:
    std::vector<Registro> registros_;
    std::deque<bool> respostasPergunta_;
    std::deque<std::optional<QString>> respostasEntrada_;
};

// Readable failure output in GoogleTest.
void PrintTo(const MensagensTeste::Registro& registro, std::ostream* saida);

// Installs itself as the process-wide service for its lifetime and then
// puts back whatever was installed before.
struct MensagensTesteInstalado : MensagensTeste
{
    MensagensTesteInstalado();
    ~MensagensTesteInstalado() override;
    MensagensTesteInstalado(const MensagensTesteInstalado&) = delete;
    MensagensTesteInstalado& operator=(const MensagensTesteInstalado&) = delete;

private:
    Mensagens* anterior_;
};
