#include "pdf_action_t.h"

#include <QCoreApplication>

int pdf_action_t::registerMetaType()
{
    return qRegisterMetaType<pdf_action_t>("pdf_action_t");
}

bool operator==(const pdf_action_t& a, const pdf_action_t& b)
{
    return a.objectNumber == b.objectNumber && a.nextObjectNumber == b.nextObjectNumber
        && a.index == b.index && a.hide == b.hide && a.submitFlags == b.submitFlags
        && a.type == b.type && a.trigger == b.trigger && a.fieldNames == b.fieldNames
        && a.script == b.script && a.address == b.address && a.file == b.file
        && a.page == b.page && a.left == b.left && a.top == b.top && a.zoom == b.zoom;
}

bool operator!=(const pdf_action_t& a, const pdf_action_t& b)
{
    return !(a == b);
}

namespace {
void registerAtStart()
{
    pdf_action_t::registerMetaType();
}
}
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)
