/*
 * Tries the candidate directories afresh on each call, so the result can change once the
 * application object exists.
 */
#include "ProgramDirectory.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString withSeparator(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

QString programDirectory()
{
    const QString overridden = qEnvironmentVariable("ORVELLA_DATA_DIR");
    // Taken without an existence check; an empty value counts as unset.
    if (!overridden.isEmpty())
        return withSeparator(overridden);
    // applicationDirPath() needs an application object to work from.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
        if (QDir(beside).exists())
            return withSeparator(beside);
    }
    return withSeparator(QStringLiteral(ORVELLA_INSTALLED_DATA_DIR));
}
