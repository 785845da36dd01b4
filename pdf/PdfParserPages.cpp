// The page tree and the attributes a page inherits, contents, outlines, destinations
// and the document information.

#include "PdfParser.h"

#include "PdfArray.h"
#include "PdfBoolean.h"
#include "PdfDictionary.h"
#include "PdfIndirectReference.h"
#include "PdfLimits.h"
#include "PdfLiteral.h"
#include "PdfName.h"
#include "PdfNull.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfReportError.h"
#include "PdfString.h"

#include <QSet>
#include <QStringList>

namespace {

// The number a reference names; -1 for anything else.
int referenceNumber(const PdfObject* object)
{
    return object && object->Kind() == PdfObject::KindReference ? object->ObjectNumber() : -1;
}

// The keys an inherited lookup reads in an ancestor: what a page inherits (findInherited's
// keys) and the link further up.
bool isReadByInheritedLookup(const QString& key)
{
    static const QSet<QString> keys = { QStringLiteral("Parent"), QStringLiteral("Resources"),
        QStringLiteral("Rotate"), QStringLiteral("MediaBox"), QStringLiteral("CropBox"),
        QStringLiteral("ArtBox"), QStringLiteral("TrimBox"), QStringLiteral("BleedBox") };
    return keys.contains(key);
}

// Drops every other entry of an ancestor, /Kids above all: it grows with the pages
// beneath, and a node over a few hundred thousand pages would be too large to keep, then
// parsed again for every lookup of every page.
void keepInheritedKeys(PdfDictionary& node)
{
    const QStringList keys = node.Entries().keys();
    for (const QString& key : keys) {
        if (!isReadByInheritedLookup(key))
            delete node.TakeKey(key);
    }
}

// Objects in a parsed value, itself included; -1 when it holds a stream (not copied).
int countCopyable(const PdfObject* object)
{
    if (!object)
        return 0;
    int count = 1;
    auto add = [&count](const PdfObject* item) {
        const int n = countCopyable(item);
        if (n < 0 || count < 0)
            count = -1;
        else
            count += n;
    };
    if (object->Kind() == PdfObject::KindStream)
        return -1;
    if (object->Kind() == PdfObject::KindArray) {
        for (const PdfObject* item : static_cast<const PdfArray*>(object)->Items())
            add(item);
    } else if (object->Kind() == PdfObject::KindDictionary) {
        const auto& entries = static_cast<const PdfDictionary*>(object)->Entries();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            add(it.value());
    }
    return count;
}

// A deep copy of a parsed value without streams (see countCopyable), equal to what
// parsing the same bytes again gives.
PdfObject* copyParsed(const PdfObject* object)
{
    if (!object)
        return nullptr;
    PdfObject* copy = nullptr;
    switch (object->Kind()) {
    case PdfObject::KindNull:
        copy = new PdfNull;
        break;
    case PdfObject::KindBoolean:
        copy = new PdfBoolean(static_cast<const PdfBoolean*>(object)->Value());
        break;
    case PdfObject::KindNumber: {
        const auto* number = static_cast<const PdfNumber*>(object);
        copy = new PdfNumber(number->Text(), number->Value());
        break;
    }
    case PdfObject::KindString: {
        const auto* string = static_cast<const PdfString*>(object);
        auto* s = new PdfString(string->Bytes().constData(), string->Length());
        s->SetHex(string->IsHex());
        copy = s;
        break;
    }
    case PdfObject::KindName:
        copy = new PdfName(static_cast<const PdfName*>(object)->Text());
        break;
    case PdfObject::KindArray: {
        auto* array = new PdfArray;
        for (const PdfObject* item : static_cast<const PdfArray*>(object)->Items())
            array->Append(copyParsed(item));
        copy = array;
        break;
    }
    case PdfObject::KindDictionary: {
        auto* dict = new PdfDictionary;
        const auto& entries = static_cast<const PdfDictionary*>(object)->Entries();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            dict->AddKey(it.key(), copyParsed(it.value()));
        copy = dict;
        break;
    }
    case PdfObject::KindReference:
        copy = new PdfIndirectReference(object->ObjectNumber(), object->Generation());
        break;
    default:
        copy = new PdfLiteral(object->Kind(), static_cast<const PdfLiteral*>(object)->Text());
        break;
    }
    copy->SetObjectNumber(object->ObjectNumber(), object->Generation());
    return copy;
}

}

