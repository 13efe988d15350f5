#pragma once

#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A counter process (see Balcao.h) as whoever runs several of them follows it: its output read
// line by line as it comes, sorted into what the checks and figures need.
class ProcessoBalcao
{
public:
    struct Linha
    {
        double instante = 0; // when the add started
        double ms = 0;       // how long it took
    };

    // `senha` and `chave` travel in the environment, never on the command line.
    ProcessoBalcao(const QString& programa, const QStringList& argumentos, const QString& senha, const QString& chave);
    ~ProcessoBalcao();

    void escreve(const QByteArray& linha);
    void mata();

    const std::vector<Linha>& linhas() const { return linhas_; }
    // The orders left typed, each with its number of lines.
    const QMap<int, int>& pedidos() const { return pedidos_; }
    const QList<int>& enviados() const { return enviados_; }
    // "mensagem: ..." and "pergunta: ..." lines, as printed.
    const QStringList& mensagens() const { return mensagens_; }
    // Every other line, as printed ("inicio ...", "pausado", "concluida ...", "fim", "falha ...").
    const QStringList& eventos() const { return eventos_; }
    // The instant of the first event of this kind, or a negative number.
    double instante(const QString& evento) const;
    bool terminou() const { return processo_.state() == QProcess::NotRunning; }
    bool terminouBem() const;
    // What it printed on the error output, for a failure report.
    QString erros() const { return erros_; }
    // Its output as a whole, for a failure report.
    QString relato() const;

private:
    void le();

    QProcess processo_;
    QByteArray resto_;
    std::vector<Linha> linhas_;
    QMap<int, int> pedidos_;
    QList<int> enviados_;
    QStringList mensagens_;
    QStringList eventos_;
    QString erros_;
};

// Lets every counter's output in until `condicao` holds or `limiteMs` passes; false on the latter.
bool esperaAte(const std::function<bool()>& condicao, int limiteMs);
