#pragma once
// Where the screen's physical resolution comes from. Everything that needs it asks here, so
// tests install a fixed source and do not depend on the display (offscreen reports 100
// dpi, a desktop usually 96).

class ScreenResolution
{
public:
    virtual ~ScreenResolution() = default;
    virtual int physicalDpiX() const = 0;

    // Through the installed source; without one, the primary screen's physical
    // horizontal resolution (96 when there is no screen).
    static int screenDpiX();

    // Installs a source for the whole process and returns the previous one (null: the
    // primary screen). The source is borrowed, not owned.
    static ScreenResolution* install(ScreenResolution* source);
};
