// Links, form-field widgets, their actions and the outline, written through QPdfStream
// alone and read back by the tools: qpdf, poppler and MuPDF accept every file, pikepdf
// reads the dictionaries as written, and poppler and MuPDF show the fields' values.

#include "QPdfStream.h"

#include "PdfValidator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Used both to encrypt and to open the files again; the owner password is a different one, so
// these tests read with the user's rights.
const QString userPassword = QStringLiteral("user");

// Every annotation of page 1 as JSON: names as "/Name", strings as text, references to
// the page and to parents left out (they lead back into the page).
const char annotationsSnippet[] =
    "from decimal import Decimal\n"
    "def conv(o, depth=0):\n"
    "    if depth > 8: return '...'\n"
    "    if isinstance(o, pikepdf.Name): return str(o)\n"
    "    if isinstance(o, pikepdf.String): return str(o)\n"
    "    if isinstance(o, bool) or isinstance(o, int): return o\n"
    "    if isinstance(o, Decimal) or isinstance(o, float): return float(o)\n"
    "    if isinstance(o, pikepdf.Array): return [conv(x, depth + 1) for x in o]\n"
    "    if isinstance(o, pikepdf.Dictionary):\n"
    "        return {str(k): ('page' if k == '/P' else conv(v, depth + 1)) for k, v in o.items()}\n"
    "    return repr(o)\n"
    "emit([conv(a) for a in pdf.pages[0].get('/Annots', [])])\n";

// The outline as a list of items in tree order: depth, title, and the items' own links
// checked against the walk (parent, prev, count), colour and style.
const char outlineSnippet[] =
    "root = pdf.Root.Outlines\n"
    "items = []\n"
    "def walk(node, depth, parent):\n"
    "    item = node.get('/First')\n"
    "    prev = None\n"
    "    seen = 0\n"
    "    while item is not None and seen < 100:\n"
    "        seen += 1\n"
    "        d = {'title': str(item.Title), 'depth': depth, 'count': int(item.get('/Count', 0)),\n"
    "             'parentOk': item.Parent.objgen == parent.objgen,\n"
    "             'prevOk': (prev is None and '/Prev' not in item) or\n"
    "                       (prev is not None and item.Prev.objgen == prev.objgen),\n"
    "             'lastOk': '/First' not in item or item.Last.get('/Next') is None,\n"
    "             'style': int(item.F), 'color': [float(c) for c in item.C],\n"
    "             'actions': '/A' in item, 'additional': '/AA' in item}\n"
    "        items.append(d)\n"
    "        walk(item, depth + 1, item)\n"
    "        prev = item\n"
    "        item = item.get('/Next')\n"
    "    if '/First' in node and node.Last.objgen != prev.objgen: items.append('wrong /Last')\n"
    "walk(root, 0, root)\n"
    "emit({'count': int(root.get('/Count', 0)), 'items': items})\n";

// The same rectangle is passed for both of newPage()'s boxes. At 72 units to the inch the default
// of 612 x 792 is a page of 8.5 x 11 inches.
void startPage(QPdfStream& writer, float width = 612, float height = 792)
{
    const float rect[4] = { 0, 0, width, height };
    writer.newPage(rect, rect);
}

// A whole save of pages of 612 x 792 pixels whose first page draws `draw`; encrypted
// with the user password when asked.
bool writeDocument(QPdfStream& writer, bool encrypted, const std::function<void(QPdfStream&)>& draw,
                   int pages = 1, QVector<OutlineEntry>* outline = nullptr)
{
    // Encryption is chosen before begin(), so that it is settled before anything is written to the
    // file.
    if (encrypted)
        writer.setEncryption(userPassword, QStringLiteral("owner"));
    // The heights of all pages are handed over before the first page starts. An action on page 1
    // may lead to page 2, and its top has to be flipped against the height of a page that does not
    // exist yet.
    writer.setPageHeights(QVector<float>(pages, 792));
    writer.begin();
    for (int i = 0; i < pages; ++i) {
        startPage(writer);
        // An empty function is allowed and draws nothing; the outline tests pass {} for it.
        if (i == 0 && draw)
            draw(writer);
    }
    // The caller's list itself is handed to the writer, not a copy, because outline() reads
    // `written` and `objectNumber` from it afterwards.
    if (outline)
        writer.writeOutlines(*outline);
    else
        writer.writeOutlines();
    return writer.close();
}

// On failure the error is only logged and a null value comes back. Its toArray() or toObject() is
// empty, so the failure shows up in the caller's own checks of size or content.
QJsonValue readBack(const QString& file, const char* snippet, bool encrypted)
{
    QString error;
    const QJsonValue value = PdfValidator::pikepdf(file, QLatin1String(snippet), &error,
                                                   encrypted ? userPassword : QString());
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return value;
}

// Gives back standard output and, when asked, standard error. The exit code is not passed on, so
// callers judge by the text or by the file the tool was to write.
QByteArray run(const QString& program, const QStringList& arguments, QByteArray* err = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    if (err)
        *err = process.readAllStandardError();
    return process.readAllStandardOutput();
}

FieldProperties field(int kind, const QString& name)
{
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = kind;
    p.name = name;
    // Built from two corners, because QRect keeps these as given: right() is 200 and bottom() is
    // 130. The constructor with width and height would give a right edge one less than left +
    // width.
    p.rect = QRect(QPoint(100, 100), QPoint(200, 130));
    return p;
}

// Everything else keeps its default. In particular page stays -1, so a GoTo made here leads
// nowhere until a page is set.
pdf_action_t action(const QString& type, const QString& trigger)
{
    pdf_action_t a;
    a.type = type;
    a.trigger = trigger;
    return a;
}

// An action that names itself: its script, or its address for a URI.
pdf_action_t labelled(const QString& type, const QString& trigger, const QString& label)
{
    // Which member ends up in the file depends on the type: the script for JavaScript, the address
    // for a URI, the file for a Launch. Setting all three lets the tests use one helper for each
    // type.
    pdf_action_t a = action(type, trigger);
    a.script = label;
    a.address = label;
    a.file = label;
    return a;
}

// The actions of `holder` as chains of labels (script, address or type) under /A and
// each key of /AA, and the number of action objects in the file.
const char actionChainsSnippet[] =
    "def label(a):\n"
    "    if '/JS' in a: return str(a.JS)\n"
    "    if '/URI' in a: return str(a.URI)\n"
    "    return str(a.S)\n"
    "def chain(a):\n"
    "    out = []\n"
    "    while a is not None and len(out) < 20:\n"
    "        out.append(label(a))\n"
    "        a = a.get('/Next')\n"
    "    return out\n"
    "actions = sum(1 for o in pdf.objects\n"
    "              if isinstance(o, pikepdf.Dictionary) and o.get('/Type') == pikepdf.Name.Action)\n"
    "emit({'/A': chain(holder.A) if '/A' in holder else [],\n"
    "      '/AA': {str(k): chain(v) for k, v in holder.AA.items()} if '/AA' in holder else {},\n"
    "      'objects': actions})\n";

// Compares the keys of `expected` in `actual`; a key whose expected value is null must
// be absent.
QString differences(const QJsonObject& actual, const QJsonObject& expected)
{
    // One line is gathered for each key that differs, so a failing row shows all its differences
    // at once. Keys of `actual` that are not in `expected` are ignored, which lets a row list just
    // the entries it is about.
    QString text;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        const bool absent = it.value().isNull();
        // The first comparison catches both ways of being wrong about presence: a key that should
        // be absent but is there, and one that should be there but is absent. The values are
        // compared only when the key is expected.
        if (absent == actual.contains(it.key()) || (!absent && actual.value(it.key()) != it.value()))
            text += QStringLiteral("%1: %2 instead of %3\n")
                        .arg(it.key(),
                             QString::fromUtf8(QJsonDocument(QJsonArray{ actual.value(it.key()) }).toJson(QJsonDocument::Compact)),
                             QString::fromUtf8(QJsonDocument(QJsonArray{ it.value() }).toJson(QJsonDocument::Compact)));
    }
    return text;
}

