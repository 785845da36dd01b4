#pragma once
// Offers PaletteFlatStyle to QStyleFactory under the key "PaletteFlatStyle" (the key
// lives in PaletteFlatStylePlugin.json). The plugin is linked in, not loaded from disk: a
// program that wants the style in the factory says Q_IMPORT_PLUGIN(PaletteFlatStylePlugin).

#include <QStylePlugin>

class PaletteFlatStylePlugin : public QStylePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QStyleFactoryInterface_iid FILE "PaletteFlatStylePlugin.json")

public:
    // A new style for the key in any letter case, else null.
    QStyle* create(const QString& key) override;
};
