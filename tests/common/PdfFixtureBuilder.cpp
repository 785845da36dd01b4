/*
 * Builds PDF files in memory piece by piece, so that tests get exact control over offsets,
 * cross-reference tables and stream encodings. Objects are appended to one buffer while their
 * entries collect in m_pending; a call that writes a cross-reference section then lists those
 * entries, ends the revision and clears them. Further objects followed by another such call make
 * an incremental update, linked to the previous section by /Prev. The encoders at the end are the
 * counterparts of the PDF stream filters and predictors, and do not touch the builder's state.
 */
#include "PdfFixtureBuilder.h"

#include <QHash>
#include <QRegularExpression>

#include <zlib.h>

#include <algorithm>

namespace {

// Fills the bytes from the last to the first, so 300 in 2 bytes becomes 01 2C. Higher bytes that
// do not fit are dropped, and a width of 0 gives no bytes at all, which is how a cross-reference
// stream leaves out a field.
QByteArray bigEndian(qint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// Runs of consecutive object numbers: [first, count] pairs.
QVector<QPair<int, int>> runsOf(const QList<int>& numbers)
{
    // The numbers have to come in ascending order, as the keys of a QMap do: 0, 1, 2, 7, 8 gives
    // [0, 3] and [7, 2].
    QVector<QPair<int, int>> runs;
    for (int n : numbers) {
        if (!runs.isEmpty() && runs.last().first + runs.last().second == n)
            ++runs.last().second;
        else
            runs.append({ n, 1 });
    }
    return runs;
}

}

PdfFixtureBuilder::PdfFixtureBuilder(const QByteArray& header)
    : m_data(header)
{
}

void PdfFixtureBuilder::raw(const QByteArray& bytes)
{
    // Goes into the file without any entry, but moves the offsets of everything that follows.
    m_data.append(bytes);
}

qint64 PdfFixtureBuilder::object(int number, const QByteArray& body, int generation)
{
    // Taken before appending, so the offset points at the first digit of the object number, where
    // a cross-reference entry has to point.
    const qint64 at = m_data.size();
    m_data.append(QByteArray::number(number) + ' ' + QByteArray::number(generation) + " obj\n" + body + "\nendobj\n");
    // Entry type 1 is an object in use: its offset, then its generation. Writing the same number
    // twice in a revision leaves both bodies in the file, but only the later one is listed.
    m_pending.insert(number, { 1, at, generation });
    m_offsets.insert(number, at);
    m_highest = qMax(m_highest, number);
    return at;
}

qint64 PdfFixtureBuilder::stream(int number, const QByteArray& dict, const QByteArray& data, int generation)
{
    QByteArray entries = dict;
    // A font file's /Length1 is no /Length.
    static const QRegularExpression length(QStringLiteral("/Length(?![A-Za-z0-9])"));
    // A /Length given by the caller is kept as it is, so a test can write a wrong one or a
    // reference. Otherwise the size of the data is added, not counting the line break before
    // endstream.
    if (!length.match(QString::fromLatin1(dict)).hasMatch())
        entries += " /Length " + QByteArray::number(data.size());
    return object(number, "<< " + entries + " >>\nstream\n" + data + "\nendstream", generation);
}

void PdfFixtureBuilder::freeObject(int number, int nextGeneration)
{
    // Type 0 is a free entry. The next free object is always given as 0, so freed objects are not
    // chained to each other.
    m_pending.insert(number, { 0, 0, nextGeneration });
    m_highest = qMax(m_highest, number);
}

qint64 PdfFixtureBuilder::objectStream(int number, const QList<QPair<int, QByteArray>>& objects, bool compress)
{
    QByteArray header;
    QByteArray body;
    for (const auto& object : objects) {
        // The offset is the body's size before this object is added, so it counts from /First. For
        // object 4 with "<<>>" and object 5 with "12" the header is "4 0 5 5 ", and /First is 8.
        header += QByteArray::number(object.first) + ' ' + QByteArray::number(body.size()) + ' ';
        body += object.second + '\n';
    }
    const QByteArray content = header + body;
    const QByteArray dict = "/Type /ObjStm /N " + QByteArray::number(objects.size()) + " /First "
        + QByteArray::number(header.size()) + (compress ? " /Filter /FlateDecode" : "");
    const qint64 at = stream(number, dict, compress ? deflate(content) : content);
    for (int i = 0; i < objects.size(); ++i) {
        // Type 2 is an object inside an object stream: the stream's number, then the position in
        // it. A classic table leaves such entries out, so the revision has to end with xrefStream
        // or hybridXRef to make them reachable.
        m_pending.insert(objects[i].first, { 2, number, i });
        m_highest = qMax(m_highest, objects[i].first);
    }
    return at;
}

void PdfFixtureBuilder::compressedEntry(int number, int streamNumber, int index)
{
    // Records the entry without writing anything, so a table can name a stream or an index of the
    // test's choice.
    m_pending.insert(number, { 2, streamNumber, index });
    m_highest = qMax(m_highest, number);
}

int PdfFixtureBuilder::sizeValue() const
{
    // The highest number is kept across revisions, so an update that touches only object 3 still
    // reports the size of the whole file.
    return m_highest + 1;
}

QByteArray PdfFixtureBuilder::trailerText(const QByteArray& entries, qint64 self) const
{
    QByteArray text = entries;
    // The section's own offset is known only while it is being written, so callers put {SELF}
    // where it should appear, for example to make /Prev point back at the same section.
    text.replace("{SELF}", QByteArray::number(self));
    QByteArray result = "/Size " + QByteArray::number(sizeValue());
    // m_lastXRef is negative until a section has been written, so the first revision gets no
    // /Prev. One given by the caller takes precedence.
    if (m_lastXRef >= 0 && !text.contains("/Prev"))
        result += " /Prev " + QByteArray::number(m_lastXRef);
    return result + ' ' + text;
}

void PdfFixtureBuilder::finishRevision(qint64 xrefOffset)
{
    m_data.append("startxref\n" + QByteArray::number(xrefOffset) + "\n%%EOF\n");
    m_lastXRef = xrefOffset;
    // The next section must list only what changes from here on, so the entries are dropped once
    // they have been written.
    m_pending.clear();
}

qint64 PdfFixtureBuilder::classicXRef(const QByteArray& trailerEntries)
{
    const qint64 at = m_data.size();
    QMap<int, Entry> entries;
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->type != 2)
            entries.insert(it.key(), *it);
    }
    // The first table needs object 0, the head of the free list, with generation 65535. Later ones
    // only list changes.
    if (m_lastXRef < 0)
        entries.insert(0, { 0, 0, 65535 });
    QByteArray table = "xref\n";
    for (const auto& run : runsOf(entries.keys())) {
        table += QByteArray::number(run.first) + ' ' + QByteArray::number(run.second) + '\n';
        for (int n = run.first; n < run.first + run.second; ++n) {
            const Entry& e = entries[n];
            const qint64 offset = e.type == 1 ? e.field2 : 0;
            // Each entry has to be exactly 20 bytes, as readers compute its position: 10 digits, a
            // blank, 5 digits, a blank, the letter and two bytes of line end.
            table += QByteArray::number(offset).rightJustified(10, '0') + ' '
                + QByteArray::number(e.field3).rightJustified(5, '0') + (e.type == 1 ? " n\r\n" : " f\r\n");
        }
    }
    m_data.append(table + "trailer\n<< " + trailerText(trailerEntries, at) + " >>\n");
    finishRevision(at);
    return at;
}

