// pdfopen FILE...: times the open alone (header, cross-reference chain, trailer, page
// tree, page count) and prints the page count, for comparison with other readers.

#include "PdfParser.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: pdfopen FILE...\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        QElapsedTimer timer;
        timer.start();
        PdfParser parser(QString::fromLocal8Bit(argv[i]), QString());
        const int pages = parser.IsLoaded() ? parser.GetPageCount() : -1;
        std::printf("%s\tpages=%d\tms=%.1f\n", argv[i], pages, timer.nsecsElapsed() / 1e6);
    }
    return 0;
}
