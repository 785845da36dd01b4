#pragma once
// One action of a link, form field or bookmark, with the event that fires it. A plain value:
// the lists that hold it copy it member by member, and tree items keep it in a QVariant.

#include "CheckedVector.h"

#include <QMetaType>
#include <QString>

class pdf_action_t
{
public:
    // Set by the writer just before it writes a list; meaningless elsewhere.
    int objectNumber = 0;
    // Set by the writer: the next action of the same trigger, -1 for the last one.
    int nextObjectNumber = -1;
    // Key of the action within its list; the keys of one list are distinct.
    int index = -1;
    // Hide actions: true hides the named fields, false shows them.
    bool hide = false;
    // SubmitForm export format: 0 FDF, 4 HTML, 32 XFDF, 256 PDF.
    int submitFlags = 0;
    // "GoTo", "JavaScript", "Launch", "URI", "Hide", "SubmitForm" or "ResetForm".
    QString type;
    // "A", "E", "X", "D", "Fo" or "Bl".
    QString trigger;
    // Hide and ResetForm: the fields concerned (empty: all fields).
    CheckedVector<QString> fieldNames;
    QString script;
    QString address;
    // Launch: the file to open; SubmitForm: the URL to submit to.
    QString file;
    // GoTo: target page counted from 1, -1 for none; left and top in page units (top
    // downward); zoom in percent, 0 keeps the viewer's zoom.
    int page = -1;
    int left = 0;
    int top = 0;
    int zoom = 0;

    // Makes the type known under its name "pdf_action_t" (for queued signals and
    // QMetaType::type); QVariant::fromValue works without it. Safe to call repeatedly.
    static int registerMetaType();
};

bool operator==(const pdf_action_t& a, const pdf_action_t& b);
bool operator!=(const pdf_action_t& a, const pdf_action_t& b);

// Actions of a field, a link or a bookmark, in the order they were read or added.
using pdf_action_list = CheckedVector<pdf_action_t>;

Q_DECLARE_METATYPE(pdf_action_t)
