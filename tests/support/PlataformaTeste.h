#pragma once

#include "data/Plataforma.h"

#include <QList>
#include <QStringList>

// A platform whose answers are public fields. The defaults describe a sound
// machine with the launcher running, so a test changes only what it is about.
class PlataformaTeste : public Plataforma
{
public:
    static inline const QString janelaDoLancador =
        QStringLiteral("Corvanta Network Sistemas - Zuziro Revedav");

    QStringList janelas{janelaDoLancador};
    QStringList processosEncerrados; // every name asked for, in order
    int profundidade = 32;
    QSize tamanho{1280, 1024};
    QString nome = QStringLiteral("ESTACAO-LOJA01");
    bool internet = true;
    bool abreEnderecos = true; // the answer of abreEndereco
    QList<QUrl> enderecosAbertos;

    bool janelaExiste(const QString& titulo) override;
    void encerraProcessos(const QString& nomeExecutavel) override;
    int profundidadeCor() override;
    QSize resolucao() override;
    QString nomeComputador() override;
    bool conectadoInternet() override;
    bool abreEndereco(const QUrl& endereco) override;
};

// Installs itself as the process-wide platform for its lifetime and then
// puts back whatever was installed before.
struct PlataformaTesteInstalada : PlataformaTeste
{
    PlataformaTesteInstalada();
    ~PlataformaTesteInstalada() override;
    PlataformaTesteInstalada(const PlataformaTesteInstalada&) = delete;
    PlataformaTesteInstalada& operator=(const PlataformaTesteInstalada&) = delete;

private:
    Plataforma* anterior_;
};
