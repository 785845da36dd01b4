#pragma once
// Every bound of the importer in one place. Each is far above what real files need;
// reaching one costs the token, operand, page or object that hit it, never the process.

#include <QtGlobal>

namespace ImportLimits {

// The token buffer of one page's interpretation. Names, numbers and keywords longer than
// it are read to their end and cut; a string is kept whole up to this many bytes, and a
// longer one is read to its closing delimiter and not used as an operand.
constexpr int kTokenBufferSize = 65536;

// The name operand keeps this many bytes of the last name.
constexpr int kMaxNameOperand = 255;

// Number operands kept before one operator; the ones after the last are dropped.
constexpr int kNumberOperands = 64;

// Number operands cleared after each operator (missing operands then read as 0).
constexpr int kClearedNumberOperands = 32;

// Numbers kept of an array operand (d's dash array); the ones after them are dropped.
constexpr int kMaxArrayOperandNumbers = 64;

// The graphics-state stack: q beyond it is ignored, so the operators after it act on the
// last state.
constexpr int kGraphicsStates = 64;

// Arrays and dictionaries skipped as operands nest at most this deep; deeper, the page's
// content ends there.
constexpr int kMaxOperandNesting = 1024;

// Entries read from an inline image's dictionary (BI ... ID); past them the page ends.
constexpr int kMaxInlineImageEntries = 4096;

// A page's joined content streams; the streams past it are not read.
constexpr qint64 kMaxContentBytes = qint64(512) << 20;

// The stop request is polled this often (in tokens) while a page is interpreted, so a
// stopped loader leaves even a huge page at once.
constexpr int kStopPollTokens = 4096;

// Page sizes: a media box without a usable upper-right corner gives the default, a huge
// one is clamped (a page widget of that size could not be made).
constexpr int kDefaultPageWidth = 600;
constexpr int kDefaultPageHeight = 800;
constexpr double kMinPageExtent = 1.0;
constexpr double kMaxPageExtent = 200000.0;

// Page objects handed to the document, per page and for the whole file; past either the
// page's content ends, reported. A dense reference manual has about 100 per page and a
// quarter of a million in all.
constexpr int kMaxObjectsPerPage = 500000;
constexpr qint64 kMaxObjectsPerDocument = 5000000;

// Resource dictionaries kept resolved by reference number for the whole import; past it,
// resources are resolved anew for each page.
constexpr int kMaxCachedResources = 20000;

// --- fonts and text

// Entries one CMap or width array keeps; the rest are ignored. A CJK font's CMaps have
// tens of thousands.
constexpr int kMaxCodeMapEntries = 1 << 20;

// Codes of bfrange entries with destinations of several units that are mapped one by
// one (each sequence is its own character); past it such ranges count up in their last
// unit alone.
constexpr qint64 kMaxCMapExpandedCodes = 1 << 20;

// A direct font dictionary is cached under its written form: at most this long and this
// deep (a larger one is loaded for each selection, never cached).
constexpr int kMaxFontKeyBytes = 1 << 16;
constexpr int kMaxFontKeyDepth = 16;

// Font records kept for one import; past it, fonts not yet loaded are not selectable.
// A merged document may have tens of thousands of font dictionaries.
constexpr int kMaxCachedFonts = 100000;

// A substitute font or CMap file read from the data directory.
constexpr qint64 kMaxFontFileBytes = qint64(64) << 20;

// Glyph widths and font boxes (1/1000 em) from a file are clamped to this, so sums of
// many stay finite.
constexpr double kMaxGlyphWidth = 1e6;

// Glyph positions on the page are clamped to this many units either way before anything
// converts them to integers.
constexpr double kMaxTextCoordinate = 1e7;

// Glyphs of one text run; a run that reaches it is handed over and a new one opened.
constexpr int kMaxGlyphsPerRun = 100000;

// The largest font size a run is drawn at; its matrix keeps the rest of the scale.
constexpr int kMaxRunFontSize = 100000;

// --- the document's structure: destinations, actions, outlines, annotations and fields

// Objects that annotations, fields, actions and destinations name, kept resolved by
// reference number once they are named a second time; past it they are resolved anew.
constexpr int kMaxCachedStructureObjects = 20000;
// Reference numbers remembered as named once (a second naming keeps the object).
constexpr int kMaxSeenStructureObjects = 1000000;

// Name-tree nodes visited and named destinations read; the tree is read to any depth,
// each node once. A reference manual has some 20,000 names in a few thousand nodes.
constexpr int kMaxNameTreeNodes = 200000;
constexpr int kMaxNamedDestinations = 1000000;

// Outline items read, and how deep /First may nest (siblings are walked in a loop, each
// level of children costs a stack frame).
constexpr int kMaxOutlineItems = 200000;
constexpr int kMaxOutlineDepth = 256;

// Actions of one list (a field, link or bookmark, /Next chains included) and of the
// whole file; field names of one Hide, SubmitForm or ResetForm action.
constexpr int kMaxActionsPerList = 256;
constexpr qint64 kMaxActionsPerDocument = 1000000;
constexpr int kMaxFieldNames = 4096;

// /Parent links followed from a widget up its field's chain.
constexpr int kMaxFieldParents = 64;

// Choice options of one field and of the whole file: one annotation with many options
// shared by thousands of pages must not multiply them without end.
constexpr int kMaxChoiceOptions = 4096;
constexpr qint64 kMaxChoiceOptionsPerDocument = 1000000;
// Colour spaces: components of one colour (DeviceN's names; PDF itself allows 32), how
// deep an Indexed base or alternate space may nest, and how many spaces reached through
// references are kept read for the whole import.
constexpr int kMaxColorComponents = 32;
constexpr int kMaxColorSpaceNesting = 8;
constexpr int kMaxKeptColorSpaces = 4096;
// Functions (a Separation or DeviceN space's tint transform): how deep stitching and
// arrays of functions nest, how many functions one may hold in all, the pieces of one
// stitching function, the numbers of one of its arrays, the samples of the sampled ones
// one function holds (as floats: 4 MiB) and how many inputs it interpolates between (2^8 grid corners), and a
// PostScript calculator's program: its text, its compiled instructions and how deep its
// blocks nest. Real tint transforms are a few dozen samples or operators.
constexpr int kMaxFunctionNesting = 8;
constexpr int kMaxFunctionNodes = 1024;
constexpr int kMaxStitchedFunctions = 256;
constexpr int kMaxFunctionArrayNumbers = 1024;
constexpr qint64 kMaxFunctionSamples = 1 << 20;
constexpr int kMaxSampledFunctionInputs = 8;
constexpr int kMaxPostScriptBytes = 1 << 16;
constexpr int kMaxPostScriptInstructions = 1 << 16;
constexpr int kMaxPostScriptNesting = 64;

// Paths: page coordinates are kept inside this range (a point from a file may lie
// anywhere, painting and the document's int rectangles cannot); a pen is at most this
// wide; a path takes at most this many elements, the rest of it is left out.
constexpr double kMaxPageCoordinate = 1.0e7;
constexpr double kMaxPenWidth = 1.0e5;
constexpr int kMaxPathElements = 1000000;
// The shortest dash a pen gets, in pen widths: PDF draws a dash of length 0 as a dot
// with its caps, Qt not at all.
constexpr double kMinDashLength = 1.0 / 1024;

// Image XObjects: widths and heights beyond this are refused before any sample is read
// (the decoded-size cap, PdfLimits::MaxDecodedBytes(), bounds the picture as a whole). A picture
// turned by an angle that is no multiple of 90 degrees is drawn anew: with at least this
// many pixels per page unit (twice the resolution at zoom 1) and at most this many in all
// (64 MiB of ARGB). The pictures drawn anew for one file take at most as many bytes of
// ARGB in all as the decoded-size cap; past that a turned picture gets no more pixels
// than this many times its own, so a small picture drawn turned thousands of times costs
// about what as many unturned draws cost.
constexpr int kMaxImageExtent = 65536;
constexpr double kMinTurnedImageDensity = 2.0;
constexpr int kMaxTurnedImagePixels = 16 * 1024 * 1024;
constexpr int kSpentTurnedImageGrowth = 4;

// --- print jobs

// The job file is read whole, up to this many bytes (a dense thousand-page job is about
// 40 MB); the bytes past it are not read.
constexpr qint64 kMaxPrintJobBytes = qint64(256) << 20;

// A job line is used up to this many bytes: a run of several thousand glyphs fits, and a
// longer line costs its rest, not a huge text object.
constexpr int kMaxPrintJobLineBytes = 65536;

// The pages a print job may produce, whatever page limit the caller asks for.
constexpr int kMaxPrintJobPages = 10000;

// A print job's page width and height, in page units: 200 inches at 96 dpi, the largest
// page PDF allows.
constexpr int kMaxPrintJobPageExtent = 19200;

} // namespace ImportLimits
