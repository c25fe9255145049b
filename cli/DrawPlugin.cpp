// Finding and loading the tool's drawing plugin.
#include "cli/DrawPlugin.h"

#include "platform/ProgramFolder.h"

#include <QLibrary>

#ifndef STROVIA_PLUGIN_FROM_BIN
// Has to be a string literal, because it is joined to "/" at compile time below, and it is
// relative to the program's folder.
#define STROVIA_PLUGIN_FROM_BIN "../libexec/strovia"
#endif

const TDrawPlugin* LoadDrawPlugin(QString& error) {
    static QLibrary library;
    // Set only after the version check, so a loaded plugin is reused while a failed attempt is
    // repeated at the next call.
    static const TDrawPlugin* plugin = nullptr;
    if (plugin) return plugin;
    // Beside the program in the build folder, else where it is installed.
    const QString name = QStringLiteral("/strovia-draw");
    const QString dir = ProgramFolder();
    for (const QString& file :
         {dir + name, dir + QStringLiteral("/" STROVIA_PLUGIN_FROM_BIN) + name}) {
        library.setFileName(file);
        if (library.load()) break;
    }
    using TEntry = const TDrawPlugin* (*)();
    // When neither file could be loaded, resolve returns null and the error text concerns the last
    // path tried.
    const auto entry = reinterpret_cast<TEntry>(library.resolve(STROVIA_DRAW_PLUGIN_ENTRY));
    if (!entry) {
        error = library.errorString();
        return nullptr;
    }
    const TDrawPlugin* p = entry();
    // Version is checked before any other field is used, since a different version may have a
    // different layout.
    if (!p || p->Version != kDrawPluginVersion) {
        error = QStringLiteral("%1 passt nicht zu diesem Programm").arg(library.fileName());
        return nullptr;
    }
    return plugin = p;
}
