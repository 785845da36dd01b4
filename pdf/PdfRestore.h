#pragma once

// Sets a value for the scope and restores the one it had on every way out.
template <class T>
class PdfRestore
{
public:
    PdfRestore(T& place, T value) : m_place(place), m_saved(place) { m_place = value; }
    ~PdfRestore() { m_place = m_saved; }
    PdfRestore(const PdfRestore&) = delete;
    PdfRestore& operator=(const PdfRestore&) = delete;

private:
    T& m_place;
    T m_saved;
};
