/*
 * The launcher's window: it shows the icon, the title, a status line and a turning globe, and it
 * starts the client beside it. The announcement held in anuncio_ lasts exactly as long as the
 * window object, so main must keep the window alive while the client runs.
 */
#include "launcher/JanelaLancador.h"

#include "data/Mensagens.h"
#include "launcher/Lancador.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QProcess>
#include <QVBoxLayout>

TJanelaLancador::TJanelaLancador(QWidget* parent)
    : QWidget(parent)
    , anuncio_(Lancador::TituloJanela)
    , lbSituacao_(new QLabel(QStringLiteral("Iniciando o sistema..."), this))
{
    setWindowTitle(Lancador::TituloJanela);
    setWindowIcon(QIcon(QStringLiteral(":/imagens/icone_launcher_64.png")));
    setFixedSize(440, 120);
    setAutoFillBackground(true);
    QPalette cores = palette();
    cores.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xEA));
    setPalette(cores);

    auto* marca = new QLabel(this);
    marca->setPixmap(QPixmap(QStringLiteral(":/imagens/icone_launcher_64.png")));

    auto* titulo = new QLabel(QStringLiteral("Corvanta Network"), this);
    QFont fonte = titulo->font();
    fonte.setBold(true);
    fonte.setPointSize(fonte.pointSize() + 4);
    titulo->setFont(fonte);
    titulo->setStyleSheet(QStringLiteral("color: #1F3F66;"));

    auto* globo = new QLabel(this);
    // The movie is parented to its label, so it is freed together with the window.
    auto* animacao = new QMovie(QStringLiteral(":/imagens/ldi.tmp"), QByteArray(), globo);
    globo->setMovie(animacao);
    animacao->start();

    auto* textos = new QVBoxLayout;
    textos->addStretch();
    textos->addWidget(titulo);
    textos->addWidget(lbSituacao_);
    textos->addStretch();

    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(16, 12, 16, 12);
    linha->setSpacing(14);
    linha->addWidget(marca);
    linha->addLayout(textos, 1);
    linha->addWidget(globo);
}

bool TJanelaLancador::iniciaCliente(const QString& programa)
{
    const QFileInfo arquivo(programa);
    // The absolute path resolves a relative name against the current folder, and the working
    // folder is the program's own, so the client finds the files kept beside it.
    if (QProcess::startDetached(arquivo.absoluteFilePath(), {}, arquivo.absolutePath()))
        return true;
    // On failure the window stays open with this text, and the caller ends with an error.
    lbSituacao_->setText(QStringLiteral("O sistema não pôde ser iniciado."));
    mensagens().erro(QStringLiteral("Não foi possível iniciar o sistema: ") + arquivo.absoluteFilePath());
    return false;
}
