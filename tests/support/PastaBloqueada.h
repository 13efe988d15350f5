#pragma once

#include <QFile>
#include <QString>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

// Makes a folder refuse new names for as long as the object lives: by its permissions for a
// normal user, by the immutable flag for root (whom permissions do not stop).
class PastaBloqueada
{
public:
    explicit PastaBloqueada(const QString& pasta) : pasta_(pasta)
    {
        QFile::setPermissions(pasta_, QFile::ReadOwner | QFile::ExeOwner);
#ifdef Q_OS_LINUX
        if (!bloqueada())
            defineImutavel(true);
#endif
    }
    ~PastaBloqueada()
    {
#ifdef Q_OS_LINUX
        defineImutavel(false);
#endif
        QFile::setPermissions(pasta_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    bool bloqueada() const
    {
        QFile teste(pasta_ + QStringLiteral("/.teste"));
        if (!teste.open(QIODevice::WriteOnly))
            return true;
        teste.remove();
        return false;
    }

private:
#ifdef Q_OS_LINUX
    void defineImutavel(bool imutavel)
    {
        const int fd = ::open(QFile::encodeName(pasta_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return;
        int atributos = 0;
        if (ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0) {
            atributos = imutavel ? (atributos | FS_IMMUTABLE_FL) : (atributos & ~FS_IMMUTABLE_FL);
            ioctl(fd, FS_IOC_SETFLAGS, &atributos);
        }
        ::close(fd);
    }
#endif
    QString pasta_;
};
