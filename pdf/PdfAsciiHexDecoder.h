#pragma once
// The ASCIIHexDecode filter: pairs of hexadecimal digits, whitespace ignored, ">" ends
// the data. Anything else is refused rather than guessed at.

class PdfDataSource;

class PdfAsciiHexDecoder
{
public:
    // Decodes input from its first byte (its position is not used or moved; it is never
    // deleted). Returns a new in-memory source rewound to 0, owned by the caller, or null
    // when an illegal character refuses the data. *complete (when given) is set to
    // whether the data decoded without refusal.
    static PdfDataSource* DecodeStream(PdfDataSource* input, bool* complete = nullptr);
};