bool PdfParser::readPageTree(PdfDictionary* catalog)
{
    PdfObject* pagesKey = catalog->GetKey(QStringLiteral("Pages"));
    PdfObjectHolder pages(ResolveReference(pagesKey));
    if (pages.kind() != PdfObject::KindDictionary) {
        PdfReportError(0, "PdfParser::Load: The catalog's /Pages is no dictionary.");
        return false;
    }
    return ParsePageTree(pages.as<PdfDictionary>(), 0, referenceNumber(pagesKey));
}

bool PdfParser::ParsePageTree(PdfDictionary* node, int depth, int number)
{
    // Guarded by the number the node was resolved under (its header may give any number,
    // -1 included); a node written directly has none.
    if (number >= 0) {
        if (m_walkedPageNodes.contains(number))
            return true;   // a tree that refers back to an ancestor ends here
        m_walkedPageNodes.insert(number);
    }
    if (depth > PdfLimits::MaxPageTreeDepth) {
        PdfReportError(depth, "PdfParser::ParsePageTree: Page tree nested too deeply.");
        return false;
    }
    PdfObject* kidsKey = node->GetKey(QStringLiteral("Kids"));
    PdfObjectHolder kids(ResolveReference(kidsKey));
    if (!kids) {
        PdfReportError(0, "PdfParser::ParsePageTree: Cannot find /Kids in current /Page-Dictionary");
        return false;
    }
    if (kids.kind() != PdfObject::KindArray)
        return true;
    // A /Kids array named by reference is walked once: Pages nodes written directly in
    // it have no number of their own to stop a tree that shares it from growing
    // exponentially.
    if (const int kidsNumber = referenceNumber(kidsKey); kidsNumber >= 0) {
        if (m_walkedKidsArrays.contains(kidsNumber))
            return true;
        m_walkedKidsArrays.insert(kidsNumber);
    }
    auto* array = kids.as<PdfArray>();
    bool result = true;
    for (int i = 0; i < array->Count(); ++i) {
        PdfObject* item = array->GetItem(i);
        if (!item)
            continue;
        PdfObjectHolder kid(ResolveReference(item));
        if (kid.kind() != PdfObject::KindDictionary)
            continue;   // no page can be made of anything else
        auto* dict = kid.as<PdfDictionary>();
        if (dict->GetName(QStringLiteral("Type")) == QLatin1String("Pages")) {
            if (result)
                result = ParsePageTree(dict, depth + 1, referenceNumber(item));
            continue;
        }
        // A page written directly inside /Kids belongs to the array, which may be a
        // temporary about to be deleted: take it out so the parser owns every page.
        if (!dict->IsTemporary())
            array->TakeItem(i);
        kid.release();
        dict->SetTemporary(false);
        m_pages.emplace_back(dict);
    }
    return result;
}

PdfDictionary* PdfParser::GetPage(int pageIndex) const
{
    return unsigned(pageIndex) < m_pages.size() ? m_pages[size_t(pageIndex)].get() : nullptr;
}

int PdfParser::GetPageIndex(int objectNumber) const
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->ObjectNumber() == objectNumber)
            return int(i) + 1;
    }
    return -1;
}

