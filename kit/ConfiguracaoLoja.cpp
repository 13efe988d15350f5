/*
 * Writes the values with QSettings into a file in a temporary folder, reads the file back and puts
 * two comment lines before its text. The folder and file are removed when the function returns.
 */
#include "kit/ConfiguracaoLoja.h"

#include "data/Configuracoes.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <stdexcept>

QByteArray TextoConfiguracaoLoja(const DadosLoja& dados)
{
    // Written by the same reader the program uses, so paths with backslashes, commas or
    // semicolons come back as they were given.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw std::runtime_error("pasta temporária indisponível");
    // The file name matches the one the header lines ask the shop to save it as.
    const QString caminho = pasta.filePath(QStringLiteral("corvanta.ini"));
    {
        QSettings arquivo(caminho, QSettings::IniFormat);
        const auto grava = [&](Configuracoes::Chave chave, const QVariant& valor) {
            arquivo.setValue(Configuracoes::nome(chave), valor);
        };
        grava(Configuracoes::Chave::ServidorLocalizacao, dados.servidor);
        grava(Configuracoes::Chave::FtpHost, dados.ftpHost);
        grava(Configuracoes::Chave::FtpPorta, dados.ftpPorta);
        grava(Configuracoes::Chave::FtpUsuario, dados.ftpUsuario);
        grava(Configuracoes::Chave::FtpSenha, dados.ftpSenha);
        grava(Configuracoes::Chave::ChavePublicaLancador, dados.chavePublicaHex);
        // sync forces the write now, so status reports any write error.
        arquivo.sync();
        if (arquivo.status() != QSettings::NoError)
            throw std::runtime_error("não foi possível gravar as configurações");
    }
    QFile lido(caminho);
    if (!lido.open(QIODevice::ReadOnly))
        throw std::runtime_error("não foi possível ler as configurações");
    return QByteArrayLiteral("; Configurações da loja: salve como corvanta.ini na pasta do sistema\n"
                             "; (~/.local/share/corvanta quando instalado pelo pacote).\n")
         + lido.readAll();
}