// firstChild, lastChild and next are indexes into the same list, with -1 for none. childCount is
// the number of direct children, not of all descendants.
OutlineEntry outlineEntry(const QString& title, int firstChild, int lastChild, int next,
                          int childCount)
{
    OutlineEntry e;
    e.title = title;
    e.firstChild = firstChild;
    e.lastChild = lastChild;
    e.next = next;
    e.childCount = childCount;
    e.bookmark = defaultBookmark();
    e.bookmark.title = title;
    // A bookmark leads somewhere only through its actions; MuPDF warns of one without.
    pdf_action_t goTo;
    goTo.type = QStringLiteral("GoTo");
    goTo.trigger = QStringLiteral("A");
    // Page 1 exists in each document the tests write, so this action is written whichever file the
    // entry goes into.
    goTo.page = 1;
    e.bookmark.actions = { goTo };
    return e;
}

}

// QFETCH needs a metatype for each column type. pdf_action_t is used as a column too but is not
// listed, since its declaration already comes with the record headers. These lines must stand
// outside the unnamed namespace, because the macro specialises a template of the global one, and
// ahead of the first use.
Q_DECLARE_METATYPE(FieldProperties)
Q_DECLARE_METATYPE(QVector<OutlineEntry>)
Q_DECLARE_METATYPE(pdf_action_list)

class tst_PdfAnnotations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fieldKinds_data();
    void fieldKinds();
    void fieldFlags_data();
    void fieldFlags();
    void annotationFlags_data();
    void annotationFlags();
    void rectangles_data();
    void rectangles();
    void actionTypes_data();
    void actionTypes();
    void actionChains();
    void leftOutActions_data();
    void leftOutActions();
    void triggers_data();
    void triggers();
    void shownValues_data();
    void shownValues();
    void buttonStates_data();
    void buttonStates();
    void outline_data();
    void outline();
    void outlineLinks_data();
    void outlineLinks();

private:
    QJsonObject writeOne(const FieldProperties& p, bool encrypted, int resolution = 72,
                         bool printer = false);
    // Shared by all tests, which overwrite their files under fixed names from row to row. Nothing
    // written by one row may be relied on by another. The directory is removed together with the
    // test object.
    QTemporaryDir m_dir;
};

void tst_PdfAnnotations::initTestCase()
{
    // Qt Test runs this slot once before the others, and when it fails none of them is run.
    // Missing tools are thus reported once by name instead of as a failure of each row.
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
    QVERIFY(m_dir.isValid());
}

// Writes a document whose first page holds the one annotation, validates it and returns
// the annotation's dictionary.
QJsonObject tst_PdfAnnotations::writeOne(const FieldProperties& p, bool encrypted, int resolution,
                                         bool printer)
{
    const QString file = m_dir.filePath("annotation.pdf");
    QPdfStream writer(file);
    writer.setResolution(resolution);
    writer.setPrinterFlag(printer);
    // The document gets three pages, with the annotation on the first. All failures from here on
    // return an empty object, so callers test for that or read a number with a default of -1,
    // which no row expects.
    if (!writeDocument(writer, encrypted, [&](QPdfStream& w) { w.writeAnnotation(p); }, 3)) {
        qWarning("%s", qPrintable(writer.errors().join('\n')));
        return QJsonObject();
    }
    // The file is checked before its values are read, so a dictionary is returned only from a file
    // that the four tools accept.
    const QString problems = PdfValidator::check(file, encrypted ? userPassword : QString());
    if (!problems.isEmpty()) {
        qWarning("%s", qPrintable(problems));
        return QJsonObject();
    }
    const QJsonArray annotations = readBack(file, annotationsSnippet, encrypted).toArray();
    // A count other than one means that the annotation was left out or written twice.
    if (annotations.size() != 1)
        return QJsonObject();
    // The form dictionary is read for links as well, so it has to be present even when it lists no
    // fields.
    const QJsonObject form = readBack(file,
        "emit({'fields': len(pdf.Root.AcroForm.Fields), 'da': str(pdf.Root.AcroForm.DA),\n"
        "      'fonts': sorted(str(f.BaseFont) for k, f in pdf.Root.AcroForm.DR.Font.items())})\n",
        encrypted).toObject();
    // The form's values are added under keys without a slash. The annotation's own keys are PDF
    // names that begin with one, so the two cannot collide.
    QJsonObject annotation = annotations.first().toObject();
    annotation.insert("form fields", form.value("fields"));
    annotation.insert("form DA", form.value("da"));
    annotation.insert("form fonts", form.value("fonts"));
    return annotation;
}

