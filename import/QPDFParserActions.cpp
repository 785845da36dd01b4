// Actions: the destination, A and AA entries of an outline item, a link or a widget, and
// each action's Next chain, into a list of pdf_action_t in reading order (the GoTo of the
// destination, A with its chain, then the AA entries U, E, X, D, Fo, Bl with theirs).
//
// Only what an action names is read: a Launch action keeps its file's text, nothing is
// run or opened. A Next chain ends at an action already on it, at one that is no
// dictionary, and within ImportLimits' bounds for one list and for the whole file.

#include "QPDFParser.h"

#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfBoolean.h"
#include "PdfDictionary.h"
#include "PdfFieldChain.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfString.h"
#include "PdfValues.h"
#include "Rounding.h"

#include <QSet>

#include <vector>

namespace {

// The annotation's additional actions and the triggers they become: U is the mouse-up
// action, kept as an activation.
const struct
{
    const char* key;
    const char* trigger;
} kAdditionalActions[] = { { "U", "A" }, { "E", "E" }, { "X", "X" }, { "D", "D" }, { "Fo", "Fo" }, { "Bl", "Bl" } };

} // namespace

void QPDFParser::ReadActions(const PdfDictionary& dictionary, pdf_action_list& actions)
{
    PdfObjectHolder dest = resolveStructure(dictionary.GetKey(QStringLiteral("D"), QStringLiteral("Dest")));
    if (PdfIsPresent(dest.get()) && admitAction()) {
        // A destination that names nothing still becomes an action, to page 0.
        PdfDestination destination;
        destination.page = 0;
        if (const PdfDestination* named = lookupNamedDestination(dest.get()))
            destination = *named;
        else if (dest.kind() == PdfObject::KindArray)
            ReadDestination(dest.get(), destination);
        actions.push_back(GoToAction(destination, int(actions.size())));
    }
    if (PdfObject* action = dictionary.GetKey(QStringLiteral("A")))
        ReadAction(action, actions, QStringLiteral("A"));
    PdfObjectHolder additional = resolvedEntry(dictionary, QStringLiteral("AA"));
    if (additional.kind() != PdfObject::KindDictionary)
        return;
    for (const auto& entry : kAdditionalActions) {
        if (PdfObject* action = additional.as<PdfDictionary>()->GetKey(QLatin1String(entry.key)))
            ReadAction(action, actions, QLatin1String(entry.trigger));
    }
}

void QPDFParser::ReadAction(PdfObject* action, pdf_action_list& actions, const QString& trigger)
{
    QSet<int> visited;
    // A Next written directly belongs to the action before it: every action of the chain
    // stays alive until the chain is read.
    std::vector<PdfObjectHolder> chain;
    for (PdfObject* value = action; value;) {
        if (value->Kind() == PdfObject::KindReference) {
            if (visited.contains(value->ObjectNumber()))
                return;
            visited.insert(value->ObjectNumber());
        }
        if (int(actions.size()) >= ImportLimits::kMaxActionsPerList) {
            PdfReportError(0, "QPDFParser::ReadAction: too many actions in one list, the rest is left out.");
            return;
        }
        PdfObjectHolder resolved = resolveStructure(value);
        // A Next that is an array of actions is not followed.
        if (resolved.kind() != PdfObject::KindDictionary || !admitAction())
            return;
        auto* dictionary = resolved.as<PdfDictionary>();
        readOneAction(*dictionary, actions, trigger);
        value = dictionary->GetKey(QStringLiteral("Next"));
        chain.push_back(std::move(resolved));
    }
}

bool QPDFParser::admitAction()
{
    if (m_documentActions >= ImportLimits::kMaxActionsPerDocument) {
        if (m_documentActions++ == ImportLimits::kMaxActionsPerDocument)
            PdfReportError(0, "QPDFParser::ReadAction: too many actions in the file, the rest is left out.");
        return false;
    }
    ++m_documentActions;
    return true;
}

