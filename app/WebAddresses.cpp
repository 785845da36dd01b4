#include "WebAddresses.h"

#include <QDesktopServices>
#include <QSettings>

namespace {

QUrl address(const QSettings& settings, const char* key, const char* fallback)
{
    const QString value = settings.value(QLatin1String(key)).toString();
    return QUrl(value.isEmpty() ? QLatin1String(fallback) : value, QUrl::StrictMode);
}

} // namespace

WebAddresses WebAddresses::fromSettings()
{
    const QSettings settings;
    WebAddresses addresses;
    addresses.updateServer = address(settings, "update_server", "https://updates.example");
    addresses.downloadPage = address(settings, "download_page", "https://updates.example/download");
    addresses.homePage = address(settings, "home_page", "https://updates.example/");
    addresses.userGuide =
        address(settings, "user_guide", "https://updates.example/orvella-guide.pdf");
    return addresses;
}

bool WebAddresses::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void WebAddresses::open(const QUrl& url)
{
    if (isWebAddress(url))
        QDesktopServices::openUrl(url);
}
