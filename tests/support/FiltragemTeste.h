/*
 * A gtest fixture for the picker tests. SetUp saves the current Globais, opens c.dbCorvanta on the
 * test's own database file and shows an active TelaBase with one line edit. TearDown closes every
 * TelaBase, runs pending deferred deletes, closes the database and restores the saved Globais.
 * banco is declared before c, so it is built before SetUp uses its path and destroyed after c.
 * escolha appends each code it receives to escolhidos, so tests can check what a picker chose.
 */
#pragma once

// What the tests of the drop-down pickers share: a local database the shared objects point at,
// an entry screen with the field the picker drops under, the recording message service.

#include "data/Compartilhados.h"
#include "data/Globais.h"
#include "data/fb/Comando.h"
#include "data/fb/Transacao.h"
#include "ui/TelaBase.h"
#include "ui/TelaFiltragem.h"

#include "support/BancoTeste.h"
#include "support/MensagensTeste.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

class FiltragemTeste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        globais_ = Globais::atual();
        c.dbCorvanta.defineBanco(banco.caminho());
        c.dbCorvanta.abre();
        dono = new TelaBase;
        dono->setObjectName("IncAltPedVendas");
        auto* layout = new QVBoxLayout(dono->corpo());
        layout->addWidget(campo = new QLineEdit(dono->corpo()));
        dono->setGeometry(40, 40, 400, 120);
        dono->show();
        QApplication::setActiveWindow(dono);
        // If the window never becomes active, the assertion ends SetUp and gtest skips the test
        // body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dono));
    }

    void TearDown() override
    {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (qobject_cast<TelaBase*>(janela))
                janela->close();
        }
        // Any deleteLater posted while the screens closed is carried out here, before the database
        // they may use is closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        c.dbCorvanta.fecha();
        Globais::atual() = globais_;
    }

    void executa(const QString& texto, const QList<QVariant>& valores = {})
    {
        fb::Transacao transacao(banco.conexao(), fb::Transacao::Modo::Autocommit);
        fb::Comando comando(banco.conexao(), texto);
        // Values are bound by position to parameters named p0, p1, … so the SQL text must use
        // those names in the same order.
        for (int i = 0; i < valores.size(); ++i)
            comando.parametro(QString("p%1").arg(i), valores.at(i));
        comando.executa(transacao);
    }

    static void ativa(QWidget* tela)
    {
        QApplication::setActiveWindow(tela);
        // A failed ASSERT here returns only from this helper; a caller that must stop has to check
        // HasFatalFailure itself.
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    }

    // Types into a filter field and searches with Ctrl+L.
    static void pesquisa(QLineEdit* filtro, const QString& texto)
    {
        filtro->setFocus();
        QTest::keyClicks(filtro, texto);
        QTest::keyClick(filtro, Qt::Key_L, Qt::ControlModifier);
    }

    BancoTeste banco;
    Compartilhados c;
    MensagensTesteInstalado mensagens;
    // QPointer turns null if the screen is deleted, so tests can see whether a close destroyed it.
    QPointer<TelaBase> dono;
    QLineEdit* campo = nullptr;
    QStringList escolhidos;
    TelaFiltragem::Escolha escolha = [this](const QString& codigo) { escolhidos << codigo; };

private:
    Globais globais_;
};
