#pragma once

#include <QByteArray>
#include <QString>

// Ed25519 key pairs and signatures: the distributor's kit signs launcher archives with them, and the
// demo and the tests make their own. The client itself only verifies (AssinaturaArquivo.h).
struct ParChaves
{
    QByteArray privada; // 32 raw bytes
    QByteArray publica; // 32 raw bytes
};

// A fresh Ed25519 key pair.
ParChaves GeraParChaves();
// The detached signature (64 bytes) of `conteudo`.
QByteArray Assina(const QByteArray& conteudo, const QByteArray& privada);
// The signature file published beside the launcher archive `arquivo`: its manifest (digest,
// `versao`, `empresa`) signed with `privada`.
QByteArray AssinaManifesto(const QByteArray& arquivo, const QString& versao, const QString& empresa,
                               const QByteArray& privada);
