/*
 * Implements the message service with Qt modal boxes. Each public call first checks for a widget
 * application; without one it falls back to a log line or a fixed answer. Otherwise it builds the
 * box inside a lambda that naThreadDaInterface runs on the application object's thread. The box is
 * a local on that thread's stack and runs with exec, and its answer is copied back to the caller
 * before the lambda returns.
 */
#include "ui/MensagensDialogo.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <type_traits>

namespace {

// A plain QCoreApplication, as in command-line tools, fails the cast, and so does a missing
// instance, so only a widget application counts as having an interface.
bool temInterfaceGrafica()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// Runs the call on the user-interface thread and waits for its answer.
template <typename Chamada>
auto naThreadDaInterface(Chamada chamada) -> decltype(chamada())
{
    QCoreApplication* aplicacao = QCoreApplication::instance();
    // On the application's own thread the call runs directly, because a blocking queued call to
    // the current thread would deadlock.
    if (QThread::currentThread() == aplicacao->thread())
        return chamada();
    // Void calls need no answer slot. Other calls copy their answer into a default-constructed
    // local captured by reference, which is valid because BlockingQueuedConnection keeps this
    // frame waiting until the lambda has run.
    if constexpr (std::is_void_v<decltype(chamada())>) {
        QMetaObject::invokeMethod(aplicacao, chamada, Qt::BlockingQueuedConnection);
    } else {
        decltype(chamada()) resposta{};
        QMetaObject::invokeMethod(
            aplicacao, [&] { resposta = chamada(); }, Qt::BlockingQueuedConnection);
        return resposta;
    }
}

} // namespace

void MensagensDialogo::informacao(const QString& texto)
{
    mostraCaixa(QMessageBox::Information, QStringLiteral("Informação"), texto);
}

void MensagensDialogo::aviso(const QString& texto)
{
    mostraCaixa(QMessageBox::Warning, QStringLiteral("Atenção"), texto);
}

void MensagensDialogo::erro(const QString& texto)
{
    mostraCaixa(QMessageBox::Critical, QStringLiteral("Erro"), texto);
}

void MensagensDialogo::mostraCaixa(QMessageBox::Icon icone, const QString& titulo,
                                   const QString& texto)
{
    // Command-line tools have no windows: the text goes to the log instead.
    if (!temInterfaceGrafica()) {
        qWarning().noquote() << titulo << ":" << texto;
        return;
    }
    naThreadDaInterface([&] {
        QMessageBox caixa(icone, titulo, texto, QMessageBox::NoButton,
                          QApplication::activeWindow());
        // Texts may carry values from outside (paths, server texts): never markup.
        caixa.setTextFormat(Qt::PlainText);
        // A single OK button with the accept role, made the default so Enter closes the box.
        caixa.setDefaultButton(caixa.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        caixa.exec();
    });
}

bool MensagensDialogo::pergunta(const QString& texto)
{
    if (!temInterfaceGrafica()) {
        // Without windows the question is logged with its answer and answered No, so a run with no
        // interface never confirms anything by itself.
        qWarning().noquote() << QStringLiteral("Confirmação:") << texto << "(Não)";
        return false;
    }
    return naThreadDaInterface([&] {
        QMessageBox caixa(QMessageBox::Question, QStringLiteral("Confirmação"), texto,
                          QMessageBox::NoButton, QApplication::activeWindow());
        caixa.setTextFormat(Qt::PlainText);
        QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
        QPushButton* nao = caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
        caixa.setDefaultButton(sim);
        // Escape presses Não, and only a click on Sim makes the comparison below true.
        caixa.setEscapeButton(nao);
        caixa.exec();
        return caixa.clickedButton() == sim;
    });
}

std::optional<QString> MensagensDialogo::entrada(const QString& titulo, const QString& rotulo,
                                                 const QString& inicial)
{
    // With no interface the request is answered as if it had been cancelled.
    if (!temInterfaceGrafica())
        return std::nullopt;
    return naThreadDaInterface([&]() -> std::optional<QString> {
        QInputDialog dialogo(QApplication::activeWindow());
        dialogo.setInputMode(QInputDialog::TextInput);
        dialogo.setWindowTitle(titulo);
        dialogo.setLabelText(rotulo);
        dialogo.setTextValue(inicial);
        // Wide enough for an e-mail address or two, the longest text these boxes take.
        if (auto* edicao = dialogo.findChild<QLineEdit*>())
            edicao->setMinimumWidth(edicao->fontMetrics().averageCharWidth() * 70);
        dialogo.setOkButtonText(QStringLiteral("OK"));
        dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
        // Cancelling or closing the dialog gives nullopt, while an accepted empty field still
        // returns an empty string.
        if (dialogo.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialogo.textValue();
    });
}
