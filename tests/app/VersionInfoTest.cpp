// The version record compiled into the program.
#include "logic/VersionInfo.h"
#include "tests/support/TestUtil.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Reads the version record out of the running test executable and checks its name and four-part
// version against the build's version macros. The display text made from the same record carries
// three parts only.
TEST(VersionInfoTest, OnlyTheRunningProgramCarriesTheRecord) {
    TFileVersionInfo info;
    ASSERT_TRUE(ReadVersionInfo(QCoreApplication::applicationFilePath(), info));
    EXPECT_EQ(info.InternalName, QStringLiteral("Strovia"));
    EXPECT_EQ(info.Version, QStringLiteral("%1.%2.%3.%4")
                                .arg(STROVIA_VERSION_MAJOR)
                                .arg(STROVIA_VERSION_MINOR)
                                .arg(STROVIA_VERSION_PATCH)
                                .arg(STROVIA_VERSION_TWEAK));
    // The fallback arguments "X" and "9" differ from the record on purpose: either one in the text
    // would show that the record was not used.
    EXPECT_EQ(GetVersionText(QCoreApplication::applicationFilePath(), QStringLiteral("X"),
                             QStringLiteral("9")),
              QStringLiteral("Strovia (Vers. %1.%2.%3)")
                  .arg(STROVIA_VERSION_MAJOR)
                  .arg(STROVIA_VERSION_MINOR)
                  .arg(STROVIA_VERSION_PATCH));
    // Without a record ReadVersionInfo reports false and GetVersionText builds the same pattern
    // from its two fallback arguments.
    for (const char* other : {"/nicht/da/strovia", "/bin/sh", ""}) {
        EXPECT_FALSE(ReadVersionInfo(QLatin1String(other), info)) << other;
        EXPECT_EQ(
            GetVersionText(QLatin1String(other), QStringLiteral("Strovia"), QStringLiteral("3.3")),
            QStringLiteral("Strovia (Vers. 3.3)"));
    }
}

} // namespace
