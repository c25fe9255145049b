// The numeric fields show their errors at the edge of the handler that met them: each event is
// handed straight to the receiver's handler, past the application's notify, so an exception
// that left the handler would reach the test instead of the error display.
#include "controls/ErrorDisplay.h"
#include "controls/InpFloat.h"
#include "controls/ModalSeam.h"
#include "controls/NumberEd.h"
#include "platform/Exceptions.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace {

// Keeps an active window with an empty layout, into which each test puts its receiver. The tests
// hand events or plain function bodies to the code that has to catch errors, then compare the
// ModalSeam log with the expected text. Answers are queued first, because the error box opens
// while the handler is still running.
class HandlerEdge : public SeamTest {
protected:
    void SetUp() override {
        SeamTest::SetUp();
        // The layout installs itself in the form, and Field relies on form->layout() not being
        // null.
        new QVBoxLayout(&form);
        form.show();
        form.activateWindow();
        // A widget reports hasFocus() only while its window is active, and the checks below ask
        // for that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget form;
};

// A field of the form holding text, focused.
template <class TField> TField* Field(QWidget* form, const QString& text) {
    // The form is the parent and owns the field, unless a test deletes it earlier.
    auto* f = new TField(form);
    form->layout()->addWidget(f);
    f->setText(text);
    f->setFocus();
    return f;
}

TFloatRangeEdit* FloatField(QWidget* form, const QString& text) {
    auto* f = Field<TFloatRangeEdit>(form, text);
    f->SetDigits(6);
    f->SetDecimal(3);
    f->SetMinValue(0);
    f->SetMaxValue(10);
    // Sets the text again after format and limits, so the field holds exactly this text whatever
    // the setters did to it.
    f->setText(text);
    return f;
}

TEST_F(HandlerEdge, ErrorsOfTheNumericFieldsAreShownWhereTheHandlerStarts) {
    using Event = std::unique_ptr<QEvent>;
    // Each of these makes a new event per call, owned by the unique_ptr, so no case receives an
    // event that an earlier one has already handled.
    const auto release = [] {
        return Event(
            new QKeyEvent(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x")));
    };
    const auto leave = [] { return Event(new QFocusEvent(QEvent::FocusOut, Qt::TabFocusReason)); };
    const auto enter = [] {
        return Event(
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")));
    };
    // Each case makes its receiver and returns it with a check that the handler refused.
    using Made = std::pair<QObject*, std::function<bool()>>;
    // make builds the receiver only when its case runs. The check it returns keeps a plain pointer
    // to the receiver, so it is valid only until the receiver is deleted.
    const struct {
        const char* what;
        std::function<Made(QWidget*)> make;
        std::function<Event()> event;
        const char* shown;
    } cases[] = {
        {"key release over unreadable text",
         [](QWidget* form) -> Made {
             auto* f = FloatField(form, QStringLiteral("1,5x"));
             return {f, [f] { return f->text() == QStringLiteral("1,5x"); }};
         },
         release, "Strovia|'1,5x' ist kein gültiger Gleitkommawert"},
        {"leaving a float field with unreadable text",
         [](QWidget* form) -> Made {
             auto* f = FloatField(form, QStringLiteral("7x"));
             return {f, [f] { return f->text() == QStringLiteral("7x"); }};
         },
         leave, "Strovia|'7x' ist kein gültiger Gleitkommawert"},
        {"leaving a float field out of bounds",
         [](QWidget* form) -> Made {
             auto* f = FloatField(form, QStringLiteral("12"));
             return {f, [f] { return f->RangeError() && f->hasFocus(); }};
         },
         leave, "Strovia|Fehler bei Bereichsprüfung (0,000 .. 10,000)"},
        {"leaving an integer field out of bounds",
         [](QWidget* form) -> Made {
             auto* f = Field<TRangeEdit>(form, QString());
             f->SetMinValue(1900);
             f->SetMaxValue(2100);
             // The text goes in after the limits, so the field really holds 1850, below 1900, when
             // the focus event arrives.
             f->setText(QStringLiteral("1850"));
             return {f, [f] { return f->RangeError() && f->hasFocus(); }};
         },
         leave, "Strovia|Fehler bei Bereichsprüfung (1900 .. 2100)"},
        {"Enter in the number dialog over unreadable text",
         [](QWidget* form) -> Made {
             auto* dlg = new TInputFloatDialog(form);
             // The event goes to the dialog itself, not to this field, so it is the dialog's own
             // key handler that has to read the text and report.
             dlg->FloatEdit->setText(QStringLiteral("7x"));
             dlg->show();
             // Accepting would hide the dialog and set the result to Accepted; a refusal does
             // neither.
             return {dlg, [dlg] { return dlg->isVisible() && dlg->result() != QDialog::Accepted; }};
         },
         enter, "Strovia|'7x' ist kein gültiger Gleitkommawert"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is compared as a whole below, so entries or answers left from the case before
        // would spoil this one.
        ModalSeam::Reset();
        ModalSeam::Arm();
        ModalSeam::PushClick(QStringLiteral("btnOK"));
        const auto [receiver, refused] = c.make(&form);
        const Event event = c.event();
        bool escaped = false;
        try {
            // Called through QObject, where event() is public; in QWidget it is protected.
            // QApplication::sendEvent would go through notify, which this test wants to bypass.
            receiver->event(event.get());
        } catch (...) {
            escaped = true;
        }
        EXPECT_FALSE(escaped);
        EXPECT_EQ(ModalSeam::Log(), QStringList{QString::fromUtf8(c.shown)});
        // One log entry and no answer left: the box came exactly once.
        EXPECT_EQ(ModalSeam::Pending(), 0);
        EXPECT_TRUE(refused());
        // Must follow refused(), which still uses the receiver. Deleting it also takes it out of
        // the form before the next case.
        delete receiver;
    }
}

TEST_F(HandlerEdge, TheKeyThatClosedTheErrorBoxIsNoEdit) {
    auto* f = FloatField(&form, QStringLiteral("1,5x"));
    ModalSeam::PushResult(QDialog::Accepted);
    // The release of X finds the unreadable text and shows the first box, which uses up the only
    // answer.
    QTest::keyRelease(f, Qt::Key_X);
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    // The box took the press of Enter; its release comes to the field and asks nothing.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space})
        QTest::keyRelease(f, key);
    EXPECT_EQ(ModalSeam::Log().size(), 1);
    // Enter pressed in the field itself is checked as before.
    ModalSeam::PushResult(QDialog::Accepted);
    QTest::keyClick(f, Qt::Key_Return);
    // The click sends a press and a release, yet the log grows by just one entry.
    EXPECT_EQ(ModalSeam::Log().size(), 2);
}

TEST_F(HandlerEdge, TheEdgeShowsWhatTheBodyRaisesAndNothingElse) {
    // The int is no exception class with a message, so it gets the general text. The last row has
    // nothing to show and completes.
    const struct {
        const char* what;
        std::function<void()> body;
        bool completes;
        const char* shown;
    } cases[] = {
        {"a program error",
         [] { throw EConvertError(QStringLiteral("'a' ist kein gültiger Integerwert")); }, false,
         "Strovia|'a' ist kein gültiger Integerwert"},
        {"a foreign exception", [] { throw 42; }, false, "Strovia|Unbekannter Fehler"},
        {"no error", [] {}, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModalSeam::Reset();
        ModalSeam::Arm();
        // The body without an error gets no answer, so the log and the queue must both be empty
        // afterwards.
        if (c.shown) ModalSeam::PushClick(QStringLiteral("btnOK"));
        // The result tells whether the body ran to its end; an error has been shown by the time
        // false comes back.
        EXPECT_EQ(ShowingErrors(c.body), c.completes);
        EXPECT_EQ(ModalSeam::Log(),
                  c.shown ? QStringList{QString::fromUtf8(c.shown)} : QStringList());
        EXPECT_EQ(ModalSeam::Pending(), 0);
    }
}

} // namespace
