#include "PdfDataSource.h"

#include <algorithm>
#include <climits>
#include <cstring>

PdfDataSource::PdfDataSource()
{
    refreshView();
}

PdfDataSource::PdfDataSource(const QByteArray& bytes)
    : m_data(bytes)
{
    refreshView();
}

PdfDataSource::~PdfDataSource()
{
    closeFile();
}

void PdfDataSource::closeFile()
{
    if (m_map) {
        m_file.unmap(m_map);
        m_map = nullptr;
    }
    if (m_file.isOpen())
        m_file.close();
}

void PdfDataSource::refreshView()
{
    if (m_isFile) {
        m_view = m_map ? reinterpret_cast<const char*>(m_map) : m_data.constData();
        m_length = m_map ? m_file.size() : m_data.size();
    } else {
        m_view = m_data.constData();
        m_length = m_data.size();
    }
}

bool PdfDataSource::OpenFile(const QString& name)
{
    closeFile();
    m_isFile = false;
    m_data.clear();
    m_fileName = name;
    m_pos = 0;
    if (!Open(QIODevice::ReadOnly)) {
        refreshView();
        return false;
    }
    return true;
}

bool PdfDataSource::Open(QIODevice::OpenMode mode)
{
    closeFile();
    m_file.setFileName(m_fileName);
    if (!m_file.open(mode))
        return false;
    m_isFile = true;
    m_data.clear();
    if (m_file.size() > 0)
        m_map = m_file.map(0, m_file.size());
    if (!m_map)
        m_data = m_file.readAll();   // pipes and file systems that cannot map
    refreshView();
    m_pos = 0;
    return true;
}

int PdfDataSource::Read(char* buffer, int n)
{
    if (n <= 0 || m_pos >= m_length) {
        m_lastReadCount = 0;
        return 0;
    }
    const int count = int(std::min<qint64>(n, m_length - m_pos));
    std::memcpy(buffer, m_view + m_pos, size_t(count));
    m_pos += count;
    m_lastReadCount = count;
    return count;
}

int PdfDataSource::ReadByte()
{
    if (m_pos >= m_length) {
        m_lastReadCount = 0;
        return -1;
    }
    m_lastReadCount = 1;
    return static_cast<unsigned char>(m_view[m_pos++]);
}

int PdfDataSource::Write(const char* buffer, int n)
{
    if (m_isFile || n < 0) {   // file sources are read-only
        m_lastReadCount = -1;
        return -1;
    }
    const qint64 end = m_pos + n;
    if (end > m_data.size()) {
        if (end > qint64(INT_MAX)) {
            m_lastReadCount = -1;
            return -1;
        }
        m_data.resize(int(end));
    }
    std::memcpy(m_data.data() + m_pos, buffer, size_t(n));
    m_pos = end;
    refreshView();
    m_lastReadCount = n;
    return n;
}

int PdfDataSource::WriteByte(char byte)
{
    return Write(&byte, 1);
}

int PdfDataSource::Size() const
{
    return int(std::min<qint64>(m_length, INT_MAX));
}

qint64 PdfDataSource::Length() const
{
    return m_length;
}

qint64 PdfDataSource::Seek(qint64 position)
{
    m_pos = std::clamp<qint64>(position, 0, m_length);
    return m_pos;
}

void PdfDataSource::Close()
{
    if (m_isFile) {
        closeFile();
        m_isFile = false;
        m_data.clear();
        refreshView();
    }
    m_pos = 0;
}

QByteArray PdfDataSource::Data() const
{
    if (m_isFile && m_map)
        return QByteArray(m_view, int(std::min<qint64>(m_length, INT_MAX)));
    return m_data;
}

void PdfDataSource::SetData(const QByteArray& bytes)
{
    closeFile();
    m_isFile = false;
    m_data = bytes;
    m_pos = 0;
    refreshView();
}

void PdfDataSource::Append(const char* buffer, int n)
{
    if (m_isFile || n <= 0)
        return;
    m_data.append(buffer, n);
    refreshView();
}

void PdfDataSource::Reserve(qint64 n)
{
    if (!m_isFile && n > 0 && n < INT_MAX)
        m_data.reserve(int(n));
}
