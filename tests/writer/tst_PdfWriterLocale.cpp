// The program runs with the user's locale; nothing the writer puts in a file may depend
// on it. An Arabic locale, for one, writes Qt's dates with Arabic-Indic digits.

#include "QPdfStream.h"

#include "PdfValidator.h"

#include <QBrush>
#include <QFile>
#include <QLocale>
#include <QPainterPath>
#include <QPen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Qt takes the system locale from the environment at its first use, so it is set
// before the application starts.
const bool arabicLocale = qputenv("LC_ALL", "ar_EG.UTF-8");

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

class tst_PdfWriterLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void creationDate();

private:
    QTemporaryDir m_dir;
};

void tst_PdfWriterLocale::initTestCase()
{
    QVERIFY(arabicLocale);
    QCOMPARE(QLocale::system().zeroDigit(), QChar(0x0660));
    // The outside tools run in the usual environment.
    qunsetenv("LC_ALL");
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
    QVERIFY(m_dir.isValid());
}

void tst_PdfWriterLocale::creationDate()
{
    const QString file = m_dir.filePath("locale.pdf");
    QPdfStream writer(file);
    writer.setClock([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC); });
    writer.begin();
    const float rect[4] = { 0, 0, 200, 100 };
    writer.newPage(rect, rect);
    QPainterPath path;
    path.addEllipse(QRectF(10.25, 20.5, 80.75, 40.125));
    writer.drawPath(QBrush(QColor(0, 90, 200, 128)), QPen(QColor(0, 0, 0), 1.5), path);
    writer.writeOutlines();
    QVERIFY(writer.close());
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QVERIFY(readFile(file).contains("\n/CreationDate (D:20240229235958)\n"));
}

QTEST_MAIN(tst_PdfWriterLocale)
#include "tst_PdfWriterLocale.moc"
