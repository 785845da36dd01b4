#pragma once
// An open PDF file: its cross-reference data, trailer, catalog and page tree, the one way
// to resolve an indirect reference and to get a stream's decoded bytes.
//
// The code is split by aspect: PdfParser.cpp loads (header, chain, security, catalog),
// PdfParserXRef.cpp reads the cross-reference chain, PdfParserObjects.cpp parses objects
// and object streams, PdfParserPages.cpp walks the page tree and answers for pages; the
// filter chain is a class of its own (PdfFilterChain).
//
// Ownership: resolving a reference parses the object anew and hands out a fresh object
// marked temporary, which the caller deletes (PdfObjectHolder does it); a direct object
// returned by ResolveReference stays owned by its container. Only object streams are
// kept once read. The trailer, the catalog and the page dictionaries live as long as the
// parser.
//
// Loading reads the cross-reference chain newest first: each section at an offset is
// tried as a cross-reference stream, then as a classic table; an older section only
// fills entries that are still unset. A failing first section refuses the file; a
// failing older one ends the chain and keeps what the newer sections gave. There is no
// repair: nothing scans the file for objects.
//
// Three outcomes of a failed load are kept apart: a damaged file (IsLoaded false), an
// encrypted file whose security handler is not supported (IsUnsupported), and a refused
// password (IsEncrypted with IsUnsupported false: a new parser may try another one).
//
// Encryption: once the password is accepted, every string is decrypted as it is parsed
// (with the number and generation of the object holding it) and every raw stream as it
// is read, before its filters; strings inside object streams come decrypted with their
// stream.

#include "PdfDataSource.h"
#include "PdfDecryptor.h"
#include "PdfInfo.h"
#include "PdfObjectHolder.h"
#include "PdfXRefEntry.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class PdfArray;
class PdfDictionary;
class PdfFilterChain;
class PdfObject;
class PdfStream;
class PdfTokenizer;

class PdfParser
{
public:
    PdfParser(const QString& fileName, const QString& password);
    // Over bytes in memory: the seam for tests and the fuzzer.
    explicit PdfParser(const QByteArray& bytes, const QString& password = QString());
    ~PdfParser();
    PdfParser(const PdfParser&) = delete;
    PdfParser& operator=(const PdfParser&) = delete;

    bool IsLoaded() const;
    bool IsEncrypted() const { return m_encrypted; }
    // The file is encrypted with a security handler this reader does not support.
    bool IsUnsupported() const { return m_unsupported; }
    // The security handler of an encrypted file (null for a plain file or when /Encrypt
    // could not be read); after a successful load it says which password opened the file.
    const PdfDecryptor* GetDecryptor() const { return m_decryptor.get(); }
    QString GetVersion() const { return m_version; }
    qint64 GetFileSize() const { return m_fileSize; }
    QString GetFileName() const { return m_fileName; }
    QString GetPassword() const { return m_password; }

    PdfDictionary* GetTrailer() const { return m_trailer.get(); }
    PdfDictionary* GetCatalog() const;

    // Cross-reference data, indexed by object number.
    int GetXRefSize() const { return int(m_entries.size()); }
    PdfXRefEntry GetXRefEntry(int objectNumber) const;

    // Objects. GetObject and ResolveReference of a reference hand out a fresh object
    // marked temporary (null when it cannot be read); ParseSingleObject leaves it unmarked.
    PdfObject* GetObject(int objectNumber);
    PdfObject* ResolveReference(PdfObject* object);
    PdfObject* ParseSingleObject(int objectNumber);

    // The object whose text is being parsed: its strings and its stream data are
    // decrypted with this pair when decrypt is set.
    struct ObjectIdentity
    {
        int number = 0;
        int generation = 0;
        bool decrypt = false;
    };

    // Stream contents: fills the stream's data with its decoded bytes (decrypted, in an
    // encrypted file, with the stream's own number and generation).
    void GetStreamBytes(PdfStream* stream);
    void ReadRawStream(PdfStream* stream, const ObjectIdentity& identity);

    // Pages: indices count from 0, GetPageIndex's page numbers from 1 (-1 none).
    int GetPageCount() const { return int(m_pages.size()); }
    PdfDictionary* GetPage(int pageIndex) const;
    int GetPageIndex(int objectNumber) const;
    int GetPageRotate(int pageIndex);
    std::optional<QVector<double>> GetPageMediaBox(int pageIndex)
    {
        return GetPageBox(pageIndex, QStringLiteral("MediaBox"));
    }
    std::optional<QVector<double>> GetPageCropBox(int pageIndex)
    {
        return GetPageBox(pageIndex, QStringLiteral("CropBox"));
    }
    std::optional<QVector<double>> GetPageArtBox(int pageIndex)
    {
        return GetPageBox(pageIndex, QStringLiteral("ArtBox"));
    }
    std::optional<QVector<double>> GetPageTrimBox(int pageIndex)
    {
        return GetPageBox(pageIndex, QStringLiteral("TrimBox"));
    }
    std::optional<QVector<double>> GetPageBleedBox(int pageIndex)
    {
        return GetPageBox(pageIndex, QStringLiteral("BleedBox"));
    }
    PdfObject* GetPageResources(int pageIndex);
    PdfObject* GetPageAnnots(int pageIndex);
    void GetPageContents(int pageIndex, QVector<PdfObject*>& contents);
    // The same, and for each stream appended the number of the reference it was read
    // through (a scan that resolves every object can then skip those it has read here).
    void GetPageContents(int pageIndex, QVector<PdfObject*>& contents, QVector<int>& referenceNumbers);
    PdfObject* GetOutlines();
    PdfObject* GetDests();
    bool ReadInfo(PdfInfo& info);

