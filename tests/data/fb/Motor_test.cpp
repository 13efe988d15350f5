/*
 * Checks that SIGTERM and SIGINT still end a process by their default action once a local and a
 * server test database are attached, using a forked child that raises each signal on itself.
 */
#include "data/fb/Motor.h"
#include "support/BancoTeste.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool terminaPorSinal(int sinal)
{
    // The child inherits the parent's signal handlers, so _exit(0) runs only if a handler took the
    // signal; a normal exit then fails the check.
    const pid_t filho = fork();
    if (filho == 0) {
        raise(sinal);
        _exit(0);
    }
    int estado = 0;
    waitpid(filho, &estado, 0);
    return WIFSIGNALED(estado) && WTERMSIG(estado) == sinal;
}

TEST(Motor, TheProcessStillEndsOnSigtermAndSigintOnceTheEngineHasAttached)
{
    BancoTeste local(QStringLiteral("vazio"));
    local.conexao();
    BancoServidorTeste servidor(QStringLiteral("vazio"));
    servidor.conexao();

    EXPECT_TRUE(terminaPorSinal(SIGTERM));
    EXPECT_TRUE(terminaPorSinal(SIGINT));
}

} // namespace
