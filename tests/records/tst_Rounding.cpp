/*
 * Checks three conversions from double to int against a table, then holds roundHalfUp() against
 * qRound() over a grid.
 */
#include "Rounding.h"

#include <QtTest>

#include <climits>
#include <cmath>
#include <limits>

class tst_Rounding : public QObject
{
    Q_OBJECT

private slots:
    void rounding_data();
    void rounding();
    void agreesWithQRound();
};

void tst_Rounding::rounding_data()
{
    QTest::addColumn<double>("v");
    QTest::addColumn<int>("halfUp");
    QTest::addColumn<int>("truncated");
    QTest::addColumn<int>("awayFromZero");
    QTest::newRow("positive half") << 2.5 << 3 << 2 << 3;
    // The three differ most on negative halves: up gives -2, cutting off the fraction gives -2,
    // and away from zero gives -3.
    QTest::newRow("negative half") << -2.5 << -2 << -2 << -3;
    QTest::newRow("minus one half") << -0.5 << 0 << 0 << -1;
    QTest::newRow("below half") << 1.49 << 1 << 1 << 1;
    QTest::newRow("negative above half") << -1.51 << -2 << -1 << -2;
    QTest::newRow("scaled corner 1.5 x 109") << 163.5 << 164 << 163 << 164;
    // As a double the product lies slightly above 110, so truncating does not fall to 109.
    QTest::newRow("step 1.1 x 100") << 1.1 * 100 << 110 << 110 << 110;
    // Converting a double beyond the int range is undefined in C++, so the functions must clamp
    // first.
    QTest::newRow("huge saturates") << 1e300 << INT_MAX << INT_MAX << INT_MAX;
    QTest::newRow("huge negative saturates") << -1e300 << INT_MIN << INT_MIN << INT_MIN;
    QTest::newRow("infinity saturates") << std::numeric_limits<double>::infinity()
                                        << INT_MAX << INT_MAX << INT_MAX;
    QTest::newRow("nan is zero") << std::nan("") << 0 << 0 << 0;
}

void tst_Rounding::rounding()
{
    QFETCH(double, v);
    QFETCH(int, halfUp);
    QFETCH(int, truncated);
    QFETCH(int, awayFromZero);
    QCOMPARE(roundHalfUp(v), halfUp);
    QCOMPARE(truncateToInt(v), truncated);
    QCOMPARE(roundHalfAwayFromZero(v), awayFromZero);
}

// Inside the int range, halves up is the toolkit's own qRound.
void tst_Rounding::agreesWithQRound()
{
    for (int i = -4000; i <= 4000; ++i) {
        // When i is a multiple of 7 the offset vanishes and exact halves occur: i = 14 gives 3.5.
        const double v = i * 0.25 + 0.001 * (i % 7);
        QCOMPARE(roundHalfUp(v), qRound(v));
    }
}

QTEST_GUILESS_MAIN(tst_Rounding)
#include "tst_Rounding.moc"
