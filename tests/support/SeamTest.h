#pragma once
// A test whose modal questions are answered through the seam: armed afresh for each test, and
// a question nobody expected fails it.
#include "controls/ModalSeam.h"

#include <gtest/gtest.h>

// The dialog a queued answer expects. Another window fails the test and gives null, so the
// answer can end the question instead of working on the wrong object.
template <class T> T* DialogAs(QDialog* d) {
    auto* t = qobject_cast<T*>(d);
    if (!t)
        ADD_FAILURE() << "unexpected window: " << (d ? d->metaObject()->className() : "none")
                      << ", expected " << T::staticMetaObject.className();
    return t;
}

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
