#pragma once
// The lexer of page content streams, apart from the file tokenizer: it splits the joined
// content bytes into operands and operator keywords in one pass, writing each token's
// text into the caller's token buffer, and builds no objects.
//
// Every token is consumed to its end. Names, numbers and keywords longer than the buffer
// are cut to its size less one (they are NUL-terminated there); strings are bytes with a
// length (NUL bytes included), kept whole up to the buffer's size and otherwise read to
// their closing delimiter and marked truncated. Arrays and dictionaries are skipped
// without recursion, nested at most ImportLimits::kMaxOperandNesting deep.

#include <QtGlobal>

#include <vector>

class PdfContentLexer
{
public:
    enum TokenKind {
        TokenEnd = 1,
        TokenArrayOpen = 2,
        TokenArrayClose = 3,
        TokenDictionaryOpen = 4,
        TokenDictionaryClose = 5,
        TokenBraceOpen = 6,
        TokenBraceClose = 7,
        TokenName = 8,
        TokenInteger = 9,
        TokenReal = 10,
        TokenString = 11,
        TokenKeyword = 12,
    };

    // The bytes are borrowed and must outlive the lexer.
    PdfContentLexer(const char* data, int size);

    // Reads the next token: 0, or -1 on a lexing error (a ">" not followed by ">", a ")"
    // outside a string).
    int NextToken(char* buffer, int bufferSize);
    int Kind() const { return m_kind; }
    // Bytes of the token's text in the buffer.
    int Length() const { return m_length; }
    // The token did not fit into the buffer: what it holds is cut.
    bool Truncated() const { return m_truncated; }
    // The value of an integer or real token.
    float Number() const { return m_number; }

    // One run of regular bytes (a name's text after "/", a keyword), "#xx" escapes
    // decoded, up to a delimiter that is not consumed; returns the length stored.
    int ReadRegular(char* buffer, int bufferSize);
    // Consume the tokens of an array or dictionary whose opening token was just read, up
    // to its closing token or the end of the data: 0, or -1 on a lexing error or nesting
    // past the bound.
    int SkipArray(char* buffer, int bufferSize);
    int SkipDictionary(char* buffer, int bufferSize);
    // SkipArray that keeps the array's own numbers (not those of nested operands), the
    // first maxNumbers of them: the dash array of d.
    int ReadNumberArray(char* buffer, int bufferSize, std::vector<float>& numbers, int maxNumbers);
    // After an inline image's ID: skips its data and the EI after it. length is the data's
    // size when known (-1 otherwise); a length that does not end at an EI, or none, falls
    // back to a scan for white space, "EI" and a delimiter.
    void SkipInlineImageData(qint64 length);

    int Position() const { return m_position; }
    int Size() const { return m_size; }

private:
    void skipWhiteSpaceAndComments();
    void readLiteralString(char* buffer, int bufferSize);
    void readHexString(char* buffer, int bufferSize);
    void readNumber(char* buffer, int bufferSize);
    // Stores one byte of a string token, or marks it truncated when the buffer is full.
    void storeStringByte(char* buffer, int bufferSize, char byte);
    int skipNested(char* buffer, int bufferSize, int openingKind, std::vector<float>* numbers = nullptr,
                   int maxNumbers = 0);
    bool endsInlineImageAt(qint64 position) const;

    const char* m_data;
    int m_position = 0;
    int m_size;
    int m_kind = TokenEnd;
    int m_length = 0;
    bool m_truncated = false;
    float m_number = 0.0f;
};
