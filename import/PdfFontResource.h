#pragma once
// The importer's record of one font dictionary: its program (embedded, or a substitute
// file when the file has none), opened with FreeType from memory, and what turns the
// bytes of a shown string into glyphs: codes, Unicode values, glyph indices and widths.
// Loaded once per dictionary (PdfFontCache), registered with the document by the font
// selection, then only read. The class spreads over three files: loading (here), the
// encodings and CMaps (PdfFontResourceEncoding.cpp) and the decoding of strings
// (PdfFontResourceText.cpp).
//
// A simple font (Type1, MMType1, TrueType) has one-byte codes. Everything a code needs is
// worked out at the load into 256-entry tables: its glyph (the entry of the glyph table,
// found by code, then by the encoding's glyph name, and kept from the code where the
// program lacks the name), its Unicode value (ToUnicode, then the encoding's glyph name,
// then for an embedded program the name its own encoding gives the glyph) and its width.
//
// A composite font (Type0 over a CIDFontType0 or CIDFontType2 descendant) keeps its
// sources apart: the Encoding CMap gives a code's CID (Identity: the code itself; a
// Uni...-UCS2 or -UTF16 CMap gives the Unicode value instead), /CIDToGIDMap the CID's
// glyph (Identity, none or CIDFontType0: the CID), ToUnicode the code's Unicode value,
// else the predefined CID-to-Unicode map of the character collection (cmaps/ below the
// program directory). Codes are two bytes, one byte only where the Encoding CMap has
// one-byte codespace ranges. A substituted composite font draws the substitute's glyph
// for the Unicode value, as the CIDs mean nothing to the substitute.
//
// The record owns its font bytes (shared, copy-on-write, with the document's font table
// and, for a substitute, with every record of that file), its FreeType library and face.

#include "FreeTypeFace.h"
#include "PdfCMap.h"
#include "PdfCodeMap.h"
#include "PdfMatrix.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <bitset>
#include <vector>

class PdfDictionary;
class PdfFontFileCache;
class PdfGraphicsState;
class PdfObject;
class PdfParser;
class PdfTextRun;

struct FT_LibraryRec_;

class PdfFontResource
{
public:
    // The kinds FontFormatKind gives, as the document's font table numbers them.
    enum { OtherProgram = 0, Type1Program = 1, TrueTypeProgram = 2 };

    // Borrows both; reads the base font and the subtype, opens nothing.
    PdfFontResource(PdfParser* reader, PdfDictionary* fontDictionary);
    ~PdfFontResource();
    PdfFontResource(const PdfFontResource&) = delete;
    PdfFontResource& operator=(const PdfFontResource&) = delete;

    // The directory of the data files (fonts/, cmaps/), ending in a path separator.
    QString programDirectory;
    // Shares the substitute files' bytes between records; borrowed, may stay null.
    PdfFontFileCache* fontFiles = nullptr;
    // The document's font-table index, written by the font selection.
    int documentFontIndex = -1;

    // Loads the font; false (and not loaded) for a Type3 font, an unknown subtype without
    // descendants, or a program that can be neither opened nor substituted. The reader
    // and the dictionary are not used afterwards.
    bool Load();
    bool IsLoaded() const { return m_loaded; }

    // Appends one glyph per code of the string to the run, with its position on the page
    // (y downward from the top, pageHeight the page's height in PDF units), and advances
    // the text matrix past the string. The glyph's origin is [Tfs x Th 0 0 Tfs 0 rise] x
    // Tm x CTM; the advance (w x Tfs + Tc + Tw) x Th, Tw only for a one-byte code 32.
    // A code without a Unicode value shows "?", reported once per font. Always true.
    bool DecodeText(PdfTextRun& run, const char* bytes, int length, const PdfGraphicsState& state,
                    PdfMatrix& textMatrix, double pageHeight);

    // The width of the first range holding the code, else of the first holding the
    // second key, else the fallback width (1/1000 em).
    float GetWidth(quint32 code, quint32 secondKey) const;

    // --- what the load found
    const QByteArray& FontBytes() const { return m_fontBytes; }
    int FontByteCount() const { return m_fontByteCount; }
    const QString& BaseFont() const { return m_baseFont; }
    const QString& Subtype() const { return m_subtype; }
    const QString& DescendantSubtype() const { return m_descendantSubtype; }
    const QString& EncodingName() const { return m_encodingName; }
    const QString& CidToGidMapName() const { return m_cidToGidMapName; }
    const QString& RegistryOrdering() const { return m_registryOrdering; }
    const QString& FontName() const { return m_fontName; }
    int ProgramKind() const { return m_programKind; }
    bool IsSubstituted() const { return m_substituted; }
    // The substitute file opened, empty for an embedded program.
    const QString& SubstituteFile() const { return m_substituteFile; }
    int Flags() const { return m_flags; }
    int MissingWidth() const { return m_missingWidth; }
    float FallbackWidth() const { return m_fallbackWidth; }
    // Left, bottom, right, top in 1/1000 em; all 0 when neither program nor descriptor
    // gave one.
    const std::array<float, 4>& BoundingBox() const { return m_boundingBox; }
    int CodeLength() const { return m_codeLength; }
    // A simple font: the glyph of each code 0-255; a composite font: of each CID.
    const std::vector<quint16>& GlyphTable() const { return m_glyphTable; }
    // A simple font's glyph name of each code from its encoding; empty for a composite.
    const QVector<QByteArray>& GlyphNames() const { return m_glyphNames; }
    const PdfCMap& ToUnicodeCMap() const { return m_toUnicode; }
    const PdfCMap& EncodingCMap() const { return m_encodingCMap; }
    const PdfCMap& PredefinedCMap() const { return m_predefinedCMap; }
    FT_Face Face() const { return m_face; }

