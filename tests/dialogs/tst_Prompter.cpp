/*
 * Runs real Qt dialogs through the current Prompter and checks what its calls return. Such a call
 * blocks in the dialog's event loop, so a test first builds a ModalAnswer, whose timer fires
 * inside that loop, finds the modal dialog and passes it to a function that reads its settings and
 * closes it. When the call returns, the test compares the result and asks answered() whether the
 * dialog closed as planned. One test shows no dialog and checks how prompters replace and restore
 * each other.
 */
#include "Prompter.h"
#include "ScriptedPrompter.h"

#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The first limits the wait for a dialog to appear, the second the time it may stay open after it
// is answered.
const int kShowsWithinMs = 5000;
const int kClosesWithinMs = 2000;

// Answers the next modal dialog from the event loop that the dialog runs: polls for it,
// hands it to the answer, which must close it, and closes it by force when the answer did
// not, so a dialog that does not go as planned fails the test instead of hanging it.
class ModalAnswer : public QObject
{
public:
    // The wait starts at construction, so the object has to be built right before the call that
    // blocks; after that call it would be too late.
    explicit ModalAnswer(std::function<void(QDialog*)> answer)
        : m_answer(std::move(answer))
    {
        m_clock.start();
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, &ModalAnswer::poll);
        m_timer.start();
    }
    // Answered, and closed by the answer.
    bool answered() const { return m_answered && !m_forced; }

private:
    void poll()
    {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!m_answered && modal) {
            // Set before the answer runs, so a poll from an event loop inside the answer does not
            // answer a second time.
            m_answered = true;
            m_answeredAt = m_clock.elapsed();
            m_answer(modal);
        } else if (m_answered && modal && m_clock.elapsed() - m_answeredAt > kClosesWithinMs) {
            // Makes answered() false, so the test fails even if the forced Rejected happens to be
            // the expected result. The timer runs on until a later poll finds no modal dialog.
            m_forced = true;
            modal->done(QDialog::Rejected);
        } else if (m_answered ? !modal : m_clock.elapsed() > kShowsWithinMs) {
            // Before an answer, polling stops after 5000 ms without a dialog; after one, it stops
            // as soon as no modal dialog is left.
            m_timer.stop();
        }
    }

    std::function<void(QDialog*)> m_answer;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_answeredAt = 0;
    bool m_answered = false;
    bool m_forced = false;
};

} // namespace

class tst_Prompter : public QObject
{
    Q_OBJECT

private slots:
    void installReturnsPrevious();
    void execReturnsTheDialogsResult_data();
    void execReturnsTheDialogsResult();
    void fileDialogs_data();
    void fileDialogs();
    void colorDialog_data();
    void colorDialog();
};

void tst_Prompter::installReturnsPrevious()
{
    Prompter& real = Prompter::current();
    QVERIFY(dynamic_cast<ScriptedPrompter*>(&real) == nullptr);
    {
        // A ScriptedPrompter becomes current when built and hands back to the previous one when
        // destroyed, so nested ones must go in reverse order.
        ScriptedPrompter outer;
        QCOMPARE(&Prompter::current(), static_cast<Prompter*>(&outer));
        {
            ScriptedPrompter inner;
            QCOMPARE(&Prompter::current(), static_cast<Prompter*>(&inner));
        }
        QCOMPARE(&Prompter::current(), static_cast<Prompter*>(&outer));
        Prompter other;
        QCOMPARE(Prompter::install(&other), static_cast<Prompter*>(&outer));
        // Puts outer back before the block ends, since other is destroyed there first and must not
        // be current by then.
        QCOMPARE(Prompter::install(&outer), &other);
    }
    QCOMPARE(&Prompter::current(), &real);
    // Null stands for the built-in prompter: install() returns it here although current() gives
    // the address of a real object.
    QCOMPARE(Prompter::install(nullptr), nullptr);
}

