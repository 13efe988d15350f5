#pragma once

#include "data/fb/Conexao.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A database file of its own for one test, in a temporary folder removed afterwards.
class BancoTeste
{
public:
    // "local" copies the CorvantaCli the build made; "antigo" and "servidor" run their DDL;
    // "vazio" is an empty database.
    explicit BancoTeste(const QString& modelo = QStringLiteral("local"));
    ~BancoTeste();

    const QString& caminho() const { return caminho_; }
    fb::Conexao::Parametros parametros() const;
    // A connection opened on the file, closed with the object.
    fb::Conexao& conexao();

private:
    QTemporaryDir pasta_;
    QString caminho_;
    std::unique_ptr<fb::Conexao> conexao_;
};

// A database on the rig's Firebird server, reached over TCP, dropped afterwards.
class BancoServidorTeste
{
public:
    explicit BancoServidorTeste(const QString& modelo = QStringLiteral("servidor"));
    ~BancoServidorTeste();

    const QString& localizacao() const { return localizacao_; }
    fb::Conexao::Parametros parametros() const;
    fb::Conexao& conexao();

private:
    QString localizacao_;
    std::unique_ptr<fb::Conexao> conexao_;
};