    // What DecodeText gives the code at the start of bytes: the glyph index (>= 0 in the
    // program, or minus the code for the document to map), the Unicode value (0: none)
    // and the bytes the code takes (0: none left to make a code).
    struct DecodedCode
    {
        quint32 code = 0;
        int length = 0;
        quint16 unicode = 0;
        int glyphIndex = 0;
        float width = 0.0f;
    };
    DecodedCode DecodeCode(const char* bytes, int length) const;

private:
    // --- loading (PdfFontResource.cpp)
    bool LoadSimpleFont();
    bool LoadCompositeFont();
    bool ReadFontDescriptor(PdfDictionary* descriptor);
    void ReadFontBBox(PdfDictionary* descriptor);
    bool LoadEmbeddedFont(PdfObject* fontFile);
    bool LoadSubstituteFont();
    QString substituteFileName() const;
    bool OpenFace();
    int FontFormatKind() const;
    void selectCharmap();
    bool ReadWidths();
    void LoadGlyphWidths();
    void ReadCIDWidths(PdfDictionary* descendant);
    void ReadCIDToGIDMap(PdfDictionary* descendant);
    void buildGlyphTable();
    quint32 glyphByName(int code, const QByteArray& name) const;
    void buildSimpleCodes();
    PdfObject* resolve(PdfObject* object) const;

    // --- encodings and CMaps (PdfFontResourceEncoding.cpp)
    void SetBaseEncoding();
    void ApplyDifferences(PdfDictionary* encoding);
    void ReadCMapStream(PdfObject* encoding);
    void LoadPredefinedCMap(const QString& registryOrdering);
    void ParseCMap(const QByteArray& text, PdfCMap& into) const;
    void classifyEncodingName();

    // --- decoding (PdfFontResourceText.cpp)
    DecodedCode decodeSimple(quint8 code) const;
    DecodedCode decodeComposite(const char* bytes, int length) const;
    int unicodeGlyph(quint16 unicode) const;
    void reportUnmapped(quint32 code);

    // The file and the dictionary, for the load only; borrowed.
    PdfParser* m_reader;
    PdfDictionary* m_fontDictionary;

    FT_LibraryRec_* m_library = nullptr;
    FT_Face m_face = nullptr;
    bool m_faceOpen = false;
    int m_programKind = OtherProgram;
    bool m_substituted = false;
    QString m_substituteFile;
    bool m_loaded = false;
    bool m_composite = false;

    QString m_baseFont;
    QString m_encodingName;
    QString m_subtype;
    QString m_descendantSubtype;
    QString m_cidToGidMapName;
    QString m_registryOrdering;
    QString m_fontName;
    int m_flags = 0;
    int m_ascent = 0;
    int m_descent = 0;
    int m_missingWidth = 0;
    int m_italicAngle = 0;
    std::array<float, 4> m_boundingBox { { 0, 0, 0, 0 } };

    QByteArray m_fontBytes;
    int m_fontByteCount = 0;
    int m_codeLength = 1;
    std::vector<quint16> m_glyphTable;
    QVector<QByteArray> m_glyphNames;

    // Widths: a simple font's by code, a composite font's by CID (ranges of /W; each
    // range's value indexes m_cidWidthValues).
    std::array<float, 256> m_codeWidths {};
    std::bitset<256> m_hasCodeWidth;
    PdfCodeMap m_cidWidths;
    std::vector<float> m_cidWidthValues;
    float m_fallbackWidth = 0.0f;

    // A simple font's codes, worked out at the load.
    std::array<quint16, 256> m_codeUnicodes {};
    std::array<int, 256> m_codeGlyphs {};

    // A composite font's sources.
    PdfCMap m_encodingCMap;
    PdfCMap m_toUnicode;
    PdfCMap m_predefinedCMap;
    enum class CodeSource { Identity, EncodingCMap, Unicode };
    CodeSource m_codeSource = CodeSource::Identity;
    bool m_cidToGidIdentity = true;
    bool m_reportedUnmapped = false;
};
