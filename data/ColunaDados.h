#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <vector>

// One column of an in-memory dataset, stored compactly by type: integers, dates and
// timestamps in one 64-bit vector, reals in a double vector, texts in one shared character
// buffer (no allocation per cell), anything else (decimals, bytes, booleans) as QVariant.
// The type is taken from the first value that is not null; a value of another type turns
// the column into the QVariant form.
class ColunaDados
{
public:
    explicit ColunaDados(const QString& nome = {}) : nome_(nome) {}

    const QString& nome() const { return nome_; }
    int tamanho() const { return int(nulos_.size()); }
    void reserva(int linhas);

    void acrescenta(const QVariant& valor);
    void define(int linha, const QVariant& valor);

    bool nulo(int linha) const { return nulos_[size_t(linha)]; }
    QVariant valor(int linha) const;
    double numero(int linha) const;
    // Negative, zero or positive; nulls come first.
    int compara(int a, int b) const;
    // Case-insensitive test of the value's start (its text form for non-text columns).
    bool comecaCom(int linha, QStringView prefixo) const;

private:
    enum class Tipo { Indefinido, Inteiro, Real, Texto, Data, DataHora, Variante };

    static Tipo tipoDe(const QVariant& valor);
    void garanteTipo(Tipo tipo);
    void guarda(int linha, const QVariant& valor);
    QStringView textoEm(int linha) const;

    QString nome_;
    Tipo tipo_ = Tipo::Indefinido;
    std::vector<bool> nulos_;
    std::vector<qint64> inteiros_;
    std::vector<double> reais_;
    QString textos_;
    std::vector<quint32> inicios_;
    std::vector<quint32> comprimentos_;
    std::vector<QVariant> variantes_;
};
