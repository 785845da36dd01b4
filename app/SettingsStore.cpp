#include "SettingsStore.h"

#include "ProgramGlobals.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QSettings>

namespace {

// A key of the store and the global it fills.
template <typename T>
struct GlobalKey
{
    const char* key;
    T* value;
};

const GlobalKey<QString> kDocumentInfoKeys[] = {
    { "pdf_title", &pdf_title },
    { "pdf_author", &pdf_author },
    { "pdf_subject", &pdf_subject },
    { "pdf_keywords", &pdf_keywords },
    { "pdf_creator", &pdf_creator },
    { "pdf_producer", &pdf_producer },
};

// The eight permissions, in the writer's order.
const GlobalKey<bool> kPermissionKeys[] = {
    { "pdf_protect_print", &pdf_protect_print },
    { "pdf_protect_edit", &pdf_protect_edit },
    { "pdf_protect_copy", &pdf_protect_copy },
    { "pdf_protect_editnotes", &pdf_protect_editnotes },
    { "pdf_protect_fillandsign", &pdf_protect_fillandsign },
    { "pdf_protect_accessible", &pdf_protect_accessible },
    { "pdf_protect_assemble", &pdf_protect_assemble },
    { "pdf_protect_highprint", &pdf_protect_highprint },
};

const char kUserPasswordKey[] = "pdf_user_pw";
const char kOwnerPasswordKey[] = "pdf_owner_pw";

QString text(const QSettings& settings, const char* key)
{
    return settings.value(QLatin1String(key)).toString();
}

QString textOr(const QSettings& settings, const char* key, const QString& fallback)
{
    const QString value = text(settings, key);
    return value.isEmpty() ? fallback : value;
}

bool flag(const QSettings& settings, const char* key, bool fallback)
{
    return settings.value(QLatin1String(key), fallback).toBool();
}

void readDocumentKeys(const QSettings& settings)
{
    for (const GlobalKey<QString>& entry : kDocumentInfoKeys)
        *entry.value = text(settings, entry.key);
    pdf_protect = flag(settings, "pdf_protect", false);
    for (const GlobalKey<bool>& entry : kPermissionKeys)
        *entry.value = flag(settings, entry.key, false);
}

void writeDocumentKeys(QSettings& settings)
{
    for (const GlobalKey<QString>& entry : kDocumentInfoKeys)
        settings.setValue(QLatin1String(entry.key), *entry.value);
    settings.setValue(QStringLiteral("pdf_protect"), pdf_protect);
    for (const GlobalKey<bool>& entry : kPermissionKeys)
        settings.setValue(QLatin1String(entry.key), *entry.value);
}

} // namespace

bool SettingsStore::WindowValues::operator==(const WindowValues& other) const
{
    return image_file_name == other.image_file_name && image_format == other.image_format
        && savepath == other.savepath && openpath == other.openpath
        && openimagepath == other.openimagepath;
}

SettingsStore::SettingsStore()
    : m_userPassword(QLatin1String(kUserPasswordKey))
    , m_ownerPassword(QLatin1String(kOwnerPasswordKey))
{
}

QString SettingsStore::defaultFolder()
{
    return QDir::homePath();
}

// A name in the home folder: the folder's own path would be a prefix that exports into
// its parent ("/home/user_0.jpg").
QString SettingsStore::defaultImageFileName()
{
    return QDir(QDir::homePath()).filePath(QStringLiteral("page"));
}

SettingsStore::WindowValues SettingsStore::load()
{
    m_userPassword.startRead();
    m_ownerPassword.startRead();

    const QSettings settings;
    WindowValues values;
    values.image_file_name = textOr(settings, "image_file_name", defaultImageFileName());
    readDocumentKeys(settings);
    values.image_format = text(settings, "image_format");
    values.openpath = textOr(settings, "openpath", defaultFolder());
    values.savepath = textOr(settings, "savepath", defaultFolder());
    values.openimagepath = textOr(settings, "openimagepath", defaultFolder());
    open_pdf_after_saving = flag(settings, "open_pdf_after_saving", true);
    selected_item_hover_mouse = flag(settings, "selected_item_hover_mouse", false);
    antialiasing_text_images = flag(settings, "antialiasing_text_images", true);
    return values;
}

void SettingsStore::settlePasswords(int timeoutMs)
{
    if (m_userPassword.isSettled() && m_ownerPassword.isSettled())
        return;
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    pdf_user_pw = m_userPassword.settle(deadline);
    pdf_owner_pw = m_ownerPassword.settle(deadline);
}

void SettingsStore::save(const WindowValues& values, bool documentKeys, int timeoutMs)
{
    QSettings settings;
    // Never in this file, whoever put them there.
    settings.remove(QLatin1String(kUserPasswordKey));
    settings.remove(QLatin1String(kOwnerPasswordKey));
    if (documentKeys) {
        settlePasswords(timeoutMs);
        m_userPassword.storeIfChanged(pdf_user_pw, timeoutMs);
        m_ownerPassword.storeIfChanged(pdf_owner_pw, timeoutMs);
        writeDocumentKeys(settings);
    }
    settings.setValue(QStringLiteral("image_file_name"), values.image_file_name);
    settings.setValue(QStringLiteral("image_format"), values.image_format);
    settings.setValue(QStringLiteral("savepath"), values.savepath);
    settings.setValue(QStringLiteral("openpath"), values.openpath);
    settings.setValue(QStringLiteral("openimagepath"), values.openimagepath);
    settings.setValue(QStringLiteral("open_pdf_after_saving"), open_pdf_after_saving);
    settings.setValue(QStringLiteral("selected_item_hover_mouse"), selected_item_hover_mouse);
    settings.setValue(QStringLiteral("antialiasing_text_images"), antialiasing_text_images);
}
