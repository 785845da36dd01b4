/*
 * Pairs the /Info keys with PdfInfo's setters by index across two parallel tables, and compares
 * two PdfInfo values.
 */
#include "PdfInfo.h"

const char* const PdfInfoKeys[] = {
    "Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate", "ModDate", "",
};

// Has no entry for the empty key, so a loop must stop there before indexing this table.
const PdfInfoSetter PdfInfoSetters[] = {
    &PdfInfo::SetTitle, &PdfInfo::SetAuthor, &PdfInfo::SetSubject, &PdfInfo::SetKeywords,
    &PdfInfo::SetCreator, &PdfInfo::SetProducer, &PdfInfo::SetCreationDate, &PdfInfo::SetModDate,
};

bool PdfInfo::operator==(const PdfInfo& other) const
{
    // Dates compare as text, so two spellings of one moment differ; a null string equals an empty
    // one.
    return m_title == other.m_title && m_author == other.m_author && m_subject == other.m_subject
        && m_keywords == other.m_keywords && m_creator == other.m_creator && m_producer == other.m_producer
        && m_creationDate == other.m_creationDate && m_modDate == other.m_modDate;
}
