#pragma once
// Small stateless helpers shared across the program. None reports an error: each returns a
// plain value, empty or null where nothing could be produced.

#include "FreeTypeFace.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

// The bitmap in the face's glyph slot as a non-premultiplied ARGB image in the colour:
// gray coverage becomes alpha; a set bit of a 1-bit bitmap is the colour at alpha 255, a
// clear bit fully transparent. Other pixel modes give a fully transparent image of the
// bitmap's size. An empty bitmap, or one whose image cannot be allocated, gives a null
// image. The face is only read.
QImage glyphToImage(FT_Face face, const QColor& color);

QString intToString(int n);
// 0 when the text is not a decimal int.
int stringToInt(const QString& text);
// True for files and directories alike.
bool fileExists(const QString& path);
void renameFile(const QString& oldPath, const QString& newPath);
void removeFile(const QString& path);
// The user's temporary directory, always ending in "/".
QString tempDirectory();
// Takes a string built one byte per character back to bytes and decodes them with the
// locale's codec (how the printer-mode arguments arrive).
QString localDecode(const QString& text);

// The pixel size of the image in the file, read from its header without decoding it;
// invalid when the file cannot be read, does not tell its size or is larger than
// ModelLimits::kMaxImageFilePixels. The format comes from the file's contents.
QSize imageFileSize(const QString& path);
// The image in the file, decoded only when imageFileSize would be valid; null otherwise.
QImage loadImageFile(const QString& path);
