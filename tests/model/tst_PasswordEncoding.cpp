// The rule the save and the protection dialog share: a password protects a file only
// when each of its characters has a byte of its own in Latin-1.

#include "PasswordEncoding.h"

#include <QtTest>

class tst_PasswordEncoding : public QObject
{
    Q_OBJECT

private slots:
    void encodable_data();
    void encodable();
};

void tst_PasswordEncoding::encodable_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("encodable");

    QTest::newRow("empty") << QString() << true;
    QTest::newRow("ascii with a blank") << QStringLiteral("open sesame 42") << true;
    QTest::newRow("accented Latin-1") << QStringLiteral("Gr\u00fc\u00dfe") << true;
    QTest::newRow("last Latin-1 character") << QStringLiteral("\u00ff") << true;
    QTest::newRow("first character past Latin-1") << QStringLiteral("a\u0100") << false;
    QTest::newRow("euro sign") << QStringLiteral("10\u20ac") << false;
    QTest::newRow("Cyrillic") << QStringLiteral("\u043f\u0430\u0440\u043e\u043b\u044c") << false;
    QTest::newRow("outside the BMP") << QStringLiteral("key\U0001F511") << false;
}

void tst_PasswordEncoding::encodable()
{
    QFETCH(QString, password);
    QFETCH(bool, encodable);
    QCOMPARE(passwordEncodable(password), encodable);
}

QTEST_APPLESS_MAIN(tst_PasswordEncoding)
#include "tst_PasswordEncoding.moc"
