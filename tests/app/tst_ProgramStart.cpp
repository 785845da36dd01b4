// The start before the window: which command lines are a printer job and what they set,
// and, in a child process that starts as main does, the style and numeric locale that
// win over the command line and the user's locale.

#include "ProgramGlobals.h"
#include "ProgramStart.h"

#include <QApplication>
#include <QProcess>
#include <QStyle>
#include <QtTest>

#include <clocale>
#include <cstdio>
#include <vector>

namespace {

const char kChildVariable[] = "ORVELLA_START_CHILD";

void resetPrinterGlobals()
{
    printerMode = false;
    printerImagePrefix.clear();
    printerJobFile.clear();
    printerPageCount = 0;
}

QString describePrinterGlobals()
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(printerMode ? "printer" : "normal")
        .arg(printerImagePrefix)
        .arg(printerPageCount)
        .arg(printerJobFile);
}

// Starts as main does, then prints what the start left.
int childMain(int argc, char** argv)
{
    ProgramStart::setIdentity();
    QApplication application(argc, argv);
    ProgramStart::configure();
    ProgramStart::takeArguments(argc, argv);
    std::printf("style=%s\n", QApplication::style()->metaObject()->className());
    std::printf("numeric=%s\n", std::setlocale(LC_NUMERIC, nullptr));
    std::printf("decimal=%.1f\n", 1.5);
    std::printf("printer=%s\n", qPrintable(describePrinterGlobals()));
    std::printf("organisation=%s/%s\n", qPrintable(QCoreApplication::organizationName()),
                qPrintable(QCoreApplication::applicationName()));
    return 0;
}

} // namespace

class tst_ProgramStart : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void takeArguments_data();
    void takeArguments();
    void startAsMainDoes_data();
    void startAsMainDoes();
};

void tst_ProgramStart::init()
{
    resetPrinterGlobals();
}

void tst_ProgramStart::takeArguments_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments"); // after the program name
    QTest::addColumn<QString>("expected");

    QTest::newRow("none") << QList<QByteArray>{} << "normal||0|";
    QTest::newRow("a PDF alone is not opened")
        << QList<QByteArray>{ "report.pdf" } << "normal||0|";
    QTest::newRow("two") << QList<QByteArray>{ "/tmp/job", "5" } << "normal||0|";
    QTest::newRow("three: a job")
        << QList<QByteArray>{ "/tmp/job", "5", "/tmp/job.inf" } << "printer|/tmp/job|4|/tmp/job.inf";
    QTest::newRow("count that is no number")
        << QList<QByteArray>{ "/tmp/job", "x", "/tmp/job.inf" } << "printer|/tmp/job|-1|/tmp/job.inf";
    QTest::newRow("count past an int")
        << QList<QByteArray>{ "p", "99999999999", "j" } << "printer|p|-1|j";
    QTest::newRow("smallest count")
        << QList<QByteArray>{ "p", "-2147483648", "j" } << "printer|p|-2147483648|j";
    QTest::newRow("paths one byte per character")
        << QList<QByteArray>{ "/tmp/caf\xc3\xa9", "1", "/tmp/\xe9.inf" }
        << QString::fromUtf8("printer|/tmp/caf\xc3\x83\xc2\xa9|0|/tmp/\xc3\xa9.inf");
    QTest::newRow("four") << QList<QByteArray>{ "a", "5", "c", "d" } << "normal||0|";
}

void tst_ProgramStart::takeArguments()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, expected);

    std::vector<const char*> argv{ "orvella" };
    for (const QByteArray& argument : arguments)
        argv.push_back(argument.constData());
    argv.push_back(nullptr);
    ProgramStart::takeArguments(int(argv.size()) - 1, argv.data());
    QCOMPARE(describePrinterGlobals(), expected);
}

void tst_ProgramStart::startAsMainDoes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("printer");

    QTest::newRow("a style option and three arguments")
        << QStringList{ "-style", "Windows", "/tmp/job", "5", "/tmp/job.inf" }
        << "printer|/tmp/job|4|/tmp/job.inf";
    QTest::newRow("a style option alone") << QStringList{ "-style=Windows" } << "normal||0|";
}

// Qt takes its own options from the command line before the count is made, and the
// program's style replaces the one they chose; numbers use a decimal point whatever
// the user's locale.
void tst_ProgramStart::startAsMainDoes()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, printer);

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kChildVariable, "1");
    environment.remove("LC_ALL");
    // A locale whose numeric category is not plain "C", present on every Debian system.
    environment.insert("LC_NUMERIC", "C.UTF-8");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines, (QStringList{ "style=QFusionStyle", "numeric=C", "decimal=1.5",
                                  "printer=" + printer, "organisation=Tamsholt/Orvella" }));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        return childMain(argc, argv);
    QApplication application(argc, argv);
    tst_ProgramStart test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProgramStart.moc"