QByteArray PdfFixtureBuilder::xrefStreamData(const QMap<int, Entry>& entries, const QVector<int>& widths, int first, int end) const
{
    QByteArray rows;
    for (int n = first; n < end; ++n) {
        // A number without an entry becomes a free row, since rows carry no object number and
        // leaving one out would shift all that follow.
        const Entry e = entries.value(n, Entry { 0, 0, 0 });
        const qint64 fields[3] = { e.type, e.type == 0 ? 0 : e.field2, e.field3 };
        for (int i = 0; i < 3; ++i)
            rows += bigEndian(fields[i], widths[i]);
    }
    return rows;
}

qint64 PdfFixtureBuilder::xrefStream(int number, const QByteArray& trailerEntries, const QVector<int>& widths, bool withIndex, int predictor)
{
    // The stream lists itself at this offset, so nothing may be appended until the object is
    // written below.
    const qint64 at = m_data.size();
    m_highest = qMax(m_highest, number);
    QMap<int, Entry> entries = m_pending;
    entries.insert(number, { 1, at, 0 });
    if (m_lastXRef < 0 && widths[0] > 0)   // without a type field every entry is in use
        entries.insert(0, { 0, 0, 65535 });

    QByteArray rows;
    QByteArray index;
    if (withIndex) {
        for (const auto& run : runsOf(entries.keys())) {
            index += QByteArray::number(run.first) + ' ' + QByteArray::number(run.second) + ' ';
            rows += xrefStreamData(entries, widths, run.first, run.first + run.second);
        }
    } else {
        // Without /Index the rows run from 0 to /Size. In an update, objects of earlier revisions
        // are not among the entries and would come out as free, so an update normally wants
        // withIndex.
        rows = xrefStreamData(entries, widths, 0, sizeValue());
    }
    const int rowLength = widths[0] + widths[1] + widths[2];
    QByteArray dict = "/Type /XRef /W [" + QByteArray::number(widths[0]) + ' ' + QByteArray::number(widths[1]) + ' '
        + QByteArray::number(widths[2]) + "] " + trailerText(trailerEntries, at);
    if (withIndex)
        dict += " /Index [" + index.trimmed() + ']';
    // Prediction comes before compression, because a reader inflates first and then undoes the
    // predictor. One row of the table is one predictor row; other predictor values leave the rows
    // as they are.
    if (predictor == 12) {
        rows = pngPredict(rows, rowLength, 2);
        dict += " /DecodeParms << /Predictor 12 /Columns " + QByteArray::number(rowLength) + " >>";
    } else if (predictor == 2) {
        rows = tiffPredict(rows, rowLength, 1, 8);
        dict += " /DecodeParms << /Predictor 2 /Columns " + QByteArray::number(rowLength) + " >>";
    }
    dict += " /Filter /FlateDecode";
    const QByteArray compressed = deflate(rows);
    m_data.append(QByteArray::number(number) + " 0 obj\n<< " + dict + " /Length " + QByteArray::number(compressed.size())
        + " >>\nstream\n" + compressed + "\nendstream\nendobj\n");
    m_offsets.insert(number, at);
    finishRevision(at);
    return at;
}

