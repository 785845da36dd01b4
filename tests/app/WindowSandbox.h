#pragma once
// What every test of the main window runs in: settings in a folder of its own (never the
// user's), an in-memory password store, and a 96 dpi screen, all for the lifetime of the
// object. Construct it in initTestCase, before the first window.

#include "FakePasswordStore.h"
#include "FixedResolution.h"
#include "ProgramStart.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

class WindowSandbox
{
public:
    static constexpr int kScreenDpi = 96;

    WindowSandbox() : m_dpi(kScreenDpi), m_previousDpi(ScreenResolution::install(&m_dpi))
    {
        ProgramStart::setIdentity();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_folder.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder.path());
    }
    ~WindowSandbox() { ScreenResolution::install(m_previousDpi); }
    WindowSandbox(const WindowSandbox&) = delete;
    WindowSandbox& operator=(const WindowSandbox&) = delete;

    bool isValid() const { return m_folder.isValid(); }
    // The settings file of the program's store.
    QString settingsFile() const { return QSettings().fileName(); }
    // Removes the stored settings: the next window starts from the defaults.
    bool clearSettings() const { return !QFile::exists(settingsFile()) || QFile::remove(settingsFile()); }

    FakePasswordStore passwords;

private:
    QTemporaryDir m_folder;
    FixedResolution m_dpi;
    ScreenResolution* m_previousDpi;
};
