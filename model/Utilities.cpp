/*
 * Converts FreeType glyph bitmaps to images, loads image files and wraps a few string, file and
 * path calls. Glyph bitmaps and image files are both measured against a pixel limit from
 * ModelLimits before any image memory is allocated or decoded.
 */
#include "Utilities.h"

#include "FreeTypeBitmapRows.h"
#include "ModelLimits.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStandardPaths>
#include <QTextCodec>


namespace {

// The alpha bits of rgb must be zero, as coverage is combined by OR: coverage 128 in pure red
// gives 0x80FF0000.
void convertGray(const FT_Bitmap& bitmap, QRgb rgb, QImage& image)
{
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = freeTypeRowStart(bitmap, y);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (unsigned x = 0; x < bitmap.width; ++x)
            out[x] = (QRgb(row[x]) << 24) | rgb;
    }
}

void convertMono(const FT_Bitmap& bitmap, QRgb rgb, QImage& image)
{
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        const unsigned char* row = freeTypeRowStart(bitmap, y);
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (unsigned x = 0; x < bitmap.width; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
            out[x] = (set ? 0xFF000000u : 0u) | rgb;
        }
    }
}

// The file's size when it is known and within the cap; the reader has then read the header
// and read() decodes from there.
QSize cappedSize(QImageReader& reader)
{
    // Has to precede size(), which already chooses the format handler.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    // The product is taken in 64 bits, since 50000 by 50000 would overflow an int. isEmpty() also
    // catches the invalid size of an unreadable file.
    if (size.isEmpty() || qint64(size.width()) * size.height() > ModelLimits::kMaxImageFilePixels)
        return QSize();
    return size;
}

} // namespace

QImage glyphToImage(FT_Face face, const QColor& color)
{
    if (!face || !face->glyph)
        return QImage();
    // A reference into the glyph slot, valid until the face loads its next glyph.
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer)
        return QImage();
    if (qint64(bitmap.width) * bitmap.rows > ModelLimits::kMaxGlyphBitmapPixels)
        return QImage();
    QImage image(int(bitmap.width), int(bitmap.rows), QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    const QRgb rgb = QRgb(color.red() << 16 | color.green() << 8 | color.blue());
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY:
        // A row with fewer bytes than pixels would be read past its end, so it gives a transparent
        // image instead.
        if (freeTypeRowBytes(bitmap) >= qptrdiff(bitmap.width)) {
            convertGray(bitmap, rgb, image);
            break;
        }
        image.fill(Qt::transparent);
        break;
    case FT_PIXEL_MODE_MONO:
        // Eight pixels share a byte, rounded up: a width of 10 needs 2 bytes.
        if (freeTypeRowBytes(bitmap) >= qptrdiff((bitmap.width + 7) / 8)) {
            convertMono(bitmap, rgb, image);
            break;
        }
        image.fill(Qt::transparent);
        break;
    default:
        image.fill(Qt::transparent);
        break;
    }
    return image;
}

QString intToString(int n)
{
    return QString::number(n);
}

int stringToInt(const QString& text)
{
    // Base 10 is fixed, so "010" is 10 and "0x10" gives 0.
    return text.toInt(nullptr, 10);
}

bool fileExists(const QString& path)
{
    return QFile::exists(path);
}

void renameFile(const QString& oldPath, const QString& newPath)
{
    // Qt does not overwrite: when newPath exists, nothing is renamed.
    QFile::rename(oldPath, newPath);
}

void removeFile(const QString& path)
{
    QFile::remove(path);
}

QString tempDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/');
}

QString localDecode(const QString& text)
{
    // Only characters up to 0xFF survive the way back to bytes.
    return QTextCodec::codecForLocale()->toUnicode(text.toLatin1());
}

QSize imageFileSize(const QString& path)
{
    if (path.isEmpty())
        return QSize();
    QImageReader reader(path);
    return cappedSize(reader);
}

QImage loadImageFile(const QString& path)
{
    if (path.isEmpty())
        return QImage();
    QImageReader reader(path);
    return cappedSize(reader).isValid() ? reader.read() : QImage();
}
