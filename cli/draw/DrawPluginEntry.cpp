// The drawing plugin's entry: its application object and its commands.
#include "cli/DrawPlugin.h"

#include <QGuiApplication>
#include <QtGlobal>

int RunChart(const TCliContext& context, const QStringList& args);
int RunReport(const TCliContext& context, const QStringList& args);

namespace {

// The caller owns the result. argc is taken by reference because Qt keeps referring to it while
// the application lives.
QCoreApplication* MakeDrawApplication(int& argc, char** argv) {
    // Files are drawn without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

// Gives nullptr for an unknown name, which main reports.
const TCommand* FindDrawCommand(const QString& name) {
    static const TCommand table[] = {
        {"chart", "", RunChart},
        {"report", "", RunReport},
    };
    for (const TCommand& c : table)
        if (name == QLatin1String(c.Name)) return &c;
    return nullptr;
}

const TDrawPlugin kPlugin{kDrawPluginVersion, MakeDrawApplication, FindDrawCommand};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by name.
extern "C" Q_DECL_EXPORT const TDrawPlugin* StroviaDrawPlugin() {
    return &kPlugin;
}