qint64 PdfFixtureBuilder::hybridXRef(int streamNumber, const QByteArray& trailerEntries)
{
    // The stream lists only the objects that a classic table cannot.
    const qint64 streamAt = m_data.size();
    m_highest = qMax(m_highest, streamNumber);
    QMap<int, Entry> compressed;
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->type == 2)
            compressed.insert(it.key(), *it);
    }
    QByteArray rows;
    QByteArray index;
    for (const auto& run : runsOf(compressed.keys())) {
        index += QByteArray::number(run.first) + ' ' + QByteArray::number(run.second) + ' ';
        rows += xrefStreamData(compressed, { 1, 4, 2 }, run.first, run.first + run.second);
    }
    const QByteArray data = deflate(rows);
    m_data.append(QByteArray::number(streamNumber) + " 0 obj\n<< /Type /XRef /Size " + QByteArray::number(sizeValue())
        + " /W [1 4 2] /Index [" + index.trimmed() + "] /Filter /FlateDecode /Length " + QByteArray::number(data.size())
        + " >>\nstream\n" + data + "\nendstream\nendobj\n");
    // Added only after the stream's rows were made, so the stream does not list itself; the
    // classic table written next does. That call skips the type 2 entries, points to the stream by
    // /XRefStm and ends the revision for both.
    m_pending.insert(streamNumber, { 1, streamAt, 0 });
    m_offsets.insert(streamNumber, streamAt);
    return classicXRef(trailerEntries + " /XRefStm " + QByteArray::number(streamAt));
}

