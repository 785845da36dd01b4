#pragma once
// The one validator of every writer test: a file passes when qpdf checks it without a
// warning, poppler and MuPDF render every page without a word on standard error, and
// pikepdf reads every object and stream back. Helpers read values back through pikepdf
// and render pages through poppler for comparisons.

#include <QImage>
#include <QJsonValue>
#include <QString>
#include <QStringList>

class PdfValidator
{
public:
    // Which of an encrypted file's passwords check() is given (poppler asks for each
    // by its own option; the other tools take either).
    enum PasswordRole { UserPassword, OwnerPassword };

    // Empty when all four tools accept the file, else what each refusing tool said.
    static QString check(const QString& path, const QString& password = QString(),
                         PasswordRole role = UserPassword);

    // What MuPDF says while it lists the outline and the document's information (empty
    // when nothing). Its note on an item that leads to no page of the file (a script, a
    // web address, no action) is left out: that is how it lists such an item, no fault.
    static QString mupdfOutlineWarnings(const QString& path);

    // Runs a python3 snippet with `pdf` opened by pikepdf; what it prints with
    // `emit(value)` comes back as JSON (null and an error text on failure).
    static QJsonValue pikepdf(const QString& path, const QString& snippet, QString* error,
                              const QString& password = QString());

    // Renders one page (counted from 1) through pdftoppm.
    static QImage render(const QString& path, int page, int dotsPerInch, QString* error);

    // The tools that are missing, for QSKIP-free failures with a clear message.
    static QStringList missingTools();

private:
    struct Result
    {
        int exitCode = -1;
        QByteArray out;
        QByteArray err;
    };
    static Result run(const QString& program, const QStringList& arguments);
    static QString checkQpdf(const QString& path, const QString& password);
    static QString checkPoppler(const QString& path, const QString& password, PasswordRole role);
    static QString checkMupdf(const QString& path, const QString& password);
    static QString checkPikepdf(const QString& path, const QString& password);
};
