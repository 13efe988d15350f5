#pragma once

#include <QString>

#include <memory>

class QLocalServer;

// Linux has no registry of window captions that another program can search,
// so a program announces "a window with this caption exists" by keeping a
// local socket open for as long as this object lives; `existe` asks for it.
// The socket lives in the user's private runtime folder and its name comes
// from a digest of the caption, so no caption can reach another path.
class JanelaAnunciada
{
public:
    explicit JanelaAnunciada(const QString& titulo);
    ~JanelaAnunciada();
    JanelaAnunciada(const JanelaAnunciada&) = delete;
    JanelaAnunciada& operator=(const JanelaAnunciada&) = delete;

    // False when the socket could not be opened (the caption is then not announced).
    bool anunciada() const;

    static bool existe(const QString& titulo);
    // Where the announcement of a caption lives.
    static QString endereco(const QString& titulo);

private:
    std::unique_ptr<QLocalServer> servidor_;
};
