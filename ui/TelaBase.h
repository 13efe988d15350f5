#pragma once

#include "ui/BarraStatus.h"
#include "ui/BuscaDigitada.h"
#include "ui/Cores.h"

#include <QColor>
#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <vector>

class ParAtalho;
class QKeyEvent;

// The base of every screen but the main one. It gives:
// - keys seen before the controls: Enter moves to the next control (except in a grid, which
//   emits `activated` for the screen, a multi-line text, or on a button, which it clicks);
//   Esc closes the screen at once; Ctrl + a registered letter runs that shortcut pair's action
//   while the pair is enabled; Space opens or closes a focused drop-down list; with a type-ahead
//   set (usaBuscaDigitada) typed characters search the result grid. A screen sees every key
//   first in teclaPrevia (F keys, Page Down, Enter in its grid...);
// - the background CorFundo and the edit-field colours: the screen's focus colour on entering
//   a field, its leaving colour (white, or CorSaidaCadastro on the customer record) on leaving;
// - the window counters JanelasInc/JanelasAlt: with any record screen still open, closing asks
//   "Existem Janelas abertas. Deseja realmente encerrar" and No keeps the screen open;
// - closing frees the screen (WA_DeleteOnClose) after stopping its timers;
// - an optional status bar (criaBarraStatus).
// Screens put their controls in corpo(): `auto* layout = new QVBoxLayout(corpo());`.
class TelaBase : public QDialog
{
    Q_OBJECT

public:
    static inline const QColor& CorFocoAzul = Cores::FocoAzul;
    static inline const QColor& CorSaidaCadastro = Cores::SaidaCadastro;
    static inline const QString PerguntaJanelasAbertas = QStringLiteral("Existem Janelas abertas. Deseja realmente encerrar");

    explicit TelaBase(QWidget* parent = nullptr);
    ~TelaBase() override;

    int JanelasInc = 0;
    int JanelasAlt = 0;

    QWidget* corpo() const { return corpo_; }
    // The customer screens open at the desktop's top left corner with the screen size of the
    // start-up (AlturaTela x LarguraTela).
    void ocupaTela();
    BarraStatus* criaBarraStatus(BarraStatus::Estilo estilo = BarraStatus::Estilo::Simples);
    BarraStatus* barraStatus() const { return barra_; }

    // Focus colour by default CorFoco, leaving colour by default white (CorNormal).
    void defineCoresCampos(const QColor& foco, const QColor& saida);
    QColor corFoco() const { return corFoco_; }
    QColor corSaida() const { return corSaida_; }

    // Ctrl + letra runs the pair's action, only while the pair is enabled.
    void registraAtalho(QChar letra, ParAtalho* par);
    void usaBuscaDigitada(BuscaDigitada* busca);
    // A helper of the screen (a list component) sees the keys after teclaPrevia; true consumes.
    using PreviaTecla = std::function<bool(QKeyEvent* evento, QWidget* foco)>;
    void adicionaPrevia(PreviaTecla previa);

protected:
    // Sees every key typed on the screen before anything else; true consumes it.
    virtual bool teclaPrevia(QKeyEvent* evento);
    // Asked before closing; by default the open record screens question.
    virtual bool podeFechar();

    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    friend class FiltroTelas;
    bool previaTecla(QKeyEvent* evento, QWidget* foco);
    void pintaCampo(QWidget* campo, bool comFoco) const;

    QWidget* corpo_;
    BarraStatus* barra_ = nullptr;
    QColor corFoco_;
    QColor corSaida_;
    QHash<int, QPointer<ParAtalho>> atalhos_;
    QPointer<BuscaDigitada> busca_;
    std::vector<PreviaTecla> previas_;
};