QByteArray PdfFixtureBuilder::deflate(const QByteArray& bytes)
{
    // compressBound() gives the largest size the result can have; compress2() replaces it with the
    // actual size, to which the buffer is then cut.
    uLongf length = compressBound(uLong(bytes.size()));
    QByteArray out(int(length), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.constData()),
        uLong(bytes.size()), 9);
    out.truncate(int(length));
    return out;
}

QByteArray PdfFixtureBuilder::pngPredict(const QByteArray& bytes, int columns, int tag)
{
    QByteArray out;
    QByteArray previous(columns, '\0');
    for (int start = 0; start + columns <= bytes.size(); start += columns) {
        const QByteArray row = bytes.mid(start, columns);
        // Each row begins with its tag byte, but only tag 2 (Up) changes the data: rows 10 20 and
        // 13 20 become 2 10 20 and 2 3 0. Any other tag is written in front of unchanged bytes. An
        // incomplete last row is dropped.
        out += char(tag);
        for (int i = 0; i < columns; ++i)
            out += tag == 2 ? char(uchar(row[i]) - uchar(previous[i])) : row[i];
        previous = row;
    }
    return out;
}

QByteArray PdfFixtureBuilder::tiffPredict(const QByteArray& bytes, int columns, int colors, int bits)
{
    // Rows are padded to whole bytes: 3 samples of 4 bits take 2 bytes.
    const int rowBytes = (columns * colors * bits + 7) / 8;
    const int mask = bits == 16 ? 0xFFFF : (1 << bits) - 1;
    auto sampleAt = [&](const QByteArray& row, int i) {
        if (bits == 16)
            return (uchar(row[2 * i]) << 8) | uchar(row[2 * i + 1]);
        const int bit = i * bits;
        // Samples are packed from the high bit down. With 4 bits, sample 0 is shifted by 4 and
        // sample 1 by 0.
        return (uchar(row[bit / 8]) >> (8 - bits - bit % 8)) & mask;
    };
    auto setSample = [&](QByteArray& row, int i, int value) {
        if (bits == 16) {
            row[2 * i] = char(value >> 8);
            row[2 * i + 1] = char(value);
            return;
        }
        const int bit = i * bits;
        const int shift = 8 - bits - bit % 8;
        row[bit / 8] = char((uchar(row[bit / 8]) & ~(mask << shift)) | ((value & mask) << shift));
    };
    QByteArray out;
    for (int start = 0; start + rowBytes <= bytes.size(); start += rowBytes) {
        const QByteArray row = bytes.mid(start, rowBytes);
        QByteArray predicted = row;
        // Differences are taken from the untouched row, so overwriting predicted does not disturb
        // later ones. The first pixel stays as it is. Negative results wrap within the sample: 2 -
        // 5 in 4 bits is stored as 13.
        for (int i = colors; i < columns * colors; ++i)
            setSample(predicted, i, sampleAt(row, i) - sampleAt(row, i - colors));
        out += predicted;
    }
    return out;
}

