#pragma once
// The common run of every test executable: offscreen Qt, a throw-away home folder, German
// forms. The widget tests run in the program's own application object, the core tests in a
// plain GUI application (painting on images, no widgets).
#include "platform/FormatSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace testutil {

// Points home, the XDG folders and the current folder into scratch; false when that fails.
bool UseScratchHome(const QTemporaryDir& scratch);

template <class TApp> int RunTests(int argc, char** argv) {
    // Test discovery runs the binary outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    if (!UseScratchHome(scratch)) return 2;
    TApp app(argc, argv);
    SetFormatSettings(GermanFormatSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testutil