void QPDFParser::readOneAction(const PdfDictionary& dictionary, pdf_action_list& actions, const QString& trigger)
{
    pdf_action_t action;
    action.trigger = trigger;
    PdfObjectHolder typeValue = resolvedEntry(dictionary, QStringLiteral("S"));
    const QString asRead = PdfTextOf(typeValue.get());
    const QString type = typeValue.kind() == PdfObject::KindName ? PdfDecodeName(asRead) : asRead;

    // The file an action names: a string, or a /Filespec dictionary with F (else UF, its
    // Unicode form).
    auto fileOf = [this](const PdfDictionary& d) {
        PdfObjectHolder file = resolvedEntry(d, QStringLiteral("F"));
        if (file.kind() != PdfObject::KindDictionary)
            return PdfTextOf(file.get());
        auto* filespec = file.as<PdfDictionary>();
        const QString text = PdfTextOf(resolvedEntry(*filespec, QStringLiteral("F")).get());
        return text.isEmpty() ? PdfTextOf(resolvedEntry(*filespec, QStringLiteral("UF")).get()) : text;
    };

    if (type == QLatin1String("GoTo")) {
        PdfObjectHolder dest = resolveStructure(dictionary.GetKey(QStringLiteral("D"), QStringLiteral("Dest")));
        PdfDestination destination;
        const PdfDestination* named = lookupNamedDestination(dest.get());
        if (dest.kind() == PdfObject::KindArray)
            ReadDestination(dest.get(), destination, true);
        else if (named)
            destination = *named;
        action = GoToAction(destination, 0);
        action.trigger = trigger;
    } else if (type == QLatin1String("JavaScript")) {
        action.type = type;
        // A script held in a stream is not read.
        action.script = DecodeTextString(resolvedEntry(dictionary, QStringLiteral("JS")).get());
    } else if (type == QLatin1String("Launch")) {
        action.type = type;
        action.file = fileOf(dictionary);
    } else if (type == QLatin1String("URI")) {
        action.type = type;
        action.address = PdfTextOf(resolvedEntry(dictionary, QStringLiteral("URI")).get());
    } else if (type == QLatin1String("Hide")) {
        action.type = type;
        ReadFieldNameList(dictionary.GetKey(QStringLiteral("T")), action.fieldNames);
        // Without H the fields are hidden: that is what a Hide action does unless told
        // otherwise.
        PdfObjectHolder hide = resolvedEntry(dictionary, QStringLiteral("H"));
        action.hide = hide.kind() == PdfObject::KindBoolean ? hide.as<PdfBoolean>()->Value() : true;
    } else if (type == QLatin1String("SubmitForm")) {
        action.type = type;
        action.submitFlags = truncateToInt(PdfNumberOf(resolvedEntry(dictionary, QStringLiteral("Flags")).get()));
        ReadFieldNameList(dictionary.GetKey(QStringLiteral("Fields")), action.fieldNames);
        action.file = fileOf(dictionary);
    } else if (type == QLatin1String("ResetForm")) {
        action.type = type;
        ReadFieldNameList(dictionary.GetKey(QStringLiteral("Fields")), action.fieldNames);
    } else {
        // Any other type keeps its name as read, and its trigger.
        action.type = asRead;
    }
    action.index = int(actions.size());
    actions.push_back(action);
}

void QPDFParser::ReadFieldNameList(PdfObject* value, CheckedVector<QString>& names)
{
    PdfObjectHolder resolved = resolveStructure(value);
    if (resolved.kind() != PdfObject::KindArray) {
        readFieldTarget(resolved.get(), names);
        return;
    }
    for (PdfObject* item : resolved.as<PdfArray>()->Items()) {
        if (int(names.size()) >= ImportLimits::kMaxFieldNames) {
            PdfReportError(0, "QPDFParser::ReadFieldNameList: too many field names, the rest is left out.");
            return;
        }
        PdfObjectHolder target = resolveStructure(item);
        readFieldTarget(target.get(), names);
    }
}

void QPDFParser::readFieldTarget(PdfObject* target, CheckedVector<QString>& names)
{
    if (target && target->Kind() == PdfObject::KindString) {
        names.push_back(static_cast<const PdfString*>(target)->Text());
    } else if (target && target->Kind() == PdfObject::KindDictionary && m_reader) {
        // A field named by its dictionary: its name is the nearest T, as fields are kept.
        const PdfFieldChain chain(*static_cast<const PdfDictionary*>(target), target->ObjectNumber(),
                                  m_structureCache, *m_reader);
        PdfObjectHolder name = resolveStructure(chain.Inherited(QStringLiteral("T")));
        const QString text = PdfTextOf(name.get());
        if (!text.isEmpty())
            names.push_back(text);
    }
}
