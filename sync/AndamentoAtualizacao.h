#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The data update (full or price) that is running, if any. The two updates write the same
// tables in long transactions, so one runs at a time; whoever starts them keeps its starter
// disabled meanwhile (mudou), while the rest of the program stays usable.
class AndamentoAtualizacao : public QObject
{
    Q_OBJECT

public:
    static AndamentoAtualizacao& instancia();

    bool emAndamento() const { return !tela_.isNull(); }
    // Brings the running update's screen to the front; false when none runs.
    bool trazParaFrente() const;

    // Marks the update of `tela` as running for the object's lifetime.
    class Marca
    {
    public:
        explicit Marca(QWidget* tela);
        ~Marca();
        Marca(const Marca&) = delete;
        Marca& operator=(const Marca&) = delete;
    };

Q_SIGNALS:
    void mudou(bool emAndamento);

private:
    QPointer<QWidget> tela_;
};