PdfObject* PdfParser::findInherited(PdfDictionary* page, const QString& key)
{
    // Resolved ancestors stay alive until the answer is taken: a /Parent written directly
    // inside one belongs to it, so they are released newest first.
    struct Ancestors
    {
        std::vector<PdfObjectHolder> held;
        ~Ancestors()
        {
            while (!held.empty())
                held.pop_back();
        }
    } ancestors;
    QSet<int> visited;
    if (page->ObjectNumber() >= 0)
        visited.insert(page->ObjectNumber());
    PdfDictionary* current = page;
    // Who owns current: the page, a temporary ancestor, or the ancestor cache.
    enum { OwnedByPage, OwnedByTemporary, OwnedByCache } owner = OwnedByPage;
    for (int step = 0; step <= PdfLimits::MaxParentChain; ++step) {
        if (PdfObject* value = current->GetKey(key)) {
            PdfObject* resolved = ResolveReference(value);
            if (resolved == value && owner == OwnedByCache) {
                // The cache keeps its node: the caller gets a temporary copy of the value.
                resolved = copyParsed(value);
                resolved->SetTemporary(true);
            } else if (resolved == value && owner == OwnedByTemporary) {
                // A direct value inside a temporary ancestor: hand it over as a temporary
                // of its own, so the caller keeps "delete exactly when temporary".
                current->TakeKey(key);
                value->SetTemporary(true);
            }
            return resolved;
        }
        bool cached = false;
        PdfObjectHolder parent(resolveAncestor(current->GetKey(QStringLiteral("Parent")), cached));
        if (parent.kind() != PdfObject::KindDictionary)
            return nullptr;
        const int number = parent->ObjectNumber();
        if (number >= 0) {
            if (visited.contains(number))
                return nullptr;
            visited.insert(number);
        }
        if (cached)
            owner = OwnedByCache;
        else if (parent->IsTemporary())
            owner = OwnedByTemporary;
        current = parent.as<PdfDictionary>();
        ancestors.held.push_back(std::move(parent));
    }
    return nullptr;
}

PdfObject* PdfParser::resolveAncestor(PdfObject* parent, bool& cached)
{
    cached = false;
    if (!parent || parent->Kind() != PdfObject::KindReference)
        return parent;
    const int number = parent->ObjectNumber();
    auto found = m_ancestors.find(number);
    if (found != m_ancestors.end()) {
        cached = true;
        return found->second.get();
    }
    // Kept only when its parse met no damage: reading it again would give the same node
    // and, again, nothing to report; a damaged one is read anew, its damage reported each
    // time as for any other object.
    const int damage = parseDamage();
    PdfObject* object = ResolveReference(parent);
    if (!object || object->Kind() != PdfObject::KindDictionary || parseDamage() != damage)
        return object;
    if (object->IsTemporary())
        keepInheritedKeys(*static_cast<PdfDictionary*>(object));
    const int objects = countCopyable(object);
    if (objects < 0 || objects > PdfLimits::MaxCachedAncestorObjects - m_ancestorObjects)
        return object;
    m_ancestorObjects += objects;
    object->SetTemporary(false);
    m_ancestors[number].reset(static_cast<PdfDictionary*>(object));
    cached = true;
    return object;
}

int PdfParser::GetInheritedRotate(PdfDictionary* page)
{
    PdfObjectHolder value(findInherited(page, QStringLiteral("Rotate")));
    return value.kind() == PdfObject::KindNumber ? value.as<PdfNumber>()->IntValue() : 0;
}

std::optional<QVector<double>> PdfParser::GetInheritedBox(PdfDictionary* page, const QString& key)
{
    PdfObjectHolder value(findInherited(page, key));
    if (value.kind() != PdfObject::KindArray)
        return std::nullopt;
    const auto* array = value.as<PdfArray>();
    QVector<double> box;
    box.reserve(array->Count());
    for (int i = 0; i < array->Count(); ++i)
        box.append(array->GetNumber(i));
    return box;
}

PdfObject* PdfParser::GetInheritedResources(PdfDictionary* page)
{
    return findInherited(page, QStringLiteral("Resources"));
}

int PdfParser::GetPageRotate(int pageIndex)
{
    PdfDictionary* page = GetPage(pageIndex);
    return page ? GetInheritedRotate(page) : 0;
}

std::optional<QVector<double>> PdfParser::GetPageBox(int pageIndex, const QString& key)
{
    PdfDictionary* page = GetPage(pageIndex);
    if (!page)
        return std::nullopt;
    std::optional<QVector<double>> box = GetInheritedBox(page, key);
    if (box || key == QLatin1String("MediaBox"))
        return box;
    // A missing crop box is the media box; a missing art, trim or bleed box the crop box.
    return GetPageBox(pageIndex, key == QLatin1String("CropBox") ? QStringLiteral("MediaBox") : QStringLiteral("CropBox"));
}

