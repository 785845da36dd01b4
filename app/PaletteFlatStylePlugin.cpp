/*
 * Makes a new style, owned by the caller, for one lower-cased key.
 */
#include "PaletteFlatStylePlugin.h"

#include "PaletteFlatStyle.h"

QStyle* PaletteFlatStylePlugin::create(const QString& key)
{
    if (key.toLower() == QLatin1String("paletteflatstyle"))
        return new PaletteFlatStyle;
    return nullptr;
}
