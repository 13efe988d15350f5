#pragma once

// Pieces shared by the benchmark programs that run the server sign-in and the updates.

#include "data/Mensagens.h"
#include "data/Plataforma.h"

#include <QString>
#include <QStringList>

#include <cstdio>

template <typename... Valores>
void imprime(const char* formato, Valores... valores)
{
    std::printf(formato, valores...);
    std::fflush(stdout);
}

// The machine's own platform, except that the sign-in always finds a network.
class PlataformaComRede : public Plataforma
{
public:
    explicit PlataformaComRede(Plataforma& nativa) : nativa_(nativa) {}
    bool janelaExiste(const QString& titulo) override { return nativa_.janelaExiste(titulo); }
    void encerraProcessos(const QString& nome) override { nativa_.encerraProcessos(nome); }
    int profundidadeCor() override { return nativa_.profundidadeCor(); }
    QSize resolucao() override { return nativa_.resolucao(); }
    QString nomeComputador() override { return QStringLiteral("BANCADA"); }
    bool conectadoInternet() override { return true; }
    bool abreEndereco(const QUrl& endereco) override { return nativa_.abreEndereco(endereco); }

private:
    Plataforma& nativa_;
};

// Only the expected information texts pass; anything else ends the run with its text, so a
// failed step is never timed as a fast one.
class MensagensDaBancada : public Mensagens
{
public:
    explicit MensagensDaBancada(QStringList esperadas = {QStringLiteral("Operação executada com sucesso!")})
        : esperadas_(std::move(esperadas))
    {
    }
    void informacao(const QString& t) override
    {
        if (!esperadas_.contains(t))
            qFatal("mensagem inesperada: %s", qPrintable(t));
    }
    void aviso(const QString& t) override { qFatal("aviso inesperado: %s", qPrintable(t)); }
    void erro(const QString& t) override { qFatal("erro inesperado: %s", qPrintable(t)); }
    bool pergunta(const QString& t) override { qFatal("pergunta inesperada: %s", qPrintable(t)); }
    std::optional<QString> entrada(const QString&, const QString& r, const QString&) override
    {
        qFatal("entrada inesperada: %s", qPrintable(r));
    }

private:
    QStringList esperadas_;
};