PdfObject* PdfParser::GetPageResources(int pageIndex)
{
    PdfDictionary* page = GetPage(pageIndex);
    return page ? GetInheritedResources(page) : nullptr;
}

PdfObject* PdfParser::GetPageAnnots(int pageIndex)
{
    PdfDictionary* page = GetPage(pageIndex);
    return page ? ResolveReference(page->GetKey(QStringLiteral("Annots"))) : nullptr;
}

void PdfParser::GetPageContents(int pageIndex, QVector<PdfObject*>& contents)
{
    PdfDictionary* page = GetPage(pageIndex);
    if (!page)
        return;
    QSet<int> arrays;
    CollectContents(page->GetKey(QStringLiteral("Contents")), contents, arrays, 0, nullptr);
}

void PdfParser::GetPageContents(int pageIndex, QVector<PdfObject*>& contents, QVector<int>& referenceNumbers)
{
    PdfDictionary* page = GetPage(pageIndex);
    if (!page)
        return;
    QSet<int> arrays;
    CollectContents(page->GetKey(QStringLiteral("Contents")), contents, arrays, 0, &referenceNumbers);
}

void PdfParser::CollectContents(PdfObject* object, QVector<PdfObject*>& contents, QSet<int>& arrays, int depth,
    QVector<int>* referenceNumbers)
{
    if (!object || depth > PdfLimits::MaxContentsDepth)
        return;
    if (object->Kind() == PdfObject::KindArray) {
        for (PdfObject* item : static_cast<PdfArray*>(object)->Items())
            CollectContents(item, contents, arrays, depth + 1, referenceNumbers);
        return;
    }
    if (object->Kind() != PdfObject::KindReference)
        return;
    PdfObjectHolder resolved(ResolveReference(object));
    if (resolved.kind() == PdfObject::KindStream) {
        contents.append(resolved.release());
        if (referenceNumbers)
            referenceNumbers->append(object->ObjectNumber());
    } else if (resolved.kind() == PdfObject::KindArray) {
        // An array that lists itself, directly or through others, is walked once, by the
        // number it was resolved under (its header may give any number, -1 included).
        const int number = object->ObjectNumber();
        if (arrays.contains(number))
            return;
        arrays.insert(number);
        for (PdfObject* item : resolved.as<PdfArray>()->Items())
            CollectContents(item, contents, arrays, depth + 1, referenceNumbers);
    }
}

PdfObject* PdfParser::GetOutlines()
{
    PdfDictionary* catalog = GetCatalog();
    return catalog ? ResolveReference(catalog->GetKey(QStringLiteral("Outlines"))) : nullptr;
}

PdfObject* PdfParser::GetDests()
{
    PdfDictionary* catalog = GetCatalog();
    if (!catalog)
        return nullptr;
    PdfObject* namesKey = catalog->GetKey(QStringLiteral("Names"));
    if (!namesKey)
        return ResolveReference(catalog->GetKey(QStringLiteral("Dests")));
    PdfObjectHolder names(ResolveReference(namesKey));
    if (names.kind() != PdfObject::KindDictionary)
        return nullptr;
    auto* namesDict = names.as<PdfDictionary>();
    PdfObject* dests = namesDict->GetKey(QStringLiteral("Dests"));
    PdfObject* resolved = ResolveReference(dests);
    if (resolved && resolved == dests && names->IsTemporary()) {
        namesDict->TakeKey(QStringLiteral("Dests"));
        resolved->SetTemporary(true);
    }
    return resolved;
}

bool PdfParser::ReadInfo(PdfInfo& info)
{
    if (!m_trailer)
        return false;
    PdfObjectHolder dict(ResolveReference(m_trailer->GetKey(QStringLiteral("Info"))));
    if (dict.kind() != PdfObject::KindDictionary)
        return false;
    for (int i = 0; PdfInfoKeys[i][0] != '\0'; ++i) {
        // An indirect value is resolved and kept: the next save writes these values back.
        PdfObjectHolder value(ResolveReference(dict.as<PdfDictionary>()->GetKey(QLatin1String(PdfInfoKeys[i]))));
        if (value.kind() == PdfObject::KindString)
            (info.*PdfInfoSetters[i])(value.as<PdfString>()->Text());
    }
    return true;
}
