/*
 * Loads Qt's Brazilian Portuguese base translation from Qt's own translations folder and installs
 * it on the running application.
 */
#include "ui/TraducaoQt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool instalaTraducaoQt()
{
    // The application is the translator's parent, so the installed translator stays alive with it.
    auto* traducao = new QTranslator(QCoreApplication::instance());
    if (!traducao->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete traducao;
        return false;
    }
    return QCoreApplication::installTranslator(traducao);
}
