#pragma once
// The tool's drawing part: a plugin that only the commands that draw load, so that the others
// start without QtGui, QtSvg and the font libraries.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QString>

// What the plugin hands over; Version changes with the layout.
struct TDrawPlugin {
    int Version;
    // The application object for drawing (fonts and painting without a display).
    QCoreApplication* (*MakeApplication)(int& argc, char** argv);
    // The drawing commands by name; nullptr for any other.
    const TCommand* (*FindCommand)(const QString& name);
};

constexpr int kDrawPluginVersion = 1;
#define STROVIA_DRAW_PLUGIN_ENTRY "StroviaDrawPlugin"

// The plugin beside the program (the build folder) or where it is installed; nullptr with the
// reason in error when it is not there or not loadable.
const TDrawPlugin* LoadDrawPlugin(QString& error);
