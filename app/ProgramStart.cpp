/*
 * Prepares application-wide state ahead of the window: identity, look and number format, then the
 * printer arguments, which go into the program globals.
 */
#include "ProgramStart.h"

#include "ProgramGlobals.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <clocale>
#include <limits>

namespace {

constexpr int kPrinterArgumentCount = 3;

int pageCountArgument(const char* text)
{
    bool ok = false;
    // "12" gives 11, while "abc" leaves ok false and gives -1.
    const int count = QString::fromLatin1(text).toInt(&ok, 10);
    if (!ok)
        return -1;
    // The smallest int has no predecessor; no job has that many pages either way.
    return count == std::numeric_limits<int>::min() ? count : count - 1;
}

} // namespace

void ProgramStart::setIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tamsholt"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("orvella.example"));
    QCoreApplication::setApplicationName(productName);
}

void ProgramStart::configure()
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    // Without Fusion the current style and palette stay.
    if (style) {
        QApplication::setStyle(style);
        QApplication::setPalette(style->standardPalette());
    }
    // Has to follow the application object, since on Unix Qt sets the C locale from the
    // environment while constructing it.
    std::setlocale(LC_NUMERIC, "C");
}

void ProgramStart::takeArguments(int argc, const char* const* argv)
{
    // argc also counts the program name, so three arguments mean 4.
    if (argc != kPrinterArgumentCount + 1 || !argv)
        return;
    printerMode = true;
    printerImagePrefix = QString::fromLatin1(argv[1]);
    printerPageCount = pageCountArgument(argv[2]);
    printerJobFile = QString::fromLatin1(argv[3]);
}
