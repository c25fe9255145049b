#pragma once
// Tests that need the system's time zone to be Europe/Berlin (its clock changes): the zone is
// set for each test and put back afterwards.
#include <QByteArray>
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
