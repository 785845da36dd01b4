#pragma once

#include "PdfObject.h"

#include <utility>

// Holds an object that may have come from resolving a reference and deletes it exactly
// when its temporary flag is set, so no early return leaks or double-deletes.
class PdfObjectHolder
{
public:
    PdfObjectHolder() = default;
    explicit PdfObjectHolder(PdfObject* object) : m_object(object) {}
    ~PdfObjectHolder() { reset(); }
    PdfObjectHolder(PdfObjectHolder&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    PdfObjectHolder& operator=(PdfObjectHolder&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    PdfObjectHolder(const PdfObjectHolder&) = delete;
    PdfObjectHolder& operator=(const PdfObjectHolder&) = delete;

    PdfObject* get() const { return m_object; }
    PdfObject* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    int kind() const { return m_object ? m_object->Kind() : 0; }
    template <class T> T* as() const { return static_cast<T*>(m_object); }

    void reset(PdfObject* object = nullptr)
    {
        if (m_object && m_object != object && m_object->IsTemporary())
            delete m_object;
        m_object = object;
    }
    // Gives up the object without deleting it; the caller now follows the rule.
    PdfObject* release() { return std::exchange(m_object, nullptr); }

private:
    PdfObject* m_object = nullptr;
};
