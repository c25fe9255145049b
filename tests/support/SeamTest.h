#pragma once
// A test whose modal questions are answered through the seam: armed afresh for each test, and
// a question nobody expected fails it.
#include "controls/ModalSeam.h"

#include <gtest/gtest.h>

class SeamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModalSeam::Reset();
        ModalSeam::Arm();
    }
    void TearDown() override {
        EXPECT_EQ(ModalSeam::Unexpected(), 0)
            << ModalSeam::Log().join(QLatin1Char('\n')).toStdString();
        ModalSeam::Reset();
    }
};
