#pragma once

// What the screen tests of the catalogue share: a local catalogue, the shared objects pointed at
// it, a program folder with a recognisable placeholder photo and a photo folder, the recording
// message service, and the global state put back afterwards.

#include "data/Globais.h"
#include "data/OrdemTitulo.h"
#include "ui/TelaBase.h"
#include "catalogue/CatalogoTeste.h"
#include "data/Compartilhados.h"
#include "support/MensagensTeste.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

class TelaCatalogoTeste : public ::testing::Test
{
protected:
    // The placeholder of the program folder, told apart from any photo by its size.
    static constexpr QSize TamanhoLogo{7, 5};

    void SetUp() override
    {
        globais_ = Globais::atual();
        ASSERT_TRUE(pasta.isValid());
        QDir(pasta.path()).mkpath("imagem");
        Globais& g = Globais::atual();
        g.CaminhoSistema = pasta.path() + "/";
        g.CaminhoImagens = pasta.filePath("imagem") + "/";
        g.DescMax = "N";
        g.EmpresaNome = "CASTOVA";
        g.Empresa = "castova";
        salvaImagem(pasta.filePath("logoped.jpg"), TamanhoLogo);
        OrdemDaClasse("TConProdutos") = {};
        c.dbCorvanta.defineBanco(banco.caminho());
        c.dbCorvanta.abre();
    }

    void TearDown() override
    {
        for (QWidget* janela : QApplication::topLevelWidgets()) {
            if (qobject_cast<TelaBase*>(janela))
                delete janela;
        }
        c.dbCorvanta.fecha();
        Globais::atual() = globais_;
    }

    static void salvaImagem(const QString& caminho, const QSize& tamanho)
    {
        QImage imagem(tamanho, QImage::Format_RGB32);
        imagem.fill(Qt::darkCyan);
        ASSERT_TRUE(imagem.save(caminho, "PNG"));
    }

    static void ativa(QWidget* tela)
    {
        tela->show();
        QApplication::setActiveWindow(tela);
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
    }

    QTemporaryDir pasta;
    CatalogoTeste banco;
    Compartilhados c;
    MensagensTesteInstalado mensagens;

private:
    Globais globais_;
};
