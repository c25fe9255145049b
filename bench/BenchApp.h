#pragma once
// The one application object of the benchmark program (offscreen), made on first use.
#include <QApplication>

inline QApplication& BenchApp() {
    static int argc = 1;
    static char name[] = "strovia_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}
