/*
 * Checks that an exception leaving a Qt event handler is caught by AplicacaoProtegida and shown as
 * an error message, while the event loop keeps running. The tests only make sense when qApp is an
 * AplicacaoProtegida, which the first test asserts.
 */
#include "support/MensagensTeste.h"
#include "ui/AplicacaoProtegida.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Registro = MensagensTeste::Registro;

TEST(AplicacaoProtegida, AFailureEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    ASSERT_NE(qobject_cast<AplicacaoProtegida*>(qApp), nullptr) << "the tests run under the programs' application";
    MensagensTesteInstalado mensagens;
    QPushButton botao(QStringLiteral("Garantia"));
    int cliques = 0;
    QObject::connect(&botao, &QPushButton::clicked, [&] {
        // Only the first click throws. The key press after it proves the button still responds,
        // and only one error with the exception's text is recorded.
        if (++cliques == 1)
            throw std::runtime_error("Unable to complete network request to host \"10.255.255.1\".");
    });
    botao.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&botao));

    QTest::mouseClick(&botao, Qt::LeftButton);
    QTest::keyClick(&botao, Qt::Key_Space);

    EXPECT_EQ(cliques, 2) << "the button still works after its handler failed";
    EXPECT_EQ(mensagens.registros(),
              (std::vector<Registro>{
                  {Registro::Erro, QStringLiteral("Unable to complete network request to host \"10.255.255.1\".")}}));
}

TEST(AplicacaoProtegida, SomethingThatIsNoExceptionIsShownAsAnUnexpectedError)
{
    MensagensTesteInstalado mensagens;
    bool depois = false;
    // An int is thrown instead of a std::exception. The second timer firing shows the loop went
    // on, and the message is the generic one because there is no text to show.
    QTimer::singleShot(0, [] { throw 42; });
    QTimer::singleShot(1, [&] { depois = true; });

    EXPECT_TRUE(QTest::qWaitFor([&] { return depois; }));
    EXPECT_EQ(mensagens.registros(), (std::vector<Registro>{{Registro::Erro, QStringLiteral("Erro inesperado.")}}));
}

} // namespace
