#pragma once
// The publisher's addresses the Help menu reaches: the update server the check asks, the
// download page it offers, the home page and the online user guide. They are settings,
// read when they are used, so an installation can point them at its own publisher;
// nothing writes them. The defaults are placeholders under a reserved name.
//
// Only web addresses (http and https) are used: a setting naming a local file or another
// scheme would have the update check or a Help entry start whatever handles it, so such
// a value counts as no address at all.

#include <QUrl>

class WebAddresses
{
public:
    // Scheme, host and port of the update check; its path is the check's own.
    QUrl updateServer;
    QUrl downloadPage;
    QUrl homePage;
    QUrl userGuide;

    static WebAddresses fromSettings();
    static bool isWebAddress(const QUrl& url);
    // Hands a web address to the system's browser; anything else is dropped.
    static void open(const QUrl& url);
};
