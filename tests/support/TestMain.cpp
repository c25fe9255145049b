// Common main of every test executable: offscreen Qt, a throw-away home folder, German forms.
#include "controls/StroviaApplication.h"
#include "platform/FormatSettings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Test discovery runs the binary outside ctest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does may touch the real home folder of the person running it.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DOCUMENTS_DIR");
    // The program's own application object, so that exceptions from handlers reach the
    // standard error display (and through it the modal seam) as in the program.
    TStroviaApplication app(argc, argv);
    SetFormatSettings(GermanFormatSettings());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
