#pragma once
// Folder trees made in a test and small waits for the file-system model, which reads folders
// in the background.
#include "controls/ModalSeam.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace shelltest {

// Creates the folders and files (a path ending in "/" is a folder) below base.
inline void MakeTree(const QString& base, const testutil::TTexts& entries) {
    for (const QString& e : entries) {
        const QString p = base + QLatin1Char('/') + e;
        if (e.endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(QDir().mkpath(p)) << p.toStdString();
        } else {
            QDir().mkpath(p.section(QLatin1Char('/'), 0, -2));
            testutil::WriteFile(p, "x");
        }
    }
}

inline bool WaitFor(const std::function<bool()>& ready) {
    return QTest::qWaitFor(ready, 5000);
}

// Runs a modal call whose dialog is handled by look, which returns the dialog's result.
inline void Answer(std::function<int(QDialog*)> look) {
    ModalSeam::Push(std::move(look));
}

class Fixture : public SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path();
    }
    void TearDown() override {
        EXPECT_EQ(ModalSeam::Pending(), 0);
        SeamTest::TearDown();
    }
    QString Path(const testutil::TText& sub) const { return root + QLatin1Char('/') + sub; }

    QTemporaryDir tmp;
    QString root;
};

} // namespace shelltest