QByteArray PdfFixtureBuilder::lzw(const QByteArray& bytes, bool earlyChange)
{
    const int early = earlyChange ? 1 : 0;
    QByteArray out;
    quint32 bits = 0;
    int count = 0;
    // The decoder's table is one entry behind this one: it adds an entry for each code
    // after the first, once it has read it. Its size decides the width of the next code.
    int decoderNext = 258;
    bool first = true;
    auto put = [&](int code) {
        int width = 9;
        // With early change the width grows one code sooner: to 10 bits when decoderNext reaches
        // 511 instead of 512. It stops at 12 bits, the widest code there is.
        while (width < 12 && decoderNext + early >= (1 << width))
            ++width;
        bits = bits << width | quint32(code);
        count += width;
        for (; count >= 8; count -= 8)
            out.append(char(bits >> (count - 8)));
        // Fewer than 8 bits are left over, so the next code of at most 12 bits always fits into
        // the 32.
        bits &= (1u << count) - 1;
    };
    auto putData = [&](int code) {
        put(code);
        if (!first)
            ++decoderNext;
        first = false;
    };
    QHash<int, int> table;   // (prefix code << 8 | byte) to code
    int next = 258;
    // 256 clears the table and 257 ends the data, so new entries start at 258. "AAAA" gives 256,
    // 65, 258, 65, 257.
    put(256);
    int w = -1;
    for (const char ch : bytes) {
        const int c = uchar(ch);
        if (w < 0) {
            w = c;
            continue;
        }
        const auto found = table.constFind(w << 8 | c);
        if (found != table.constEnd()) {
            w = *found;
            continue;
        }
        putData(w);
        table.insert(w << 8 | c, next++);
        w = c;
        if (next == 4096) {
            // The clear code is written before decoderNext is reset, since the decoder still reads
            // it at the old width. The byte in w is carried over and starts the first string of
            // the new table.
            put(256);
            table.clear();
            next = decoderNext = 258;
            first = true;
        }
    }
    if (w >= 0)
        putData(w);
    put(257);
    if (count > 0)
        out.append(char(bits << (8 - count)));
    return out;
}

QByteArray PdfFixtureBuilder::runLength(const QByteArray& bytes)
{
    QByteArray out;
    QByteArray literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        out += char(literal.size() - 1) + literal;
        literal.clear();
    };
    for (int i = 0; i < bytes.size();) {
        int run = 1;
        while (i + run < bytes.size() && run < 128 && bytes[i + run] == bytes[i])
            ++run;
        // A run of 3 to 128 equal bytes is written as 257 minus its length and the byte, so 3
        // becomes 254. Shorter runs join the literal, as they would save nothing: "aaab" gives 254
        // 'a' 0 'b' 128.
        if (run >= 3) {
            flushLiteral();
            out += char(257 - run);
            out += bytes[i];
        } else {
            literal += bytes.mid(i, run);
            // A literal holds at most 128 bytes, its length byte being the size less one. At most
            // one byte remains after this cut, since no more than two are added at a time.
            if (literal.size() >= 128) {
                out += char(127) + literal.left(128);
                literal.remove(0, 128);
            }
        }
        i += run;
    }
    flushLiteral();
    // 128 stands for no length of either kind; it marks the end of the data.
    out += char(128);
    return out;
}

QByteArray PdfFixtureBuilder::ascii85(const QByteArray& bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes.size(); i += 4) {
        const int n = std::min(4, int(bytes.size()) - i);
        quint32 value = 0;
        // A short last group is filled up with zero bytes, and only n + 1 of its five digits are
        // written, which tells the decoder how many bytes are real.
        for (int k = 0; k < 4; ++k)
            value = value << 8 | (k < n ? uchar(bytes[i + k]) : 0u);
        // Only a full group of zeros may be shortened to z; a single zero byte at the end is
        // written as "!!".
        if (n == 4 && value == 0) {
            out += 'z';
            continue;
        }
        char digits[5];
        for (int k = 4; k >= 0; --k, value /= 85)
            digits[k] = char('!' + value % 85);
        out.append(digits, n + 1);
    }
    return out + "~>";
}
