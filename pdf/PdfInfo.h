#pragma once
// The eight document-information strings, as read from the trailer's /Info and taken
// over by the main window as the values the next save writes. Dates stay in the file's
// "D:" text form.

#include <QString>

class PdfInfo
{
public:
    QString Title() const { return m_title; }
    QString Author() const { return m_author; }
    QString Subject() const { return m_subject; }
    QString Keywords() const { return m_keywords; }
    QString Creator() const { return m_creator; }
    QString Producer() const { return m_producer; }
    QString CreationDate() const { return m_creationDate; }
    QString ModDate() const { return m_modDate; }

    void SetTitle(const QString& text) { m_title = text; }
    void SetAuthor(const QString& text) { m_author = text; }
    void SetSubject(const QString& text) { m_subject = text; }
    void SetKeywords(const QString& text) { m_keywords = text; }
    void SetCreator(const QString& text) { m_creator = text; }
    void SetProducer(const QString& text) { m_producer = text; }
    void SetCreationDate(const QString& text) { m_creationDate = text; }
    void SetModDate(const QString& text) { m_modDate = text; }

    bool operator==(const PdfInfo& other) const;
    bool operator!=(const PdfInfo& other) const { return !(*this == other); }

private:
    QString m_title;
    QString m_author;
    QString m_subject;
    QString m_keywords;
    QString m_creator;
    QString m_producer;
    QString m_creationDate;
    QString m_modDate;
};

// The keys of /Info in PdfInfo's member order, ended by an empty entry.
extern const char* const PdfInfoKeys[];

// The setter that goes with PdfInfoKeys[index].
using PdfInfoSetter = void (PdfInfo::*)(const QString&);
extern const PdfInfoSetter PdfInfoSetters[];
