#pragma once
// The PDF object model: a small closed family with a kind tag in the base class.
// Code that handles an object asks PdfObjectCast for the class it expects, which checks
// the tag (each class names its kind as ClassKind); there is no RTTI and no visitor. An object knows nothing of the file:
// resolving references is PdfParser's business.
//
// Ownership: arrays own their items, dictionaries their values, streams their
// dictionary and data. PdfParser hands out a fresh copy, marked temporary, for every
// reference it resolves; the receiver deletes it exactly when IsTemporary() is set
// (PdfObjectHolder does that).

class PdfObject
{
public:
    enum Kind {
        KindNull = 1,
        KindBoolean = 2,
        KindNumber = 3,
        KindString = 4,
        KindName = 5,
        KindArray = 6,
        KindDictionary = 7,
        KindStream = 8,
        KindReference = 9,
        // Literals carry minus the token kind they came from.
        KindLiteralArrayEnd = -7,
        KindLiteralDictEnd = -9,
        KindLiteralKeyword = -13,
    };

    explicit PdfObject(int kind) : m_kind(kind) {}
    virtual ~PdfObject() = default;
    PdfObject(const PdfObject&) = delete;
    PdfObject& operator=(const PdfObject&) = delete;

    int Kind() const { return m_kind; }
    int ObjectNumber() const { return m_objectNumber; }
    int Generation() const { return m_generation; }
    void SetObjectNumber(int number, int generation)
    {
        m_objectNumber = number;
        m_generation = generation;
    }
    bool IsTemporary() const { return m_temporary; }
    void SetTemporary(bool temporary) { m_temporary = temporary; }

private:
    int m_kind;
    int m_objectNumber = -1;
    int m_generation = -1;
    bool m_temporary = false;
};

// The object as class T when its kind tag is T's; null for another kind or no object.
template <class T>
T* PdfObjectCast(PdfObject* object)
{
    return object && object->Kind() == T::ClassKind ? static_cast<T*>(object) : nullptr;
}

template <class T>
const T* PdfObjectCast(const PdfObject* object)
{
    return object && object->Kind() == T::ClassKind ? static_cast<const T*>(object) : nullptr;
}
