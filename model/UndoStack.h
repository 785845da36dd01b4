#pragma once
// A page's history: last in, first out, no limit and no redo. Records are whole shape
// copies, cheap because the shape's data is implicitly shared until one side changes.

#include "UndoRecord.h"

#include <QVector>

class UndoStack
{
public:
    UndoStack() = default;

    void push(const UndoRecord& record);
    // Only when the stack is not empty: callers test isEmpty() first.
    UndoRecord pop();
    bool isEmpty() const { return m_records.isEmpty(); }
    int size() const { return m_records.size(); }
    // Oldest first.
    const QVector<UndoRecord>& records() const { return m_records; }
    void clear() { m_records.clear(); }

private:
    QVector<UndoRecord> m_records;
};
