#include "catalogue/IndiceCatalogo.h"
#include "data/Recursos.h"
#include "data/fb/Motor.h"

#include "ui/AplicacaoProtegida.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests run side by side, each in its own process: a window one of them
    // announces must not be seen by another, so each gets its own runtime folder.
    QTemporaryDir pastaExecucao;
    if (pastaExecucao.isValid())
        qputenv("XDG_RUNTIME_DIR", pastaExecucao.path().toLocal8Bit());
    // As in the programs: a failure escaping an event handler is shown, not fatal.
    AplicacaoProtegida app(argc, argv);
    iniciaRecursos();
    ::testing::InitGoogleTest(&argc, argv);
    const int resultado = RUN_ALL_TESTS();
    // A search may have left the catalogue index building: it must not outlive the engine.
    IndiceCatalogo::doProcesso().encerra();
    fb::encerraMotor();
    return resultado;
}