void tst_PdfAnnotations::fieldKinds_data()
{
    QTest::addColumn<FieldProperties>("properties");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QJsonObject>("expected");

    // A null value, which differences() takes to mean that the key must not be in the dictionary.
    const QJsonValue absent;
    const QJsonArray red{ 1.0, 0.0, 0.0 };
    const QJsonArray yellow{ 1.0, 1.0, 0.0 };
    const QJsonObject solid{ { "/W", 1 }, { "/S", "/S" } };
    // Two lists filled in step: entry i of `expectations` belongs to entry i of `rows`. Append to
    // both, in the same order, or later rows are compared with the wrong dictionary.
    QVector<QPair<QString, FieldProperties>> rows;
    QVector<QJsonObject> expectations;

    FieldProperties text = field(FieldProperties::KindTextField, QStringLiteral("street"));
    text.tooltip = QStringLiteral("Street name");
    // The value holds a letter beyond ASCII and parentheses, which delimit strings in PDF, so it
    // comes back unchanged only if encoded and escaped properly.
    text.value = QString::fromUtf8("Hauptstraße (Ost) 7");
    text.quadding = 2;
    text.maxLength = 40;
    // Alpha 0 stands for no fill: the expected /MK has no /BG here, while the check box below
    // keeps the default yellow and gets one.
    text.fillColor = QColor(0, 0, 0, 0);
    rows.append({ "text field", text });
    // The value is expected twice, as /V and as the default /DV. No /AP is written; viewers build
    // the appearance from /DA.
    expectations.append({ { "/Subtype", "/Widget" }, { "/FT", "/Tx" }, { "/T", "street" },
                          { "/TU", "Street name" }, { "/V", text.value }, { "/DV", text.value },
                          { "/Q", 2 }, { "/MaxLen", 40 }, { "/DA", "/Helv 0 Tf 0 g" },
                          { "/MK", QJsonObject{ { "/R", 0 }, { "/BC", red } } }, { "/BS", solid },
                          { "/AP", absent }, { "form fields", 1 }, { "form DA", "/Helv 0 Tf 0 g" },
                          { "form fonts", QJsonArray{ "/Helvetica", "/ZapfDingbats" } } });

    // The three empty settings are not treated alike. A limit of 0 and an empty tooltip drop their
    // keys, but an empty value is still written as an empty string.
    FieldProperties unlimited = text;
    unlimited.maxLength = 0;
    unlimited.tooltip.clear();
    unlimited.value.clear();
    rows.append({ "text field, empty, no limit", unlimited });
    expectations.append({ { "/MaxLen", absent }, { "/TU", absent }, { "/V", "" } });

    // A button's state is a name, not text: on gives /Yes in both /AS and /V. The caption goes
    // into /MK as the character to draw in the ZapfDingbats font that /DA names.
    FieldProperties checked = field(FieldProperties::KindCheckBox, QStringLiteral("agree"));
    checked.caption = QStringLiteral("4");
    checked.checked = true;
    checked.tooltip = QStringLiteral("I agree");
    rows.append({ "check box on", checked });
    expectations.append({ { "/FT", "/Btn" }, { "/Ff", 0 }, { "/AS", "/Yes" }, { "/V", "/Yes" },
                          { "/DA", "/ZaDb 0 Tf 0 g" }, { "/TU", "I agree" }, { "/AP", absent },
                          { "/MK", QJsonObject{ { "/R", 0 }, { "/BC", red }, { "/BG", yellow },
                                                { "/CA", "4" } } } });

    // Off still needs its /AS, set to /Off, while /V disappears.
    FieldProperties unchecked = checked;
    unchecked.checked = false;
    unchecked.caption = QStringLiteral("8");
    rows.append({ "check box off", unchecked });
    expectations.append({ { "/AS", "/Off" }, { "/V", absent }, { "/AP", absent } });

    FieldProperties radio = field(FieldProperties::KindRadioButton, QStringLiteral("size"));
    // Both bits must survive: 0x8000 marks a radio button and 0x4000 is an extra flag, giving
    // 0xC000 together.
    radio.fieldFlags = 0x8000 | 0x4000;
    radio.caption = QStringLiteral("l");
    radio.checked = true;
    rows.append({ "radio button on", radio });
    expectations.append({ { "/FT", "/Btn" }, { "/Ff", 0xC000 }, { "/AS", "/Yes" }, { "/V", "/Yes" },
                          { "/DA", "/ZaDb 0 Tf 0 g" }, { "/AP", absent } });

    // The three captions go to separate keys: the normal one to /CA, the pressed one to /AC and
    // the rollover one to /RC. Swapping two of them would still give a valid file, so just this
    // comparison would notice. Highlight mode 1 is written as /P.
    FieldProperties push = field(FieldProperties::KindPushButton, QStringLiteral("send"));
    push.fieldFlags = 0x10000;
    push.caption = QStringLiteral("Send");
    push.downCaption = QStringLiteral("Sending");
    push.rolloverCaption = QStringLiteral("Go (now)");
    push.tooltip = QStringLiteral("Sends the form");
    push.highlightMode = 1;
    push.rotation = 90;
    push.borderStyle = QStringLiteral("B");
    push.borderWidth = 3;
    rows.append({ "push button", push });
    expectations.append({ { "/FT", "/Btn" }, { "/Ff", 0x10000 }, { "/H", "/P" }, { "/TU", "Sends the form" },
                          { "/MK", QJsonObject{ { "/R", 90 }, { "/BC", red }, { "/BG", yellow },
                                                { "/CA", "Send" }, { "/AC", "Sending" },
                                                { "/RC", "Go (now)" } } },
                          { "/BS", QJsonObject{ { "/W", 3 }, { "/S", "/B" } } } });

    // An option whose export value differs from its text becomes a pair, export value first: [
    // "1", "One" ]. When both are the same, a single string is enough, as for "Two". /V holds the
    // export value "1" and not the shown "One".
    FieldProperties combo = field(FieldProperties::KindComboBox, QStringLiteral("count"));
    combo.fieldFlags = 0x420000;
    combo.optionTexts = { QStringLiteral("One"), QStringLiteral("Two") };
    combo.exportValues = { QStringLiteral("1"), QStringLiteral("Two") };
    combo.selectedIndex = 0;
    combo.exportValue = QStringLiteral("1");
    combo.value = QStringLiteral("One");
    combo.tooltip = QStringLiteral("How many");
    rows.append({ "combo box", combo });
    expectations.append({ { "/FT", "/Ch" }, { "/Ff", 0x420000 },
                          { "/Opt", QJsonArray{ QJsonArray{ "1", "One" }, "Two" } },
                          { "/I", QJsonArray{ 0 } }, { "/V", "1" }, { "/DV", "1" },
                          { "/DA", "/Helv 0 Tf 0 g" }, { "/TU", "How many" } });

    // With no export value set, /V falls back to the shown value "b". The index -1 means that
    // nothing is selected, so /I is left out.
    FieldProperties list = field(FieldProperties::KindListBox, QString::fromUtf8("город"));
    list.fieldFlags = 0x400000;
    list.optionTexts = { QStringLiteral("a"), QStringLiteral("b") };
    list.exportValues = list.optionTexts;
    list.selectedIndex = -1;
    list.value = QStringLiteral("b");
    rows.append({ "list box without selection, name beyond Latin-1", list });
    expectations.append({ { "/FT", "/Ch" }, { "/Ff", 0x400000 }, { "/T", QString::fromUtf8("город") },
                          { "/Opt", QJsonArray{ "a", "b" } }, { "/I", absent }, { "/V", "b" } });

    FieldProperties beyond = list;
    beyond.name = QStringLiteral("a(b)\\c");
    // The list has two options, so 0 and 1 are valid; 2 is the first index beyond them and must
    // not reach the file.
    beyond.selectedIndex = 2;
    rows.append({ "list box with an index beyond its options", beyond });
    expectations.append({ { "/I", absent }, { "/T", "a(b)\\c" } });

    // Read-only sets bit 1 of /Ff for a signature as it does for other fields. The "page" under /P
    // is the placeholder that the snippet prints instead of following the reference.
    FieldProperties signature = field(FieldProperties::KindSignature, QStringLiteral("signed"));
    signature.tooltip = QStringLiteral("Sign here");
    signature.readOnly = true;
    rows.append({ "signature", signature });
    expectations.append({ { "/FT", "/Sig" }, { "/Ff", 1 }, { "/P", "page" }, { "/TU", "Sign here" } });

    // A link is an annotation but no form field: it has no /FT and does not count among the form's
    // fields.
    FieldProperties link = field(FieldProperties::KindLink, QString());
    link.borderColor = QColor(0, 0, 255);
    link.fillColor = QColor(0, 0, 0, 0);
    link.highlightMode = 2;
    // The width of a link's border comes from this member and not from borderWidth, which is still
    // 1 here; /W and the last number of /Border are both expected to be 0.
    link.linkBorderWidth = 0;
    link.actions = { action("URI", "A") };
    link.actions[0].address = QStringLiteral("https://example.org/");
    rows.append({ "link", link });
    expectations.append({ { "/Subtype", "/Link" }, { "/FT", absent }, { "/C", QJsonArray{ 0.0, 0.0, 1.0 } },
                          { "/H", "/O" }, { "/Border", QJsonArray{ 0, 0, 0 } },
                          { "/BS", QJsonObject{ { "/W", 0 }, { "/S", "/S" } } }, { "/F", 4 },
                          { "/A", QJsonObject{ { "/Type", "/Action" }, { "/S", "/URI" },
                                               { "/URI", "https://example.org/" } } },
                          { "form fields", 0 } });

    FieldProperties transparentLink = link;
    // For a link the border colour is written as /C, and alpha 0 leaves it out. The width and the
    // dashed style are written all the same.
    transparentLink.borderColor = QColor(0, 0, 255, 0);
    transparentLink.linkBorderWidth = 2;
    transparentLink.borderStyle = QStringLiteral("D");
    rows.append({ "link without colour", transparentLink });
    expectations.append({ { "/C", absent }, { "/Border", QJsonArray{ 0, 0, 2 } },
                          { "/BS", QJsonObject{ { "/W", 2 }, { "/S", "/D" } } } });

    // Each case is written twice, with and without encryption, and must read back the same, since
    // the tools decrypt the strings.
    for (int i = 0; i < rows.size(); ++i) {
        QTest::newRow(qPrintable(rows.at(i).first)) << rows.at(i).second << false << expectations.at(i);
        QTest::newRow(qPrintable(rows.at(i).first + ", encrypted")) << rows.at(i).second << true
                                                                     << expectations.at(i);
    }
}

