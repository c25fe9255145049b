#pragma once
// The common run of every test executable: offscreen Qt, a throw-away home folder, German
// forms. The widget tests run in the program's own application object, the core tests in a
// plain GUI application (painting on images, no widgets).
#include "platform/FormatSettings.h"
#include "tests/support/SystemSupport.h"

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testutil {

// Points home, the XDG folders and the current folder into scratch; false when that fails.
bool UseScratchHome(const QTemporaryDir& scratch);
// Makes home the user's home folder for the program: HOME and, as Windows names them, the
// profile and the application data (home/.config, as the settings' place on Linux).
void PointHomeAt(const QString& home);
// Arial, Times New Roman and Courier New drawn with the Liberation faces of their metrics
// where the fonts at hand lack them (Wine's offscreen fonts; fontconfig does it on Linux).
void UseMetricFonts();
// The environment of a tool a test starts: home as above, the program search path (and the
// system folder Windows programs need), German forms.
QProcessEnvironment ToolEnvironment(const QString& home);

template <class TApp> int RunTests(int argc, char** argv) {
    if (const int helper = RunHelperRole(); helper >= 0) return helper;
    // Test discovery runs the binary outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    if (!UseScratchHome(scratch)) return 2;
    TApp app(argc, argv);
    UseMetricFonts();
    SetFormatSettings(GermanFormatSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testutil
