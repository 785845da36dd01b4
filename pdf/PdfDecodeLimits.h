#pragma once
// The limits that keep stream decoding bounded on hostile input, in one place.
// One cap holds for the decoded size of every stream: Flate and LZW stop when their
// output reaches it, and the image decoders refuse, before the library decodes anything,
// an image whose header asks for more. It is not a user setting; tests lower it through
// the hook below so that a bomb can be shown to stop without allocating 256 MiB.

#include <QtGlobal>

constexpr qint64 kPdfDefaultMaxDecodedBytes = qint64(256) * 1024 * 1024;

// Components a JPEG 2000 image may declare; more is taken as damage.
constexpr int kPdfMaxJpxComponents = 64;

// Scans a JPEG may have. Each scan of a progressive image passes over the whole image
// again, and takes only a few bytes: without a bound a small file costs minutes. Real
// encoders write about a dozen.
constexpr int kPdfMaxJpegScans = 500;

// The decoded-size cap in force.
qint64 PdfMaxDecodedBytes();

// Test hook: sets the cap for the whole process; a value <= 0 restores the default.
void PdfSetMaxDecodedBytesForTesting(qint64 bytes);