void tst_PdfAnnotations::fieldKinds()
{
    QFETCH(FieldProperties, properties);
    QFETCH(bool, encrypted);
    QFETCH(QJsonObject, expected);
    const QJsonObject annotation = writeOne(properties, encrypted);
    // Without this check an empty result would be reported as a long list of missing keys rather
    // than as a failed write.
    QVERIFY(!annotation.isEmpty());
    const QString wrong = differences(annotation, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_PdfAnnotations::fieldFlags_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("required");
    QTest::addColumn<int>("written");
    // Bits 1 and 2 come from the two flags alone, whatever the field flags still hold.
    QTest::newRow("read-only") << int(FieldProperties::KindTextField) << 0 << true << false << 1;
    QTest::newRow("required") << int(FieldProperties::KindTextField) << 0 << false << true << 2;
    QTest::newRow("both") << int(FieldProperties::KindTextField) << 0 << true << true << 3;
    // The two flags are added to what the field holds: 0xC00000 with bits 1 and 2 gives 0xC00003.
    QTest::newRow("both, over text flags") << int(FieldProperties::KindTextField) << 0xC00000 << true
                                           << true << 0xC00003;
    QTest::newRow("stale read-only bit, not read-only") << int(FieldProperties::KindTextField) << 1
                                                        << false << false << 0;
    // The stored 3 claims both flags, but only `required` is set, so bit 1 is cleared and 2
    // remains.
    QTest::newRow("stale bits, required") << int(FieldProperties::KindTextField) << 3 << false << true << 2;
    // The kind's own bits follow the kind.
    QTest::newRow("radio without its bit") << int(FieldProperties::KindRadioButton) << 0 << false
                                           << false << 0x8000;
    // 0x18004 is 0x10000 (push button), 0x8000 (radio button) and 4. A check box may have neither
    // of the first two, so 4 is left.
    QTest::newRow("check box with radio and push bits") << int(FieldProperties::KindCheckBox) << 0x18004
                                                        << false << false << 4;
    // One bit is taken away and another added: the radio bit 0x8000 goes and the push button's
    // 0x10000 comes.
    QTest::newRow("push button with the radio bit") << int(FieldProperties::KindPushButton) << 0x8000
                                                    << false << false << 0x10000;
    // The combo bit 0x20000 joins the flag already there: 0x40000 + 0x20000 = 0x60000.
    QTest::newRow("combo box without its bit") << int(FieldProperties::KindComboBox) << 0x40000 << false
                                               << false << 0x60000;
    // The reverse for a list box: 0x220000 loses 0x20000, and read-only adds 1, which gives
    // 0x200001.
    QTest::newRow("list box with the combo bit") << int(FieldProperties::KindListBox) << 0x220000
                                                 << true << false << 0x200001;
}

void tst_PdfAnnotations::fieldFlags()
{
    QFETCH(int, kind);
    QFETCH(int, flags);
    QFETCH(bool, readOnly);
    QFETCH(bool, required);
    QFETCH(int, written);
    FieldProperties p = field(kind, QStringLiteral("f"));
    p.fieldFlags = flags;
    p.readOnly = readOnly;
    p.required = required;
    const QJsonObject annotation = writeOne(p, false);
    // -1 stands for a missing /Ff or a failed write, neither of which can then pass for a written
    // 0.
    QCOMPARE(annotation.value("/Ff").toInt(-1), written);
}

// The flags add up from three bits: 4 for print, 32 for not visible and 128 for locked, so
// printed, hidden and locked gives 4 + 32 + 128 = 164. Hidden uses the NoView bit, which concerns
// the screen and lets the print bit stand beside it.
void tst_PdfAnnotations::annotationFlags_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("print");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("written");
    // A link and a text field must treat the flags alike, so each combination is tried on both.
    for (int kind : { int(FieldProperties::KindTextField), int(FieldProperties::KindLink) }) {
        const QString k = kind == FieldProperties::KindLink ? "link" : "field";
        QTest::newRow(qPrintable(k + ": printed, visible")) << kind << true << true << false << 4;
        QTest::newRow(qPrintable(k + ": printed, hidden, locked")) << kind << true << false << true << 164;
        QTest::newRow(qPrintable(k + ": not printed")) << kind << false << true << false << 0;
        QTest::newRow(qPrintable(k + ": hidden only")) << kind << false << false << false << 32;
        QTest::newRow(qPrintable(k + ": locked only")) << kind << false << true << true << 128;
    }
}

void tst_PdfAnnotations::annotationFlags()
{
    QFETCH(int, kind);
    QFETCH(bool, print);
    QFETCH(bool, visible);
    QFETCH(bool, locked);
    QFETCH(int, written);
    FieldProperties p = field(kind, QStringLiteral("f"));
    p.print = print;
    p.visible = visible;
    p.locked = locked;
    QCOMPARE(writeOne(p, false).value("/F").toInt(-1), written);
}

void tst_PdfAnnotations::rectangles_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("printer");
    // In the order left, top, right, bottom. At 72 dpi a top of 100 becomes 792 - 100 = 692 and a
    // bottom of 120 becomes 672. On the printer page the left edge 100 / 1.33333 gives 75 and the
    // right edge 201 / 1.33333 = 150.75 is rounded to 151. The top is (1056 - 100) / 1.33333 =
    // 717.
    QTest::addColumn<QJsonArray>("written");
    // y is flipped against the page's 792 points; the record's order stays.
    QTest::newRow("72 dpi") << QRect(QPoint(100, 100), QPoint(200, 120)) << 72 << false
                            << QJsonArray{ 100, 692, 200, 672 };
    // A printer page of 1056 pixels is 792 points; the rectangle is divided by 1.33333.
    QTest::newRow("printer") << QRect(QPoint(100, 100), QPoint(201, 120)) << 96 << true
                             << QJsonArray{ 75, 717, 151, 702 };
}

void tst_PdfAnnotations::rectangles()
{
    QFETCH(QRect, rect);
    QFETCH(int, resolution);
    QFETCH(bool, printer);
    QFETCH(QJsonArray, written);
    FieldProperties p = field(FieldProperties::KindTextField, QStringLiteral("f"));
    p.rect = rect;
    // Written without writeDocument(), because the page size has to follow the resolution. No page
    // heights are announced either, so the flip has to use the height of the page just started.
    const QString file = m_dir.filePath("rect.pdf");
    QPdfStream writer(file);
    writer.setResolution(resolution);
    writer.setPrinterFlag(printer);
    writer.begin();
    // At 96 dpi the page is 4/3 as large in pixels: 612 becomes 816 and 792 becomes 1056, so both
    // rows describe the same sheet.
    startPage(writer, resolution == 96 ? 816 : 612, resolution == 96 ? 1056 : 792);
    writer.writeAnnotation(p);
    QVERIFY(writer.close());
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QJsonArray annotations = readBack(file, annotationsSnippet, false).toArray();
    QCOMPARE(annotations.size(), 1);
    QCOMPARE(annotations.first().toObject().value("/Rect").toArray(), written);
}

