#pragma once
// Fixture of the edit-field tests: an active window holding the field under test and a plain
// edit to move the focus to; every question must be answered in advance.
#include "controls/ModalSeam.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

template <class TField> class FieldForm : public SeamTest {
protected:
    explicit FieldForm(const char* name) {
        field->setObjectName(QLatin1String(name));
        auto* lay = new QVBoxLayout(&form);
        lay->addWidget(field);
        lay->addWidget(other);
    }
    void SetUp() override {
        SeamTest::SetUp();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    // Replaces the text of edit by typing.
    void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void TypeAndLeave(QLineEdit* edit, const QString& text) {
        Type(edit, text);
        other->setFocus();
        QApplication::processEvents();
    }

    QWidget form;
    TField* field = new TField;
    QLineEdit* other = new QLineEdit;
};
