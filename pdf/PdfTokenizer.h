#pragma once
// The lexer of PDF file syntax over a PdfDataSource, with the two searches that open a
// file (the header at the start, "startxref" at the end).
//
// It reads straight from the source's contiguous view instead of one read per byte; the
// tokens, texts, positions and messages are those of a byte-at-a-time reader. Token texts
// are kept as raw bytes (at most PdfLimits::MaxTokenLength of them); a string's text is
// its decoded bytes and may contain zero bytes.

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

class PdfDataSource;

class PdfTokenizer
{
public:
    enum TokenKind {
        TokenComment = 1,
        TokenBoolean = 2,
        TokenNumber = 3,
        TokenString = 4,
        TokenName = 5,
        TokenArrayBegin = 6,
        TokenArrayEnd = 7,
        TokenDictBegin = 8,
        TokenDictEnd = 9,
        TokenReference = 10,
        TokenKeyword = 13,
    };

    explicit PdfTokenizer(PdfDataSource* source);   // the source is borrowed
    PdfTokenizer(const PdfTokenizer&) = delete;
    PdfTokenizer& operator=(const PdfTokenizer&) = delete;

    int ReadChar();
    void UnreadChar(int c);
    void Seek(qint64 offset);
    qint64 Pos() const;
    qint64 Length() const;
    // The next n bytes (fewer at the end of data).
    QByteArray ReadBytes(qint64 n);
    // A new in-memory source (the caller's) with the next n bytes, rewound; empty when
    // fewer than n bytes are left, and for n of 0 or less.
    PdfDataSource* ReadToSource(qint64 n);

    bool NextToken();
    bool NextValidToken();

    int Kind() const { return m_kind; }
    QString GetTokenText() const;
    const std::string& Text() const { return m_text; }
    bool TextIs(const char* text) const { return m_text == text; }
    int GetTextAsInt() const;
    qint64 GetTextAsInt64() const;
    double GetTextAsDouble() const;
    // A string token's bytes; an empty text and 0 when nothing was built.
    const char* GetStringBytes(int& length) const;
    bool IsHex() const { return m_hex; }
    int GetReferenceNumber() const { return m_referenceNumber; }
    int GetReferenceGeneration() const { return m_referenceGeneration; }
    PdfDataSource* Source() const { return m_source; }
    // Reads another source from its current position on (the source is borrowed).
    void SetSource(PdfDataSource* source) { m_source = source; }

    QString ReadHeader();
    qint64 GetStartXRef();

    static bool IsWhitespace(int c) { return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }
    static bool IsDelimiter(int c)
    {
        return c == '(' || c == ')' || c == '/' || c == '<' || c == '>' || c == '[' || c == ']' || c == '%';
    }
    static bool IsTokenEnd(int c) { return c < 0 || IsWhitespace(c) || IsDelimiter(c); }
    static int HexValue(int c);

    // Damage the tokenizer has reported so far (each one with a message).
    int ErrorCount() const { return m_errorCount; }

private:
    void reportError(const char* message);
    bool readToken(qint64& pos);
    bool readLiteralString(qint64& pos);
    bool readHexString(qint64& pos);
    void gatherUntilTokenEnd(qint64& pos);
    bool nextNonComment();
    void storeByte(char c);
    enum LookAhead { NotReference, Reference, Undecided };
    LookAhead lookAheadInPlace();
    void rewriteAsFixed(const std::string& number);

    // Recent short token texts as strings: names, keys and numbers repeat all through a
    // file, and a shared string costs no allocation.
    struct CachedText
    {
        std::string bytes;
        QString text;
    };
    static constexpr int TextCacheSize = 512;
    static constexpr size_t MaxCachedTextLength = 32;
    mutable std::vector<CachedText> m_textCache;

    PdfDataSource* m_source;   // not owned
    std::string m_text;
    std::string m_saved;   // the first number while NextValidToken looks ahead
    int m_kind = 0;
    int m_referenceNumber = 0;
    int m_referenceGeneration = 0;
    bool m_hex = false;
    int m_errorCount = 0;
};