void tst_PdfAnnotations::actionTypes_data()
{
    QTest::addColumn<pdf_action_t>("action");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QJsonObject>("expected");
    const QJsonValue absent;

    QVector<std::tuple<QString, pdf_action_t, int, QJsonObject>> rows;
    pdf_action_t goTo = action("GoTo", "A");
    // The record counts pages from 1 and the destination from 0, so 2 is written as 1. The top is
    // flipped, 792 - 92 = 700, and the zoom goes from per cent to a factor, 150 to 1.5.
    goTo.page = 2;
    goTo.left = 10;
    goTo.top = 92;
    goTo.zoom = 150;
    rows.append({ "GoTo", goTo, 72, { { "/D", QJsonArray{ 1, "/XYZ", 10, 700, 1.5 } } } });
    // 96 dpi: pages of 1056 pixels are 792 points; left and top are scaled to points.
    pdf_action_t scaled = goTo;
    // Pixels become points by 72 / 96: the left edge 40 gives 30, and the top 120 gives 90, hence
    // 792 - 90 = 702. A zoom of 0 stays 0, which in a destination means that the viewer keeps its
    // current zoom.
    scaled.left = 40;
    scaled.top = 120;
    scaled.zoom = 0;
    rows.append({ "GoTo at 96 dpi", scaled, 96, { { "/D", QJsonArray{ 1, "/XYZ", 30, 702, 0.0 } } } });
    // A GoTo to a page the document lacks is not written at all (leftOutActions).

    pdf_action_t script = action("JavaScript", "A");
    // Quotes, parentheses, backslashes and a letter beyond ASCII in one script; it must be read
    // back character by character as it was given.
    script.script = QString::fromUtf8("app.alert(\"(ü)\\\\\");");
    rows.append({ "JavaScript", script, 72, { { "/JS", script.script } } });

    pdf_action_t uri = action("URI", "A");
    // A URI in a PDF is plain ASCII, so the é is written as its two UTF-8 bytes, %C3%A9. The
    // parenthesis is not percent-encoded and comes back as it was.
    uri.address = QString::fromUtf8("http://example.org/a)b/café");
    rows.append({ "URI beyond ASCII", uri, 72, { { "/URI", "http://example.org/a)b/caf%C3%A9" } } });

    pdf_action_t hide = action("Hide", "A");
    hide.hide = true;
    hide.fieldNames = { QStringLiteral("a"), QString::fromUtf8("б") };
    rows.append({ "Hide", hide, 72, { { "/H", true }, { "/T", QJsonArray{ "a", QString::fromUtf8("б") } } } });
    // Hide without names writes an empty /T, unlike the form actions below, which drop /Fields
    // when they have no names.
    pdf_action_t show = action("Hide", "A");
    rows.append({ "Hide false without names", show, 72, { { "/H", false }, { "/T", QJsonArray{} } } });

    pdf_action_t launch = action("Launch", "A");
    // The path is expected as given, with its backslashes, under both /F and /UF.
    launch.file = QString::fromUtf8("C:\\Docs\\Zpráva.pdf");
    rows.append({ "Launch", launch, 72,
                  { { "/NewWindow", true },
                    { "/F", QJsonObject{ { "/Type", "/Filespec" }, { "/F", launch.file }, { "/UF", launch.file } } } } });

    pdf_action_t submit = action("SubmitForm", "A");
    submit.submitFlags = 4;
    // A submit action takes its target from `file`, not from `address`, and marks it as a web
    // address with /FS /URL.
    submit.file = QStringLiteral("https://example.org/submit?x=1");
    submit.fieldNames = { QStringLiteral("name"), QStringLiteral("street") };
    rows.append({ "SubmitForm", submit, 72,
                  { { "/Flags", 4 }, { "/Fields", QJsonArray{ "name", "street" } },
                    { "/F", QJsonObject{ { "/Type", "/Filespec" }, { "/FS", "/URL" },
                                         { "/F", submit.file }, { "/UF", submit.file } } } } });
    pdf_action_t submitAll = submit;
    // An empty list means all fields, which is written by leaving /Fields out. An empty array
    // would not say the same.
    submitAll.fieldNames.clear();
    rows.append({ "SubmitForm of all fields", submitAll, 72, { { "/Fields", absent } } });

    // The flags are expected as 0 in both reset rows, even though nothing sets them.
    pdf_action_t reset = action("ResetForm", "A");
    reset.fieldNames = { QStringLiteral("street") };
    rows.append({ "ResetForm", reset, 72, { { "/Flags", 0 }, { "/Fields", QJsonArray{ "street" } } } });
    pdf_action_t resetAll = action("ResetForm", "A");
    rows.append({ "ResetForm of all fields", resetAll, 72, { { "/Flags", 0 }, { "/Fields", absent } } });


    for (const auto& [name, a, resolution, expected] : rows) {
        QTest::newRow(qPrintable(name)) << a << resolution << false << expected;
        QTest::newRow(qPrintable(name + ", encrypted")) << a << resolution << true << expected;
    }
}

