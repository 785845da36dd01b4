#pragma once
// Every bound the writer keeps, in one place, each with its reason. Reaching one costs
// the object that hit it (a number or text cut, an image refused), never the file.

#include <QtGlobal>

namespace PdfWriterLimits {

// The largest byte array Qt allocates (its header takes the rest of the int range): an
// image whose samples need more is refused, not cut.
constexpr qint64 MaxImageBufferBytes = 0x7FFFFFFF - 64;

// Longest text one formatted write produces; longer output is cut there. Every writer
// object's own text is far shorter.
constexpr int FormatBufferSize = 10000;

// Size of the buffer a number form is written into; a number's text is cut to fit.
constexpr int NumberBufferSize = 256;

}
