#pragma once
// Tests that need the system's time zone to be Europe/Berlin (its clock changes): the zone is
// set for each test and put back afterwards.
#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>
#include <ctime>
#include <gtest/gtest.h>

class BerlinZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        FHad = qEnvironmentVariableIsSet("TZ");
        FOld = qgetenv("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // A Windows process has the system's zone from its start (Wine's from the host's TZ).
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const auto offset = [&](int month) {
            return zone.offsetFromUtc(QDateTime(QDate(2024, month, 1), QTime(12, 0), Qt::UTC));
        };
        if (offset(1) != 3600 || offset(7) != 7200)
            GTEST_SKIP() << "the time zone of this running process cannot be set to "
                            "Europe/Berlin (under Wine: start it with TZ=Europe/Berlin)";
    }
    void TearDown() override {
        if (FHad)
            qputenv("TZ", FOld);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray FOld;
    bool FHad = false;
};
