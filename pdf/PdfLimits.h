#pragma once
// Every limit that keeps the reader safe on hostile files, in one place. Each one is far
// above what real files need; reaching one costs the object or stream that hit it, never
// the process.

#include <QtGlobal>

namespace PdfLimits {

// Longest token text kept; longer tokens are read to their end and cut to this length.
constexpr int MaxTokenLength = 65535;

// Arrays and dictionaries nested deeper than this end there (the parser recurses per level).
constexpr int MaxNestingDepth = 500;

// Objects being parsed at once: resolving a /Length, /Filter or /DecodeParms while a stream
// is decoded, or an object stream while one of its objects is read, nests parses.
constexpr int MaxResolveDepth = 32;

// Objects parsed beneath one outermost object (its stream's /Length, /Filter and filter
// parameters, the object streams they sit in, and theirs in turn). Each level may name
// the next several times, so the depth limit alone lets a short chain cost
// exponentially many parses; real files stay in single figures.
constexpr int MaxNestedParses = 128;

// Cross-reference sections read in one chain (besides the guard on offsets already read).
constexpr int MaxXRefSections = 4096;

// Highest object number accepted (PDF's own implementation limit is 8,388,607).
constexpr int MaxObjectNumber = 8388607;

// The cross-reference table is indexed by object number: object numbers beyond this many
// per byte of the file (plus a small allowance) are not taken, so a tiny file cannot ask
// for a huge table. Real files, object streams included, stay far below one per byte.
constexpr int MaxObjectNumbersPerFileByte = 4;
constexpr int ObjectNumberAllowance = 1024;

// Fewest bytes a classic cross-reference entry can take ("0 0 n" and a separator): a
// subsection's count is checked against the bytes left before the table grows.
constexpr int MinClassicXRefEntryBytes = 6;

// Widest field of a cross-reference stream entry accepted, in bytes.
constexpr int MaxXRefFieldWidth = 8;

// One cap holds for the decoded size of every stream: Flate, LZW and RunLength stop
// when their output reaches it, and the image decoders refuse, before the library
// decodes anything, an image whose header asks for more. It is not a user setting; tests lower it through
// SetMaxDecodedBytesForTesting so that a bomb can be shown to stop without allocating
// 256 MiB. MaxDecodedBytes() is the cap in force.
constexpr qint64 DefaultMaxDecodedBytes = qint64(256) * 1024 * 1024;
qint64 MaxDecodedBytes();
// Sets the cap for the whole process; a value <= 0 restores the default.
void SetMaxDecodedBytesForTesting(qint64 bytes);

// Components a JPEG 2000 image may declare; more is taken as damage.
constexpr int MaxJpxComponents = 64;

// Scans a JPEG may have. Each scan of a progressive image passes over the whole image
// again, and takes only a few bytes: without a bound a small file costs minutes. Real
// encoders write about a dozen.
constexpr int MaxJpegScans = 500;

// libjpeg's own working memory for one image, in decoded size caps. A progressive JPEG
// keeps every coefficient until its last scan, about twice its output, so without this
// a small file could make the library ask for twice the cap; past it the image fails as
// a library error.
constexpr int JpegLibraryMemoryCaps = 1;

// Widest fax image accepted, in pixels (a fax line is 1,728; scans at 1,200 dpi of a
// wide sheet stay far below).
constexpr int MaxFaxColumns = 1 << 20;

// Decoded bytes one parser produces over its life: this many times the per-stream cap,
// plus this many bytes per byte of the file. Without it a small file whose pages name the
// same compressed bomb thousands of times costs thousands of full decodes. Real files
// decode a few times their size in a whole pass (images included); past the budget a
// stream keeps its raw bytes and is flagged incompletely decoded.
constexpr int DecodeBudgetStreams = 16;
constexpr int DecodeBudgetPerFileByte = 256;

// Decoded object streams kept for later lookups, in bytes, as a multiple of the
// per-stream cap; beyond it an object stream is decoded for the lookup and dropped.
constexpr int MaxCachedObjectStreamCaps = 2;

// Page-tree recursion and the /Parent chain of an inherited attribute.
constexpr int MaxPageTreeDepth = 256;
constexpr int MaxParentChain = 256;

// Page-tree ancestors kept parsed for inherited attributes, counted in objects (a node
// and everything inside it); beyond this, ancestors are parsed anew on every lookup.
constexpr int MaxCachedAncestorObjects = 200000;

// Nested /Contents arrays reached through references.
constexpr int MaxContentsDepth = 32;

}