void tst_PdfAnnotations::actionTypes()
{
    QFETCH(pdf_action_t, action);
    QFETCH(int, resolution);
    QFETCH(bool, encrypted);
    QFETCH(QJsonObject, expected);
    // The link has this one action on the mouse-up trigger, so it is found directly under /A.
    FieldProperties link = field(FieldProperties::KindLink, QString());
    link.actions = { action };
    const QString file = m_dir.filePath("action.pdf");
    QPdfStream writer(file);
    writer.setResolution(resolution);
    if (encrypted)
        writer.setEncryption(userPassword, QStringLiteral("owner"));
    const float height = resolution == 96 ? 1056 : 792;
    // Heights are given for all three pages, because the GoTo rows lead from the first page to the
    // second.
    writer.setPageHeights({ height, height, height });
    writer.begin();
    for (int page = 0; page < 3; ++page) {
        startPage(writer, resolution == 96 ? 816 : 612, height);
        // The action is written while the page it leads to has not been started.
        if (page == 0)
            writer.writeAnnotation(link);
    }
    writer.writeOutlines();
    QVERIFY2(writer.close(), qPrintable(writer.errors().join('\n')));
    const QString password = encrypted ? userPassword : QString();
    if (action.type == "GoTo" && !expected.value("/D").isArray()) {
        // A link that leads nowhere makes poppler and MuPDF say so; the file is sound.
        QByteArray err;
        const QByteArray out = run("qpdf", { "--check", "--password=" + password, file }, &err);
        QVERIFY2(!out.contains("WARNING") && err.isEmpty(), (out + err).constData());
    } else {
        const QString problems = PdfValidator::check(file, password);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }
    const QJsonArray annotations = readBack(file, annotationsSnippet, encrypted).toArray();
    QCOMPARE(annotations.size(), 1);
    const QJsonObject written = annotations.first().toObject().value("/A").toObject();
    // Checked here once for each type, so the rows need not repeat it.
    QCOMPARE(written.value("/Type").toString(), QStringLiteral("/Action"));
    const QString wrong = differences(written, expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The list A1, X1, A2: the actions take n, n + 1, n + 2, A1 leads on to A2, and the
// additional-actions object n + 3 holds only /X.
void tst_PdfAnnotations::actionChains()
{
    FieldProperties link = field(FieldProperties::KindLink, QString());
    link.actions = { action("JavaScript", "A"), action("JavaScript", "X"), action("JavaScript", "A") };
    link.actions[0].script = QStringLiteral("a1");
    link.actions[1].script = QStringLiteral("x1");
    link.actions[2].script = QStringLiteral("a2");
    const QString file = m_dir.filePath("chains.pdf");
    QPdfStream writer(file);
    // writeActions() stores the object numbers in the list it is given, so it gets a copy that can
    // be inspected afterwards.
    pdf_action_list actions = link.actions;
    QByteArray entries;
    QVERIFY(writeDocument(writer, false, [&](QPdfStream& w) {
        w.writeAnnotation(link);
        entries = w.writeActions(actions);   // the same list once more, for its numbers
    }));
    // The returned text is what belongs into the holder's dictionary: /A names the first action of
    // the mouse-up chain, and /AA names the object that follows the three actions.
    QCOMPARE(entries, QByteArray("/A ") + QByteArray::number(actions[0].objectNumber) + " 0 R/AA "
                          + QByteArray::number(actions[0].objectNumber + 3) + " 0 R\n");
    QCOMPARE(actions[1].objectNumber, actions[0].objectNumber + 1);
    QCOMPARE(actions[2].objectNumber, actions[0].objectNumber + 2);
    // The chain skips X1, which has another trigger: A1 leads to the third action. A next number
    // of -1 marks the end of a chain.
    QCOMPARE(actions[0].nextObjectNumber, actions[2].objectNumber);
    QCOMPARE(actions[1].nextObjectNumber, -1);
    QCOMPARE(actions[2].nextObjectNumber, -1);
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Object numbers are read along with the scripts, and each chain is tested for a further /Next
    // at its end.
    const QJsonObject chain = readBack(file,
        "a = pdf.pages[0].Annots[0]\n"
        "emit({'a': [a.A.objgen[0], str(a.A.JS), a.A.Next.objgen[0], str(a.A.Next.JS),\n"
        "            '/Next' in a.A.Next],\n"
        "      'aa': [a.AA.objgen[0], sorted(str(k) for k in a.AA.keys()), a.AA.X.objgen[0],\n"
        "             str(a.AA.X.JS), '/Next' in a.AA.X]})\n", false).toObject();
    // The link's actions were written before the list was written a second time, so they have
    // numbers of their own. The first is taken from the file, and the others are expected relative
    // to it.
    const int n = chain.value("a").toArray().at(0).toInt();
    // a1 has number n and a2 has n + 2, because x1 lies between them in list order; false says
    // that a2 has no /Next.
    QCOMPARE(chain.value("a").toArray(), (QJsonArray{ n, "a1", n + 2, "a2", false }));
    QCOMPARE(chain.value("aa").toArray(), (QJsonArray{ n + 3, QJsonArray{ "/X" }, n + 1, "x1", false }));
}

void tst_PdfAnnotations::leftOutActions_data()
{
    QTest::addColumn<pdf_action_list>("actions");
    QTest::addColumn<bool>("bookmark");   // the actions of an outline item, else of a link
    QTest::addColumn<QJsonObject>("expected");   // the chains as actionChainsSnippet reads them

    QVector<std::tuple<QString, pdf_action_list, QJsonObject>> rows;
    // The GoToR in the middle vanishes and a1 has to lead straight on to a2, not to an object that
    // was never written. Two of the three actions become objects.
    rows.append({ "GoToR between two scripts",
                  { labelled("JavaScript", "A", "a1"), labelled("GoToR", "A", "r"), labelled("JavaScript", "A", "a2") },
                  { { "/A", QJsonArray{ "a1", "a2" } }, { "/AA", QJsonObject{} }, { "objects", 2 } } });
    // Four of the eight remain: the URI, x1, x2 and the Launch. The triggers D and Fo lose their
    // only action, so their keys must vanish from /AA and not stay behind empty.
    rows.append({ "unknown types on every trigger",
                  { labelled("Named", "A", "n"), labelled("JavaScript", "X", "x1"), labelled("Thread", "X", "t"),
                    labelled("URI", "A", "https://example.org/"), labelled("Sound", "D", "s"),
                    labelled("JavaScript", "X", "x2"), labelled("Movie", "Fo", "m"), labelled("Launch", "Bl", "l") },
                  { { "/A", QJsonArray{ "https://example.org/" } },
                    { "/AA", QJsonObject{ { "/X", QJsonArray{ "x1", "x2" } }, { "/Bl", QJsonArray{ "/Launch" } } } },
                    { "objects", 4 } } });
    // An action read without /S has an empty type.
    rows.append({ "untyped action first",
                  { labelled("", "A", "none"), labelled("JavaScript", "A", "a1"), labelled("", "X", "none") },
                  { { "/A", QJsonArray{ "a1" } }, { "/AA", QJsonObject{} }, { "objects", 1 } } });
    // With nothing left to write, both /A and /AA are absent. Type names are matched exactly, so
    // "goto" is not taken for "GoTo".
    rows.append({ "only unknown types",
                  { labelled("GoToR", "A", "r"), labelled("Named", "X", "n"), labelled("", "D", "none"),
                    labelled("A#ZZ", "A", "stray"), labelled("goto", "A", "case") },
                  { { "/A", QJsonArray{} }, { "/AA", QJsonObject{} }, { "objects", 0 } } });
    // The document written has one page.
    pdf_action_t toPageOne = action("GoTo", "A");
    // Page 1 is the only valid target here, so 2, -1 and 0 are left out. Of the five actions the
    // script and the last GoTo remain, which the snippet shows by its type, "/GoTo".
    toPageOne.page = 1;
    pdf_action_t toPageTwo = toPageOne;
    toPageTwo.page = 2;
    pdf_action_t toNoPage = toPageOne;
    toNoPage.page = -1;
    pdf_action_t toPageZero = toPageOne;
    toPageZero.page = 0;
    rows.append({ "GoTo to a page the document lacks",
                  { toPageTwo, labelled("JavaScript", "A", "a1"), toNoPage, toPageZero, toPageOne },
                  { { "/A", QJsonArray{ "a1", "/GoTo" } }, { "/AA", QJsonObject{} }, { "objects", 2 } } });
    // Links and outline items are to treat a list of actions alike, so each list is tried on both.
    for (const auto& [name, actions, expected] : rows) {
        QTest::newRow(qPrintable("link, " + name)) << actions << false << expected;
        QTest::newRow(qPrintable("bookmark, " + name)) << actions << true << expected;
    }
}

// Actions of a type the writer cannot write whole are left out: no object, no place in
// a chain; the others keep their order and triggers, and every tool reads the file
// without a word.
void tst_PdfAnnotations::leftOutActions()
{
    QFETCH(pdf_action_list, actions);
    QFETCH(bool, bookmark);
    QFETCH(QJsonObject, expected);
    const QString file = m_dir.filePath("left-out.pdf");
    QPdfStream writer(file);
    FieldProperties link = field(FieldProperties::KindLink, QString());
    link.actions = actions;
    // A single item without children or neighbours. Its default GoTo is replaced by the list under
    // test, so nothing but that list decides what the item leads to.
    QVector<OutlineEntry> outline = { outlineEntry("B", -1, -1, -1, 0) };
    outline[0].bookmark.actions = actions;
    QVERIFY(writeDocument(writer, false, [&](QPdfStream& w) {
        if (!bookmark)
            w.writeAnnotation(link);
    }, 1, bookmark ? &outline : nullptr));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // An outline item may now lead nowhere, so MuPDF's listing of the outline is examined on top
    // of the four checks.
    const QString warnings = PdfValidator::mupdfOutlineWarnings(file);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings));

    // Defines the Python variable `holder` that actionChainsSnippet works on, so it has to come
    // first in the script.
    const QString holder = bookmark ? "holder = pdf.Root.Outlines.First\n" : "holder = pdf.pages[0].Annots[0]\n";
    // The text behind qPrintable() lives until the end of this statement, which is long enough
    // because readBack() has finished with it by then.
    const QJsonObject written = readBack(file, qPrintable(holder + actionChainsSnippet), false).toObject();
    // The whole object is compared, not just the listed keys, so an extra trigger or a stray
    // action object fails too.
    QCOMPARE(written, expected);

    // The written actions take consecutive numbers in list order, the others none.
    pdf_action_list numbered = actions;
    // A second document is written just to obtain the numbers, which writeActions() puts into the
    // copy.
    QPdfStream scratch(m_dir.filePath("numbers.pdf"));
    QVERIFY(writeDocument(scratch, false, [&](QPdfStream& w) { w.writeActions(numbered); }));
    int previous = -1;
    int count = 0;
    for (const pdf_action_t& a : numbered) {
        // A left-out action has no object and is recognised by its negative number.
        if (a.objectNumber < 0)
            continue;
        // There must be no gap where an action was left out: each number follows directly on the
        // last one that was given.
        QVERIFY(previous < 0 || a.objectNumber == previous + 1);
        previous = a.objectNumber;
        ++count;
    }
    // The numbers given out must match the action objects counted in the real file, so none is
    // reserved and left unwritten.
    QCOMPARE(count, expected.value("objects").toInt());
}

void tst_PdfAnnotations::triggers_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("key");   // "/A", a key of /AA, or empty for none
    QTest::newRow("mouse up") << "A" << "/A";
    QTest::newRow("mouse down") << "D" << "/D";
    QTest::newRow("mouse enter") << "E" << "/E";
    QTest::newRow("mouse exit") << "X" << "/X";
    QTest::newRow("focus") << "Fo" << "/Fo";
    QTest::newRow("blur") << "Bl" << "/Bl";
    // An unknown trigger gives an empty key: the actions are expected nowhere in the annotation.
    // Triggers are matched with their case, so "fo" is as unknown as "U".
    QTest::newRow("none of the six") << "U" << "";
    QTest::newRow("case differs") << "fo" << "";
}

