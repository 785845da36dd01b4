/*
 * Runs external PDF tools as child processes and turns what they report into text, where an empty
 * string means the file was accepted. All of them are started through run(), which gathers exit
 * code and output in a Result. The check functions judge that Result and use describe() to word a
 * refusal. pikepdf() and render() instead bring back a value or an image, and report failure
 * through their error argument, which they clear on success.
 */
#include "PdfValidator.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Debian's interpreter, which has python3-pikepdf (a user's own python may not).
const char pythonPath[] = "/usr/bin/python3";

// Opens the file, then runs the caller's snippet; emit() prints one JSON value. pikepdf
// hashes a password's UTF-8 bytes; a Latin-1 password (one byte per character, which
// the older handlers hash) is tried next, as qpdf's command line does.
const char pikepdfPrologue[] =
    "import json, sys, pikepdf\n"
    "try:\n"
    "    pdf = pikepdf.open(sys.argv[1], password=sys.argv[2])\n"
    "except pikepdf.PasswordError:\n"
    "    pdf = pikepdf.open(sys.argv[1], password=sys.argv[2].encode('latin-1', 'replace'))\n"
    "def emit(value):\n"
    "    print(json.dumps(value))\n";

// Every object is read, and every stream decoded, as a reader of the file would.
const char readBackSnippet[] =
    "for obj in pdf.objects:\n"
    "    if isinstance(obj, pikepdf.Stream):\n"
    "        obj.read_bytes(pikepdf.StreamDecodeLevel.all)\n"
    "emit(len(pdf.pages))\n";

// Each stream is cut to its first 2000 bytes. The two outputs are filled in by one arg() call, so
// a "%4" inside the first is not taken for a placeholder.
QString describe(const char* tool, int exitCode, const QByteArray& out, const QByteArray& err)
{
    return QStringLiteral("%1 (exit %2): %3 %4\n")
        .arg(QLatin1String(tool)).arg(exitCode)
        .arg(QString::fromLocal8Bit(out.left(2000)), QString::fromLocal8Bit(err.left(2000)));
}

}

PdfValidator::Result PdfValidator::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    Result result;
    // When the program does not start within ten seconds, exitCode keeps its initial -1 and
    // callers see a failure with this text.
    if (!process.waitForStarted(10000)) {
        result.err = "cannot start " + program.toLocal8Bit();
        return result;
    }
    // Closes the child's standard input, so a tool that reads from it meets the end at once
    // instead of waiting.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // The exit code means something only after a normal exit; a crash is reported as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QStringList PdfValidator::missingTools()
{
    QStringList missing;
    for (const char* tool : { "qpdf", "pdftoppm", "mutool" }) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    }
    // pikepdf is a Python module, not a program on the path, so importing it is the way to find
    // out whether it is there.
    if (run(QLatin1String(pythonPath), { "-c", "import pikepdf" }).exitCode != 0)
        missing << QStringLiteral("python3-pikepdf");
    return missing;
}

QString PdfValidator::check(const QString& path, const QString& password, PasswordRole role)
{
    // All four checks run even when one refuses the file, so a single failure message shows every
    // tool's view.
    return checkQpdf(path, password) + checkPoppler(path, password, role) + checkMupdf(path, password)
        + checkPikepdf(path, password);
}

QString PdfValidator::checkQpdf(const QString& path, const QString& password)
{
    QStringList arguments{ "--check" };
    if (!password.isEmpty())
        arguments << "--password=" + password;
    arguments << path;
    const Result r = run("qpdf", arguments);
    // qpdf exits 3 for warnings; any "WARNING" text counts as well.
    if (r.exitCode != 0 || r.out.contains("WARNING") || r.err.contains("WARNING"))
        return describe("qpdf --check", r.exitCode, r.out, r.err);
    return QString();
}

