#pragma once
// The ASCII85Decode filter: groups of five digits "!".."u" give four bytes, "z" four
// zero bytes, "~" ends the data, whitespace is ignored. Illegal characters and a final
// group of one digit are refused.

class PdfDataSource;

class PdfAscii85Decoder
{
public:
    // Decodes input from its first byte (its position is not used or moved; it is never
    // deleted). Returns a new in-memory source rewound to 0, owned by the caller, or null
    // when the data is refused (illegal character or length). When the decoded size cap is
    // reached the output so far is returned. *complete (when given) is set to whether the
    // data decoded to its end.
    static PdfDataSource* DecodeStream(PdfDataSource* input, bool* complete = nullptr);
};
