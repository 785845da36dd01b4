// The program runs with the user's locale; nothing the writer puts in a file may depend
// on it. An Arabic locale, for one, writes Qt's dates with Arabic-Indic digits, and a
// German one makes the C library's printf write a decimal comma.

#include "QPdfStream.h"

#include "PdfValidator.h"

#include <QBrush>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QPainterPath>
#include <QPen>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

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
    void decimalComma();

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

// Colours, zoom factors and alpha values are fractions: with the C library's numbers in a
// German locale they still have a point.
void tst_PdfWriterLocale::decimalComma()
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    QVERIFY2(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), "the locale de_DE.UTF-8 is missing");
    auto restore = qScopeGuard([&] { std::setlocale(LC_NUMERIC, saved.c_str()); });
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "%f", 0.5);
    QCOMPARE(formatted, "0,500000");

    const QString file = m_dir.filePath("comma.pdf");
    QPdfStream writer(file);
    const float rect[4] = { 0, 0, 200, 100 };
    writer.setPageHeights({ 100 });
    writer.begin();
    writer.newPage(rect, rect);
    FieldProperties link = defaultFieldProperties();
    link.fieldKind = FieldProperties::KindLink;
    link.rect = QRect(10, 10, 50, 20);
    link.borderColor = QColor(0, 128, 255);
    pdf_action_t goTo;
    goTo.type = QStringLiteral("GoTo");
    goTo.trigger = QStringLiteral("A");
    goTo.page = 1;
    goTo.zoom = 125;
    link.actions = { goTo };
    writer.writeAnnotation(link);
    QPainterPath path;
    path.addRect(QRectF(20.5, 40.25, 100, 30));
    writer.drawPath(QBrush(QColor(0, 90, 200, 128)), QPen(Qt::NoPen), path);
    OutlineEntry entry;
    entry.title = QStringLiteral("Start");
    entry.bookmark.green = 51;
    entry.bookmark.actions = { goTo };
    QVector<OutlineEntry> outline{ entry };
    writer.writeOutlines(outline);
    QVERIFY(writer.close());
    restore.dismiss();
    std::setlocale(LC_NUMERIC, saved.c_str());

    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QString error;
    const QJsonObject values = PdfValidator::pikepdf(file, QStringLiteral(
        "a = pdf.pages[0].Annots[0]\n"
        "o = pdf.Root.Outlines.First\n"
        "g = [v for k, v in pdf.pages[0].Resources.ExtGState.items() if k != '/GSa'][0]\n"
        "emit({'C': [float(c) for c in a.C], 'zoom': float(a.A.D[4]), 'outline': [float(c) for c in o.C],\n"
        "      'ca': float(g.ca)})\n"), &error).toObject();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(values.value("C").toArray(), (QJsonArray{ 0.0, 0.501961, 1.0 }));
    QCOMPARE(values.value("zoom").toDouble(), 1.25);
    QCOMPARE(values.value("outline").toArray(), (QJsonArray{ 0.0, 0.2, 0.0 }));
    QCOMPARE(values.value("ca").toDouble(), 0.501961);
}

QTEST_MAIN(tst_PdfWriterLocale)
#include "tst_PdfWriterLocale.moc"
