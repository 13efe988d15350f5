#pragma once

#include "ui/Imagens.h"

#include <QString>
#include <QStringList>

class Compartilhados;
class Configuracoes;
class Globais;
class Mensagens;
class Plataforma;

// How the start-up ended. Only Concluida goes on to the sign-in; every other
// end has told the user why and ends the program.
enum class FimInicializacao {
    Concluida,
    SemLancador,       // the launcher's window was not found
    FalhaBanco,        // the local database could not be opened or read
    FalhaParametros,   // the settings of PARAMETROS could not be read
    VideoInadequado,   // colour depth or screen height the screens cannot use
    FalhaImagens,      // the shared pictures could not be loaded
};

// The start-up of the client up to the sign-in, without widgets: it checks the
// launcher, prepares both connections and the ciphers, rewrites the stored
// enciphered values, applies the upgrades, checks the display and fills the
// global state in this order. The main screen then sets its own caption and
// animation and shows the sign-in.
class Inicializacao
{
public:
    // Loads the shared pictures; false when any of them fails.
    using CarregadorImagens = bool (*)();

    Inicializacao(Plataforma& plataforma, Mensagens& mensagens, const Configuracoes& configuracoes,
                  Compartilhados& compartilhados, Globais& globais,
                  CarregadorImagens carregaImagens = CarregaImagensCompartilhadas);

    // pastaPrograma: the folder of the executable (the local database path is
    // already in Globais::BancoLocal).
    FimInicializacao executa(const QString& pastaPrograma);

    // The distributor's company row of the local database into the global state; run again after
    // a sign-in, which rewrites it. False (the user told) when it cannot be read.
    bool leParametros();

private:
    void preparaCifras();
    void definePastas(const QString& pastaPrograma);
    void defineServidor();
    void defineFtp();
    void preparaConexoes();
    void recifraSenhas();
    void gravaVersao();
    void atribuiArquivosImagem();
    bool videoAdequado();
    int leInteiro(const QString& coluna, const QString& tabela);
    bool leMascaras();
    bool carregaImagensECores();

    QString decifra(const QString& hexadecimal);
    void recifra(const QStringList& consulta, const QString& atualizacao, const QString& parametro);
    void abreParametros();
    void avisaFalhaParametros();

    Plataforma& plataforma_;
    Mensagens& mensagens_;
    const Configuracoes& configuracoes_;
    Compartilhados& c_;
    Globais& g_;
    CarregadorImagens carregaImagens_;
};

// "Corvanta Network - Cliente - Versão " + the version: the main screen's caption.
QString TituloTelaInicial(const Globais& globais);

// The shared colours; the grid title colour only when the main screen is shown.
void DefineCores(Globais& globais, bool comTitulo);

// The usable screen height is the vertical resolution minus the task bar.
constexpr int AlturaBarraTarefas = 28;
constexpr int AlturaUtilMaxima = 1152;
constexpr int ProfundidadeCorMinima = 16;
