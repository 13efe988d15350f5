#pragma once

#include <QColor>
#include <QString>

// The process-wide state every screen reads: build constants, folders, server locations, the
// distributor's settings and the signed-in shop. Filled by the start-up, the sign-in and the updates.
class Globais
{
public:
    static Globais& atual();

    // Build constants.
    QString Empresa = QStringLiteral("castova");
    QString Versao = QStringLiteral("10.02.013");

    // Folders, each ending with a separator where it names a folder.
    QString CaminhoSistema;
    QString CaminhoImagens;
    QString ArquivoAnimacao;
    QString BancoLocal;

    // Server locations ("host:path", or a plain path opened embedded).
    QString BancoServidor;
    QString BancoServidorAlternativo;

    // FTP account of the photo and launcher archives.
    QString FtpHost;
    QString FtpUsuario;
    QString FtpSenha;
    QString FtpPasta;

    // The distributor's data and mail settings.
    QString EmpresaNome;
    QString EmpresaRazao;
    QString EmpresaBairro;
    QString EmpresaCep;
    QString EmpresaFone1;
    QString EmpresaFax;
    QString EmpresaEndereco;
    QString EmpresaSite;
    QString EmpresaEmail;
    QString EmpresaHost;
    QString EmpresaSenha;
    QString AutenticaSmtp;
    QString ConexaoSeguraSmtp;
    QString MetodoConexaoSeguraSmtp;
    QString ModoConexaoSeguraSmtp;
    QString MsgVendas;
    QString MsgVendasRep;
    int DiasAtrasoTitulo = 0;
    QString CodFat;
    QString DescMax;

    // Code masks: strings of "0" as long as the digit counts.
    QString MascaraCliente;
    QString MascaraRepresentante;
    QString MascaraTransportadora;
    QString MascaraPedido;

    // The signed-in shop and this computer.
    int CodCliente = 0;
    int Representante = 0;
    QString UsuarioAcesso;
    QString RazaoCliente;
    QString SenhaUsuario; // enciphered hexadecimal form
    QString NomeRepresentante;
    QString EmailRepresentante;
    QString NomeComputador;
    QString Sexo;     // read at the local sign-in, kept for nothing else
    QString SenhaNet;
    int AlturaTela = 0;
    int LarguraTela = 0;

    // Shared colours.
    QColor CorNormal = Qt::white;
    QColor CorFoco = QColor(0xFF, 0xFF, 0xEA);
    QColor CorFundo = QColor(0xFF, 0xFF, 0xEA);
    QColor CorRelatorio;
    QColor CorTitulo = QColor(0x55, 0x87, 0xB9);
};