void tst_Prompter::execReturnsTheDialogsResult_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("accepted") << 0 << int(QDialog::Accepted);
    QTest::newRow("rejected") << 1 << int(QDialog::Rejected);
    QTest::newRow("own result code") << 2 << 7;
    QTest::newRow("message box button") << 3 << int(QMessageBox::No);
}

void tst_Prompter::execReturnsTheDialogsResult()
{
    QFETCH(int, how);
    QFETCH(int, result);
    // One message box serves all four rows: it is a QDialog, so it can be accepted, rejected or
    // ended with a code, and it also has buttons.
    QMessageBox box(QMessageBox::Question, "Orvella", "Save?", QMessageBox::Yes | QMessageBox::No);
    ModalAnswer answer([how](QDialog* dialog) {
        if (how == 0)
            dialog->accept();
        else if (how == 1)
            dialog->reject();
        else if (how == 2)
            dialog->done(7);
        else
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::No)->click();
    });
    QCOMPARE(Prompter::current().exec(box), result);
    QVERIFY(answer.answered());
}

void tst_Prompter::fileDialogs_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("accept");
    QTest::newRow("open") << false << true;
    QTest::newRow("open cancelled") << false << false;
    QTest::newRow("save") << true << true;
    QTest::newRow("save cancelled") << true << false;
}

// The dialog gets the caption, folder and filter, keeps symbolic links as chosen, and the
// chosen path comes back as it was chosen.
void tst_Prompter::fileDialogs()
{
    QFETCH(bool, save);
    QFETCH(bool, accept);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile target(dir.filePath("target.pdf"));
    QVERIFY(target.open(QIODevice::WriteOnly));
    target.close();
    QVERIFY(QFile::link(target.fileName(), dir.filePath("link.pdf")));
    // Opening picks the link, so a resolved path would end in target.pdf and fail the comparison.
    // Saving picks a name that does not exist yet, so no overwrite question comes up.
    const QString chosen = dir.filePath(save ? "new.pdf" : "link.pdf");

    QString caption, folder;
    QStringList filters;
    bool keepsLinks = false;
    ModalAnswer answer([&](QDialog* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return;
        // The dialog may be gone once the call returns, so its settings are copied out here.
        caption = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        keepsLinks = dialog->testOption(QFileDialog::DontResolveSymlinks);
        // Typed into the name field: selectFile() leaves the field alone while it has focus.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(chosen);
        else
            dialog->selectFile(chosen);
        if (accept)
            modal->accept(); // QFileDialog's own accept() is protected
        else
            dialog->reject();
    });
    Prompter& prompter = Prompter::current();
    const QString name = save ? prompter.saveFileName(nullptr, "Save As", dir.path(), "PDF (*.pdf)")
                              : prompter.openFileName(nullptr, "Open", dir.path(), "PDF (*.pdf)");
    QVERIFY(answer.answered());
    QCOMPARE(name, accept ? chosen : QString());
    QCOMPARE(caption, QString(save ? "Save As" : "Open"));
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(filters, QStringList { "PDF (*.pdf)" });
    QVERIFY(keepsLinks);
}

void tst_Prompter::colorDialog_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void tst_Prompter::colorDialog()
{
    QFETCH(bool, accept);
    QWidget parent;
    QColor shown;
    ModalAnswer answer([&](QDialog* modal) {
        auto* dialog = qobject_cast<QColorDialog*>(modal);
        if (!dialog)
            return;
        shown = dialog->currentColor();
        if (accept)
            dialog->accept();
        else
            dialog->reject();
    });
    const QColor color = Prompter::current().color(QColor(12, 34, 56), &parent);
    QVERIFY(answer.answered());
    QCOMPARE(shown, QColor(12, 34, 56));
    // Cancelling gives an invalid QColor, not the initial colour, so a caller can tell the two
    // apart.
    QCOMPARE(color, accept ? QColor(12, 34, 56) : QColor());
}

QTEST_MAIN(tst_Prompter)
#include "tst_Prompter.moc"
