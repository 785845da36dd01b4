// The program runs with the user's locale (a comma as decimal separator in much of
// Europe); PDF numbers are read and written with a point whatever it is.

#include "PdfDataSource.h"
#include "PdfNumber.h"
#include "PdfNumberText.h"
#include "PdfTokenizer.h"

#include <QLocale>
#include <QtTest>

#include <clocale>

class tst_PdfNumberLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void reading_data();
    void reading();
    void formatting();
};

void tst_PdfNumberLocale::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The C library's locale too, where the machine has one with a decimal comma.
    for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8" })
        if (std::setlocale(LC_ALL, name))
            break;
}

void tst_PdfNumberLocale::cleanupTestCase()
{
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

void tst_PdfNumberLocale::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("fraction") << "3.25" << 3.25;
    QTest::newRow("leading point") << "-.5" << -0.5;
    QTest::newRow("comma is no separator") << "3,25" << 3.0;
    QTest::newRow("grouping is no separator") << "1.000.5" << 1.0;
}

void tst_PdfNumberLocale::reading()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(PdfNumber(text).Value(), value);
}

void tst_PdfNumberLocale::formatting()
{
    QCOMPARE(PdfNumber(0.5).Text(), QString("0.5"));
    QCOMPARE(PdfNumber(1234567.0).Text(), QString("1.2346e+06"));
    QCOMPARE(PdfNumberText::FormatFixed(-0.5), QByteArray("-0.500000"));

    // A number returned after the reference look-ahead is rewritten in fixed notation.
    PdfDataSource source(QByteArray("12.5 0 obj"));
    PdfTokenizer tokenizer(&source);
    QVERIFY(tokenizer.NextValidToken());
    QCOMPARE(tokenizer.GetTokenText(), QString("12.500000"));
}

QTEST_GUILESS_MAIN(tst_PdfNumberLocale)
#include "tst_PdfNumberLocale.moc"