    // Parsing at the current tokenizer position (file syntax).
    PdfObject* ParseObject(const ObjectIdentity& identity);

private:
    void init();
    bool Load();
    bool ParseXRef();
    PdfDictionary* ParseXRefStream(qint64 offset);
    // readSections: the offsets of the sections this chain has read.
    PdfDictionary* ParseXRefSection(QSet<qint64>& readSections);
    void readHybridStreams(qint64 offset, QSet<qint64>& readSections);
    // Sets an entry not set yet; false when it was set (by a newer section).
    bool fillEntry(qint64 objectNumber, const PdfXRefEntry& entry);
    void ResizeXRef(qint64 n);
    bool SetupDecryptor();
    int decrypt(char* bytes, int length, int objectNumber, int generation, PdfDecryptor::Target target);
    bool isStoredInClear(const PdfStream* stream) const;

    bool nestingExceeded();
    PdfObject* ParseDictionary(const ObjectIdentity& identity);
    PdfObject* ParseArray(const ObjectIdentity& identity);
    PdfObject* parseValue(const ObjectIdentity& identity);
    PdfObject* parseIndirectAt(qint64 offset);
    PdfObject* ParseOneObjStm(PdfStream* stream, int objectNumber, int index);
    // Reads the header's count pairs into the stream; false (remembered) when it cannot.
    bool readObjStmIndex(PdfStream* stream, PdfTokenizer& tokenizer, int first, int count);
    PdfStream* lookupObjectStream(int streamNumber, std::unique_ptr<PdfStream>& uncached);

    bool readPageTree(PdfDictionary* catalog);
    // number: the reference the node was resolved through (-1 for a node written directly).
    bool ParsePageTree(PdfDictionary* node, int depth, int number);
    // key: one of those isReadByInheritedLookup (PdfParserPages.cpp) keeps in ancestors.
    PdfObject* findInherited(PdfDictionary* page, const QString& key);
    PdfObject* resolveAncestor(PdfObject* parent, bool& cached);
    // Damage met by parses so far (the parser's own findings and its tokenizers'): a parse
    // that leaves it unchanged read its bytes cleanly.
    int parseDamage() const;
    void reportParseDamage(int code, const char* message);
    // The inherited box; a missing crop box is the media box, a missing art, trim or
    // bleed box the crop box.
    std::optional<QVector<double>> GetPageBox(int pageIndex, const QString& key);
    int GetInheritedRotate(PdfDictionary* page);
    std::optional<QVector<double>> GetInheritedBox(PdfDictionary* page, const QString& key);
    PdfObject* GetInheritedResources(PdfDictionary* page);
    void CollectContents(PdfObject* object, QVector<PdfObject*>& contents, QSet<int>& arrays, int depth,
        QVector<int>* referenceNumbers);

    QString m_fileName;
    QString m_password;
    QString m_version;
    qint64 m_fileSize = 0;
    PdfDataSource m_file;
    std::unique_ptr<PdfFilterChain> m_filterChain;
    std::unique_ptr<PdfTokenizer> m_fileTokenizer;
    PdfTokenizer* m_tokenizer = nullptr;   // not owned: the file's, or an object stream's during a lookup
    std::unique_ptr<PdfTokenizer> m_objStmTokenizer;   // reused by object-stream lookups
    std::unique_ptr<PdfDictionary> m_trailer;
    PdfObjectHolder m_catalog;
    std::vector<std::unique_ptr<PdfDictionary>> m_pages;
    QSet<int> m_walkedPageNodes;            // Pages nodes walked, by the number of their reference
    QSet<int> m_walkedKidsArrays;           // /Kids arrays walked, by the number of their reference
    // Page-tree ancestors read cleanly once, by the number of the reference to them: the
    // same bytes parse to the same node, so inherited lookups need not parse it again.
    std::map<int, std::unique_ptr<PdfDictionary>> m_ancestors;
    int m_ancestorObjects = 0;
    std::vector<PdfXRefEntry> m_entries;
    std::map<int, std::unique_ptr<PdfStream>> m_objectStreams;
    QSet<int> m_badObjectStreams;
    std::vector<int> m_parsing;             // objects being parsed: re-entry resolves to none
    int m_nestedParses = 0;                 // parses beneath the outermost one in m_parsing
    int m_parseDamage = 0;                  // see parseDamage()
    qint64 m_cachedObjectStreamBytes = 0;
    int m_nestingDepth = 0;
    bool m_nestingExceeded = false;
    bool m_loaded = false;
    bool m_encrypted = false;
    bool m_unsupported = false;
    std::unique_ptr<PdfDecryptor> m_decryptor;
    int m_encryptNumber = -1;               // the encryption dictionary's object: its strings are plain
};