QString PdfValidator::checkPoppler(const QString& path, const QString& password, PasswordRole role)
{
    // The rendered pages are thrown away with this directory on return. The low 24 dots per inch
    // keep them small, as only the messages count.
    QTemporaryDir dir;
    QStringList arguments{ "-r", "24" };
    if (!password.isEmpty())
        arguments << (role == OwnerPassword ? "-opw" : "-upw") << password;
    arguments << path << dir.filePath("page");
    const Result r = run("pdftoppm", arguments);
    // Text on standard error counts as a refusal even when the exit code is 0.
    if (r.exitCode != 0 || !r.err.isEmpty())
        return describe("pdftoppm", r.exitCode, r.out, r.err);
    return QString();
}

QString PdfValidator::checkMupdf(const QString& path, const QString& password)
{
    // -N: Debian's MuPDF warns about missing ICC support on every run otherwise.
    QStringList arguments{ "draw", "-N", "-q", "-o", "/dev/null" };
    if (!password.isEmpty())
        arguments << "-p" << password;
    arguments << path;
    const Result r = run("mutool", arguments);
    if (r.exitCode != 0 || !r.err.isEmpty())
        return describe("mutool draw", r.exitCode, r.out, r.err);
    return QString();
}

QString PdfValidator::mupdfOutlineWarnings(const QString& path)
{
    QString warnings;
    // The two listings are run one after the other and their remarks joined; a non-zero exit adds
    // a line of its own.
    for (const QStringList& arguments : { QStringList{ "show", path, "outline" }, QStringList{ "info", path } }) {
        const Result r = run("mutool", arguments);
        for (const QByteArray& line : r.err.split('\n')) {
            if (!line.isEmpty() && !line.startsWith("warning: unknown link uri"))
                warnings += QString::fromLocal8Bit(line) + '\n';
        }
        if (r.exitCode != 0)
            warnings += QStringLiteral("mutool %1: exit %2\n").arg(arguments.first()).arg(r.exitCode);
    }
    return warnings;
}

QString PdfValidator::checkPikepdf(const QString& path, const QString& password)
{
    QString error;
    const QJsonValue pages = pikepdf(path, QLatin1String(readBackSnippet), &error, password);
    if (!error.isEmpty())
        return QStringLiteral("pikepdf: ") + error + '\n';
    // A value that is no number becomes -1 and is refused like a count of 0.
    if (pages.toInt(-1) < 1)
        return QStringLiteral("pikepdf: no pages\n");
    return QString();
}

QJsonValue PdfValidator::pikepdf(const QString& path, const QString& snippet, QString* error,
                                 const QString& password)
{
    const QString script = QLatin1String(pikepdfPrologue) + snippet;
    // With -c, Python puts the arguments after the script into sys.argv from index 1, which is
    // where the prologue looks for path and password.
    const Result r = run(QLatin1String(pythonPath), { "-c", script, path, password });
    QJsonParseError parseError;
    // The brackets turn a bare value into a document: a printed 3 becomes [3], and no output
    // becomes [], which is returned as null. Two emitted values would have no comma between them
    // and fail to parse.
    const QJsonDocument document = QJsonDocument::fromJson("[" + r.out.trimmed() + "]", &parseError);
    if (r.exitCode != 0 || parseError.error != QJsonParseError::NoError) {
        *error = describe("pikepdf", r.exitCode, r.out, r.err);
        return QJsonValue();
    }
    error->clear();
    return document.array().isEmpty() ? QJsonValue() : document.array().first();
}

QImage PdfValidator::render(const QString& path, int page, int dotsPerInch, QString* error)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath("render");
    // With -singlefile the page number stays out of the file name, so the result is the prefix
    // plus ".png".
    const Result r = run("pdftoppm", { "-r", QString::number(dotsPerInch), "-f", QString::number(page),
                                       "-l", QString::number(page), "-singlefile", "-png",
                                       path, prefix });
    // The image is loaded into memory here, so it outlives the temporary directory.
    QImage image(prefix + ".png");
    if (r.exitCode != 0 || !r.err.isEmpty() || image.isNull()) {
        *error = describe("pdftoppm", r.exitCode, r.out, r.err);
        return QImage();
    }
    error->clear();
    return image;
}