// Each trigger with two actions: its one chain under its own key, nothing else.
void tst_PdfAnnotations::triggers()
{
    QFETCH(QString, trigger);
    QFETCH(QString, key);
    FieldProperties p = field(FieldProperties::KindTextField, QStringLiteral("f"));
    // Two actions on one trigger show that the second is chained to the first and does not replace
    // it.
    p.actions = { action("JavaScript", trigger), action("JavaScript", trigger) };
    p.actions[0].script = QStringLiteral("first");
    p.actions[1].script = QStringLiteral("second");
    const QJsonObject annotation = writeOne(p, false);
    // Needed before the checks for absent keys, which an empty object from a failed write would
    // pass.
    QVERIFY(!annotation.isEmpty());
    QJsonObject chain;
    if (key == "/A") {
        QVERIFY(!annotation.contains("/AA"));
        chain = annotation.value("/A").toObject();
    } else if (!key.isEmpty()) {
        QVERIFY(!annotation.contains("/A"));
        const QJsonObject additional = annotation.value("/AA").toObject();
        // The full list of keys is compared, so the chain may not turn up under a second trigger
        // as well.
        QCOMPARE(additional.keys(), QStringList{ key });
        chain = additional.value(key).toObject();
    } else {
        // For an unknown trigger both entries must be missing, and there is no chain left to
        // follow.
        QVERIFY(!annotation.contains("/A"));
        QVERIFY(!annotation.contains("/AA"));
        return;
    }
    QCOMPARE(chain.value("/JS").toString(), QStringLiteral("first"));
    QCOMPARE(chain.value("/Next").toObject().value("/JS").toString(), QStringLiteral("second"));
    // The chain ends after two; a link back to the first action would show up here.
    QVERIFY(!chain.value("/Next").toObject().contains("/Next"));
}

void tst_PdfAnnotations::shownValues_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("plain") << false;
    QTest::newRow("encrypted") << true;
}

// poppler and MuPDF build the fields' appearances from /DA and show their values.
void tst_PdfAnnotations::shownValues()
{
    QFETCH(bool, encrypted);
    FieldProperties text = field(FieldProperties::KindTextField, QStringLiteral("street"));
    text.rect = QRect(QPoint(72, 100), QPoint(400, 130));
    // Nothing else is drawn on the page, so these words can reach the extracted text only through
    // the fields.
    text.value = QStringLiteral("Baker Street");
    FieldProperties combo = field(FieldProperties::KindComboBox, QStringLiteral("city"));
    combo.rect = QRect(QPoint(72, 200), QPoint(400, 230));
    combo.fieldFlags = 0x20000;
    combo.optionTexts = { QStringLiteral("Leeds"), QStringLiteral("York") };
    combo.exportValues = combo.optionTexts;
    // The index and the value name the same option, "York", so the outcome does not depend on
    // which of them a viewer uses.
    combo.selectedIndex = 1;
    combo.value = QStringLiteral("York");
    const QString file = m_dir.filePath("values.pdf");
    QPdfStream writer(file);
    QVERIFY(writeDocument(writer, encrypted, [&](QPdfStream& w) {
        w.writeAnnotation(text);
        w.writeAnnotation(combo);
    }));
    const QString password = encrypted ? userPassword : QString();
    const QString problems = PdfValidator::check(file, password);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    QStringList popplerArguments{ "-enc", "UTF-8" };
    // "-F txt" asks for text in place of an image, and "-o -" sends it to standard output, where
    // run() picks it up.
    QStringList mupdfArguments{ "draw", "-N", "-q", "-F", "txt", "-o", "-" };
    if (encrypted) {
        popplerArguments << "-upw" << password;
        mupdfArguments << "-p" << password;
    }
    const QString poppler = QString::fromUtf8(run("pdftotext", popplerArguments + QStringList{ file, "-" }));
    const QString mupdf = QString::fromUtf8(run("mutool", mupdfArguments + QStringList{ file }));
    // Each tool's text is tested separately, so one that shows the values cannot cover for one
    // that does not. On failure the whole text is printed.
    for (const QString& shown : { poppler, mupdf }) {
        QVERIFY2(shown.contains("Baker Street"), qPrintable(shown));
        QVERIFY2(shown.contains("York"), qPrintable(shown));
    }
}

void tst_PdfAnnotations::buttonStates_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::newRow("check box, check") << int(FieldProperties::KindCheckBox) << "4";
    QTest::newRow("check box, cross") << int(FieldProperties::KindCheckBox) << "8";
    QTest::newRow("radio button, circle") << int(FieldProperties::KindRadioButton) << "l";
    QTest::newRow("radio button, star") << int(FieldProperties::KindRadioButton) << "H";
}

