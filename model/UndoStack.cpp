/*
 * Keeps the newest record at the vector's end, where pop takes it.
 */
#include "UndoStack.h"

void UndoStack::push(const UndoRecord& record)
{
    m_records.append(record);
}

UndoRecord UndoStack::pop()
{
    Q_ASSERT(!m_records.isEmpty());
    // Without asserts, an empty stack yields a record with index -1.
    if (m_records.isEmpty())
        return UndoRecord();
    return m_records.takeLast();
}
