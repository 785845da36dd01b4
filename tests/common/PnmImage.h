#pragma once
// Reads the binary PNM files (P5 grey, P6 RGB) that serve as reference images of the
// decoder tests: size, maximum value and the samples as stored (16-bit ones big-endian).

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

struct PnmImage
{
    int width = 0;
    int height = 0;
    int components = 0;
    int maxValue = 0;
    QByteArray samples;

    bool isValid() const { return width > 0 && height > 0 && components > 0; }

    // Sample i as a number, whatever its byte width.
    int sample(int i) const
    {
        const auto* s = reinterpret_cast<const unsigned char*>(samples.constData());
        return maxValue > 255 ? s[2 * i] << 8 | s[2 * i + 1] : s[i];
    }

    static PnmImage load(const QString& path)
    {
        PnmImage image;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return image;
        const QByteArray bytes = file.readAll();
        // Header: magic, width, height, maximum value, separated by whitespace and
        // "#" comment lines, then one whitespace byte before the samples.
        QList<QByteArray> fields;
        int pos = 0;
        while (fields.size() < 4 && pos < bytes.size()) {
            while (pos < bytes.size() && (isspace(uchar(bytes[pos])) || bytes[pos] == '#')) {
                if (bytes[pos] == '#') {
                    while (pos < bytes.size() && bytes[pos] != '\n')
                        ++pos;
                } else {
                    ++pos;
                }
            }
            const int start = pos;
            while (pos < bytes.size() && !isspace(uchar(bytes[pos])))
                ++pos;
            fields.append(bytes.mid(start, pos - start));
        }
        if (fields.size() < 4 || (fields[0] != "P5" && fields[0] != "P6"))
            return image;
        image.components = fields[0] == "P5" ? 1 : 3;
        image.width = fields[1].toInt();
        image.height = fields[2].toInt();
        image.maxValue = fields[3].toInt();
        image.samples = bytes.mid(pos + 1);
        return image;
    }
};