// Without appearance streams, poppler and MuPDF draw the symbol of a button that is on and
// nothing in one that is off.
void tst_PdfAnnotations::buttonStates()
{
    QFETCH(int, kind);
    QFETCH(QString, caption);
    const QString file = m_dir.filePath("buttons.pdf");
    QPdfStream writer(file);
    QVERIFY(writeDocument(writer, false, [&](QPdfStream& w) {
        // Two buttons side by side: the first starts at x = 100 and is on, the second starts at
        // 200 and is off. Their names differ, so they are separate fields and the state of one
        // does not touch the other.
        for (int i = 0; i < 2; ++i) {
            FieldProperties p = field(kind, QStringLiteral("b%1").arg(i));
            p.caption = caption;
            p.checked = i == 0;
            p.rect = QRect(QPoint(100 + 100 * i, 100), QPoint(140 + 100 * i, 140));
            w.writeAnnotation(p);
        }
    }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    QString error;
    // At 72 dots per inch one pixel is one point, so the fields' coordinates can be used directly
    // as pixel positions.
    const QImage poppler = PdfValidator::render(file, 1, 72, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QString mupdfFile = m_dir.filePath("buttons-mupdf.png");
    QByteArray err;
    // The exit code is not seen here; an image that was not written fails the size check below
    // instead.
    run("mutool", { "draw", "-N", "-q", "-r", "72", "-o", mupdfFile, file }, &err);
    QVERIFY2(err.isEmpty(), err.constData());
    const QImage mupdf(mupdfFile);
    for (const QImage& page : { poppler, mupdf }) {
        QCOMPARE(page.size(), QSize(612, 792));
        // Counts dark pixels inside a button, staying 4 pixels away from the edges so that the
        // border is not included: 33 x 33 = 1089 pixels. The limit of 80 lets black through but
        // not the default colours, as qGray() gives 215 for the yellow fill and 87 for the red
        // border.
        auto ink = [&page](int left) {
            int dark = 0;
            for (int y = 104; y <= 136; ++y)
                for (int x = left + 4; x <= left + 36; ++x)
                    dark += qGray(page.pixel(x, y)) < 80;
            return dark;
        };
        // More than 40 dark pixels out of 1089 is a low bar, since the two tools draw the symbols
        // with different shapes and sizes. The off button must not have a single one.
        QVERIFY2(ink(100) > 40, qPrintable(QString::number(ink(100))));
        QCOMPARE(ink(200), 0);
    }
}

void tst_PdfAnnotations::outline_data()
{
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("plain") << false;
    QTest::newRow("encrypted") << true;
}

// Three levels: A (A1 (A1a), A2), B. Items name parent, neighbours and children; every
// item is open, so /Count counts all descendants.
void tst_PdfAnnotations::outline()
{
    QFETCH(bool, encrypted);
    // By index: 0 is A with first child 1, last child 3 and next 4; 1 is A1 with its only child 2
    // and next 3; 2 is A1a, 3 is A2 and 4 is B. The order of the list matches the order of the
    // walk, so the expected lists below use the same positions.
    QVector<OutlineEntry> entries = {
        outlineEntry("A", 1, 3, 4, 2), outlineEntry("A1", 2, 2, 3, 1), outlineEntry("A1a", -1, -1, -1, 0),
        outlineEntry(QString::fromUtf8("A2 (ß)"), -1, -1, -1, 0), outlineEntry("B", -1, -1, -1, 0),
    };
    entries[0].bookmark.red = 255;
    entries[0].bookmark.style = 2;
    // Colour parts run from 0 to 255 and are written as fractions: 51 / 255 = 0.2. The blue of 300
    // below counts as 300 - 256 = 44.
    entries[1].bookmark.green = 51;
    entries[1].bookmark.style = 3;
    entries[4].bookmark.blue = 300;   // the panel shows the low 8 bits
    pdf_action_t goTo = action("GoTo", "A");
    goTo.page = 2;
    goTo.top = 100;
    // The third item is the only one with an action on another trigger, so it alone is expected to
    // have /AA.
    entries[2].bookmark.actions = { goTo, action("JavaScript", "X") };
    const QString file = m_dir.filePath("outline.pdf");
    QPdfStream writer(file);
    // Two pages, because the third item leads to page 2.
    QVERIFY(writeDocument(writer, encrypted, {}, 2, &entries));
    // The writer marks each entry it reaches and stores its object number in the caller's list.
    for (const OutlineEntry& e : entries) {
        QVERIFY(e.written);
        QVERIFY(e.objectNumber > 0);
    }
    const QString password = encrypted ? userPassword : QString();
    const QString problems = PdfValidator::check(file, password);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QByteArray warnings;
    const QByteArray shown = run("mutool", (encrypted ? QStringList{ "show", "-p", password }
                                                      : QStringList{ "show" }) + QStringList{ file, "outline" },
                                 &warnings);
    QVERIFY2(warnings.isEmpty(), warnings.constData());
    // MuPDF prints one line for each item, so five lines mean that it reached them all.
    QCOMPARE(shown.count('\n'), 5);

    const QJsonObject tree = readBack(file, outlineSnippet, encrypted).toObject();
    QCOMPARE(tree.value("count").toInt(), 5);
    const QJsonArray items = tree.value("items").toArray();
    QCOMPARE(items.size(), 5);
    const QStringList titles = { "A", "A1", "A1a", QString::fromUtf8("A2 (ß)"), "B" };
    const QVector<int> depths = { 0, 1, 2, 1, 0 };
    // All descendants are counted, not just the children: A has A1, A1a and A2 below it, hence 3,
    // although its childCount is 2.
    const QVector<int> counts = { 3, 1, 0, 0, 0 };
    const QVector<int> styles = { 2, 3, 0, 0, 0 };
    const QVector<QJsonArray> colors = { { 1.0, 0.0, 0.0 }, { 0.0, 0.2, 0.0 }, { 0.0, 0.0, 0.0 },
                                         { 0.0, 0.0, 0.0 }, { 0.0, 0.0, 44 / 255.0 } };
    for (int i = 0; i < items.size(); ++i) {
        const QJsonObject item = items.at(i).toObject();
        QCOMPARE(item.value("title").toString(), titles.at(i));
        QCOMPARE(item.value("depth").toInt(), depths.at(i));
        QCOMPARE(item.value("count").toInt(), counts.at(i));
        // The snippet compares each item's /Parent, /Prev and /Last with the way it was reached,
        // since an outline can be walked downwards correctly while these links are wrong.
        QVERIFY(item.value("parentOk").toBool());
        QVERIFY(item.value("prevOk").toBool());
        QVERIFY(item.value("lastOk").toBool());
        QCOMPARE(item.value("style").toInt(), styles.at(i));
        // Compared with a tolerance, because the colours are stored as decimal numbers and 44 /
        // 255 has no finite decimal form.
        const QJsonArray color = item.value("color").toArray();
        for (int c = 0; c < 3; ++c)
            QVERIFY(qAbs(color.at(c).toDouble() - colors.at(i).at(c).toDouble()) < 1e-6);
        QVERIFY(item.value("actions").toBool());
        QCOMPARE(item.value("additional").toBool(), i == 2);
    }
}

void tst_PdfAnnotations::outlineLinks_data()
{
    QTest::addColumn<QVector<OutlineEntry>>("entries");
    QTest::addColumn<QStringList>("walk");   // "depth title" in tree order
    // Even without bookmarks the outline dictionary has to be there, as the snippet reads it
    // without asking; it then counts 0 items.
    QTest::newRow("no bookmarks") << QVector<OutlineEntry>{} << QStringList{};
    // The plainest outline: one item without links, at depth 0.
    QTest::newRow("one bookmark") << QVector<OutlineEntry>{ outlineEntry("A", -1, -1, -1, 0) }
                                  << QStringList{ "0 A" };
    QTest::newRow("siblings") << QVector<OutlineEntry>{ outlineEntry("A", -1, -1, 1, 0), outlineEntry("B", -1, -1, 2, 0),
                                                        outlineEntry("C", -1, -1, -1, 0) }
                              << QStringList{ "0 A", "0 B", "0 C" };
    // Links that loop back or leave the list end where they do.
    QTest::newRow("next loops back") << QVector<OutlineEntry>{ outlineEntry("A", -1, -1, 1, 0),
                                                               outlineEntry("B", -1, -1, 0, 0) }
                                     << QStringList{ "0 A", "0 B" };
    // Index 0 names A itself as first and last child. The writer must notice that A is already
    // written and end there, or it would descend for ever.
    QTest::newRow("child is its own parent") << QVector<OutlineEntry>{ outlineEntry("A", 0, 0, -1, 1) }
                                             << QStringList{ "0 A" };
    // A names index 7 as its child in a list of two, and B names -5 as its next. Both are treated
    // as no link, while the valid step from A to B is still taken.
    QTest::newRow("links outside the list") << QVector<OutlineEntry>{ outlineEntry("A", 7, 7, 1, 1),
                                                                      outlineEntry("B", -1, -1, -5, 0) }
                                            << QStringList{ "0 A", "0 B" };
    // An entry no chain reaches is no part of the outline.
    QTest::newRow("unreached entry") << QVector<OutlineEntry>{ outlineEntry("A", -1, -1, 2, 0),
                                                               outlineEntry("lost", -1, -1, -1, 0),
                                                               outlineEntry("B", -1, -1, -1, 0) }
                                     << QStringList{ "0 A", "0 B" };
    // Forty levels, each entry the only child of the one before; the last has no child. Both
    // columns are built by lambdas called on the spot, so they sit inside the row itself.
    QTest::newRow("deep chain") << [] {
        QVector<OutlineEntry> deep;
        for (int i = 0; i < 40; ++i)
            deep.append(outlineEntry(QString::number(i), i + 1 < 40 ? i + 1 : -1, i + 1 < 40 ? i + 1 : -1, -1,
                                     i + 1 < 40 ? 1 : 0));
        return deep;
    }() << [] {
        // Both places of "%1 %1" get the same number, since the title of each entry is also its
        // depth.
        QStringList walk;
        for (int i = 0; i < 40; ++i)
            walk << QStringLiteral("%1 %1").arg(i);
        return walk;
    }();
}

void tst_PdfAnnotations::outlineLinks()
{
    QFETCH(QVector<OutlineEntry>, entries);
    QFETCH(QStringList, walk);
    const QString file = m_dir.filePath("links.pdf");
    QPdfStream writer(file);
    QVERIFY(writeDocument(writer, false, {}, 1, &entries));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    QByteArray warnings;
    // The listing is run for its messages alone; the text it prints is dropped, and the items are
    // read through pikepdf instead.
    run("mutool", { "show", file, "outline" }, &warnings);
    QVERIFY2(warnings.isEmpty(), warnings.constData());

    const QJsonObject tree = readBack(file, outlineSnippet, false).toObject();
    // All items are open, so the root's count equals the number of items that can be reached. A
    // lost entry that was counted would show here.
    QCOMPARE(tree.value("count").toInt(), walk.size());
    QStringList written;
    for (const QJsonValue& value : tree.value("items").toArray()) {
        const QJsonObject item = value.toObject();
        // If the snippet finds a wrong /Last it adds a plain string to the items. That has no
        // members as an object, so it fails at this check.
        QVERIFY(item.value("parentOk").toBool());
        QVERIFY(item.value("prevOk").toBool());
        QVERIFY(item.value("lastOk").toBool());
        written << QStringLiteral("%1 %2").arg(item.value("depth").toInt()).arg(item.value("title").toString());
    }
    // Depth and title are compared in the order of the walk, so a misplaced, repeated or missing
    // item fails the row.
    QCOMPARE(written, walk);
}

QTEST_MAIN(tst_PdfAnnotations)
#include "tst_PdfAnnotations.moc"
