// The document's commands for the current page's shapes. This program registers no meta
// type itself: the queued connection below must work with what the model registers.

#include "DocPage.h"
#include "Document.h"
#include "FieldProperties.h"
#include "RecordingPropertiesEditor.h"
#include "TestFace.h"

#include <QtTest>

#include <memory>

namespace {

// Receives the document's signals through queued, string-based connections, as a main
// window on another thread or with Qt::QueuedConnection would.
class Receiver : public QObject
{
    Q_OBJECT

public:
    QStringList shapes;
    QList<int> kinds;

public slots:
    void onShape(const Shape& shape, int index)
    {
        shapes << QStringLiteral("%1@%2").arg(shape.name()).arg(index);
    }
    void onControl(const Shape::Type& type, const QPoint& pos)
    {
        kinds << int(type) << pos.x();
    }
};

enum PageState { NoPage, Importing, Editable };

// A document whose only page holds a text line "1" and an image "2", the text current;
// the caller marks the page importing.
std::unique_ptr<Document> documentWith(PageState state)
{
    auto doc = std::make_unique<Document>(nullptr, 300, 200);
    doc->show();
    if (state == NoPage)
        return doc;
    doc->addPage(true, 300, 200);
    doc->loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    doc->addText(QRect(10, 10, 200, 30), QStringLiteral("Text"), Qt::black, 0, 14);
    QImage pixels(2, 2, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    doc->addImage(QRect(50, 80, 40, 30), pixels, 0);
    doc->currentPage()->unSelectShapes();
    doc->currentPage()->setCurrentIndex(0);
    return doc;
}

// order | current | records | tool | text colour | text width
QString state(const Document& doc)
{
    const DocPage* page = doc.currentPage();
    if (!page)
        return QStringLiteral("no page");
    QStringList order;
    for (const Shape& s : page->shapes())
        order << s.name();
    const Shape text = page->shapeByName("1");
    return QStringList { order.join(','), page->currentShapeName(),
                         QString::number(page->undoStack().size()), QString::number(page->tool()),
                         text.color().name(), QString::number(text.rect().width()) }
        .join('|');
}

} // namespace

class tst_DocumentCommands : public QObject
{
    Q_OBJECT

private slots:
    void queuedSignalsCarryShapes();
    void forwarders_data();
    void forwarders();
    void editorReachesEveryPage();
};

void tst_DocumentCommands::queuedSignalsCarryShapes()
{
    std::unique_ptr<Document> doc = documentWith(Editable);
    Receiver receiver;
    QVERIFY(QObject::connect(doc.get(), SIGNAL(currentShapeChanged(Shape,int)), &receiver,
                             SLOT(onShape(Shape,int)), Qt::QueuedConnection));
    QVERIFY(QObject::connect(doc.get(), SIGNAL(add_new_control(Shape::Type,QPoint)), &receiver,
                             SLOT(onControl(Shape::Type,QPoint)), Qt::QueuedConnection));
    doc->currentPage()->setCurrentIndex(1);
    doc->setTool(DocPage::ImageTool);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(250, 150), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(doc->currentPage(), &press);
    QVERIFY(receiver.shapes.isEmpty()); // queued, not yet delivered
    QTRY_COMPARE(receiver.shapes, QStringList { "2@0" });
    QTRY_COMPARE(receiver.kinds, (QList<int> { Shape::Image, 250 }));
}

void tst_DocumentCommands::forwarders_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("pageState");
    QTest::addColumn<QString>("after");

    struct Row
    {
        const char* command;
        const char* after; // on an editable page; the others change nothing
    };
    // Before: "1,2|1|0|0|#000000|" and the text's width ("2,1|1|1|..." for undo).
    const Row rows[] = {
        { "setTool", "1,2|1|0|3|#000000|=" },
        { "undo", "1,2|1|0|0|#000000|=" },
        { "deleteSelectedShapes", "2|2|1|0|#000000|0" },
        { "bringToFront", "2,1|1|1|0|#000000|=" },
        { "sendToBack of the image", "2,1|2|1|0|#000000|=" },
        { "saveCurrentShapeUndo", "1,2|1|1|0|#ff0000|=" },
        { "changeCurrentFontSize", "1,2|1|1|0|#000000|+" },
    };
    for (const Row& r : rows) {
        QTest::newRow(r.command) << r.command << int(Editable) << r.after;
        QTest::newRow(QByteArray(r.command) + ", importing page") << r.command << int(Importing) << "=";
        QTest::newRow(QByteArray(r.command) + ", no page") << r.command << int(NoPage) << "no page";
    }
}

void tst_DocumentCommands::forwarders()
{
    QFETCH(QString, command);
    QFETCH(int, pageState);
    QFETCH(QString, after);
    std::unique_ptr<Document> doc = documentWith(PageState(pageState));
    if (DocPage* page = doc->currentPage()) {
        if (command == "undo")
            page->bringToFront("1"); // something to undo: "2,1" with one record
        if (command.startsWith("sendToBack"))
            page->setCurrentIndex(1);
        doc->setPageImporting(0, pageState == Importing);
    }
    const QString before = state(*doc);
    if (command == "setTool")
        doc->setTool(DocPage::CheckBoxTool);
    else if (command == "undo")
        doc->undo();
    else if (command == "deleteSelectedShapes")
        doc->deleteSelectedShapes();
    else if (command == "bringToFront")
        doc->bringToFront();
    else if (command.startsWith("sendToBack"))
        doc->sendToBack();
    else if (command == "saveCurrentShapeUndo")
        doc->saveCurrentShapeUndo(Qt::red);
    else
        doc->changeCurrentFontSize(1);
    const QString actual = state(*doc);
    if (after == "=") {
        QCOMPARE(actual, before);
        return;
    }
    if (after == "no page") {
        QCOMPARE(actual, after);
        QCOMPARE(doc->pageCount(), 0);
        return;
    }
    const QString width = before.section('|', 5);
    QString expected = after;
    if (expected.endsWith("|="))
        expected.replace(expected.size() - 1, 1, width);
    if (expected.endsWith("|+")) {
        const int grown = actual.section('|', 5).toInt();
        QVERIFY(grown > width.toInt());
        expected.replace(expected.size() - 1, 1, QString::number(grown));
    }
    QCOMPARE(actual, expected);
}

void tst_DocumentCommands::editorReachesEveryPage()
{
    RecordingPropertiesEditor editor;
    Document doc(nullptr, 200, 200);
    doc.show();
    doc.addPage(true, 200, 200);
    doc.setFieldPropertiesEditor(&editor);
    doc.addPage(true, 200, 200);
    Shape field(Shape::CheckBox, QColor(), QString(), QRect(10, 10, 20, 20));
    field.setIsField(true);
    for (int i = 0; i < 2; ++i) {
        doc.gotoPage(i);
        doc.addFormShape(field, i);
        doc.currentPage()->setCurrentIndex(0); // an imported field is not picked by itself
        doc.currentPage()->showFormProperties();
        QCOMPARE(editor.calls, i + 1);
    }
    doc.setFieldPropertiesEditor(nullptr);
    doc.currentPage()->showFormProperties();
    QCOMPARE(editor.calls, 2);
}

QTEST_MAIN(tst_DocumentCommands)
#include "tst_DocumentCommands.moc"
