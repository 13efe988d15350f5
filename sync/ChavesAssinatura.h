#pragma once

#include <QByteArray>
#include <QString>

// Key pairs and signatures for the demo and the tests only: the distributor signs its real
// launcher archives with a key that never comes near this program.
struct ParChavesDemo
{
    QByteArray privada; // 32 raw bytes
    QByteArray publica; // 32 raw bytes
};

// A fresh Ed25519 key pair.
ParChavesDemo GeraParChavesDemo();
// The detached signature (64 bytes) of `conteudo`.
QByteArray AssinaDemo(const QByteArray& conteudo, const QByteArray& privada);
// The signature file published beside the launcher archive `arquivo`: its manifest (digest,
// `versao`, `empresa`) signed with `privada`.
QByteArray AssinaManifestoDemo(const QByteArray& arquivo, const QString& versao, const QString& empresa,
                               const QByteArray& privada);
