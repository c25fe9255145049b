// The progress window: position, width, shortened texts, status and error, keys.
#include "controls/ProgWind.h"
#include "controls/ModalSeam.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// Counts the cancel requests posted to it.
class TOwner : public QObject {
public:
    int cancels = 0;
    // The event is counted and still passed on, so the normal QObject handling stays intact.
    bool event(QEvent* e) override {
        if (e->type() == TProgressWindow::CancelEvent) ++cancels;
        return QObject::event(e);
    }
};

// The child widgets are looked up by object name on each call, so renaming one in the window makes
// these helpers return null. The window is a member and therefore new for each test, but shared by
// the passes of a loop inside one.
class ProgWind : public SeamTest {
protected:
    QProgressBar* Bar() { return w.findChild<QProgressBar*>(QStringLiteral("ProgressBar")); }
    QPushButton* Button() { return w.findChild<QPushButton*>(QStringLiteral("Button")); }
    QString Action() { return w.findChild<QLabel*>(QStringLiteral("ActionLabel"))->text(); }

    TProgressWindow w;
};

// The last two arguments of ShowWindow are the range, 10 to 500 here. Positions outside are moved
// to the nearer end, -5 to 10 and 501 to 500, and the last row shows that the bar may also go
// back.
TEST_F(ProgWind, PositionIsClampedAndTheEndPositionStaysFull) {
    w.ShowWindow(nullptr, QStringLiteral("Daten laden"), QStringLiteral("Monat: 01.2024"), 0, 10,
                 500);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Daten laden"));
    EXPECT_EQ(Bar()->value(), 10);
    const struct { int pos, shown; } cases[] = {{-5, 10}, {250, 250}, {501, 500}, {10, 10}};
    for (const auto& c : cases) {
        w.SetPosition(c.pos);
        EXPECT_EQ(Bar()->value(), c.shown) << c.pos;
    }
    // The end display replaces the range by one ending at 100 and fills it. A later position from
    // the old range, such as 400, then leaves the bar full.
    w.ShowEndPosition();
    EXPECT_EQ(Bar()->maximum(), 100);
    EXPECT_EQ(Bar()->value(), 100);
    w.SetPosition(400); // a second file into the same display
    EXPECT_EQ(Bar()->value(), 100);
}

TEST_F(ProgWind, WidthGrowsButNeverShrinks) {
    const int designed = w.width();
    w.ShowWindow(nullptr, QStringLiteral("t"), QStringLiteral("a"), 100, 0, 10);
    // The requested 100 is less than the designed width and is ignored.
    EXPECT_EQ(w.width(), designed);
    w.ShowWindow(nullptr, QStringLiteral("t"), QStringLiteral("a"), 600, 0, 10);
    // The request of 600 applies to the window with its frame, while the bar and the button are
    // laid out from the inner width.
    EXPECT_EQ(w.frameGeometry().width(), 600);
    EXPECT_EQ(Bar()->width(), w.width() - 10);
    EXPECT_EQ(Button()->x(), (w.width() - Button()->width()) / 2);
}

// Both ends of a path matter to the reader, the root and the file extension, so the dots must
// replace something between them.
TEST_F(ProgWind, LongActionIsShortenedInTheMiddle) {
    const QString path = QStringLiteral("/home/anna/Dokumente/Strovia/Archiv/2024/") +
                         QString(60, QLatin1Char('x')) + QStringLiteral("/EM05-2024-01.dat");
    w.ShowWindow(nullptr, QStringLiteral("t"), path, 0, 0, 10);
    const QString shown = Action();
    EXPECT_TRUE(shown.contains(QStringLiteral("..."))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("/home")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".dat")));
    EXPECT_LE(w.fontMetrics().horizontalAdvance(shown), w.width() - 16);
}

// Status shows its text in blue, shortened to the bar; Error in red and whole.
TEST_F(ProgWind, StatusIsBlueAndShortenedErrorIsRedAndWhole) {
    // Both calls write to the same label, so each replaces the text and colour of the one before.
    w.ShowWindow(nullptr, QStringLiteral("t"), QStringLiteral("a"), 0, 0, 10);
    auto* label = w.findChild<QLabel*>(QStringLiteral("StatusLabel"));
    const QString text = QStringLiteral("Die Datei /home/anna/Dokumente/Strovia/") +
                         QString(80, QLatin1Char('x')) + QStringLiteral(" ist nicht lesbar.");
    w.SetStatus(text);
    EXPECT_TRUE(label->styleSheet().contains(QStringLiteral("blue")));
    EXPECT_NE(label->text(), text);
    w.SetError(text);
    EXPECT_TRUE(label->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(label->text(), text);
}

TEST_F(ProgWind, TheBoldActionIsMeasuredInBoldAndFitsItsLabel) {
    auto* label = w.findChild<QLabel*>(QStringLiteral("ActionLabel"));
    // The test proves nothing if the label is not bold, hence the assertion before any measuring.
    ASSERT_TRUE(label->font().bold());
    // Wide letters: in bold they need clearly more room than in the plain font.
    const QString path = QStringLiteral("/home/anna/Dokumente/WWW/") +
                         QString(40, QLatin1Char('W')) +
                         QStringLiteral("/MMMMMMMM/EM05-2024-01.dat");
    // Width 0 keeps the designed size and 600 widens the same window, so the shortening has to
    // follow the current width.
    for (int width : {0, 600}) {
        SCOPED_TRACE(width);
        w.ShowWindow(nullptr, QStringLiteral("t"), path, width, 0, 10);
        const QString shown = Action();
        const QFontMetrics bold(label->font());
        // Measured with the label's own font, because the window's plain font would let a bold
        // text run over. The label's left margin is taken off on both sides.
        EXPECT_LE(bold.horizontalAdvance(shown), w.width() - 2 * label->x()) << shown.toStdString();
        EXPECT_LE(bold.horizontalAdvance(shown), label->width()) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(".dat")));
    }
}

TEST_F(ProgWind, EnterAndSpacePressTheFocusedButton) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        // A new owner per key starts the count at zero again, so exactly one cancel is expected in
        // each pass.
        TOwner owner;
        w.ShowWindow(&owner, QStringLiteral("t"), QStringLiteral("a"), 0, 0, 10);
        w.activateWindow();
        // The window must be active before the button can hold the focus that the key press relies
        // on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        Button()->setFocus();
        QTest::keyClick(Button(), key);
        // The cancel request is posted, not sent, so it reaches the owner only when events are
        // processed. This must also happen before owner goes out of scope.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.Stopped);
        EXPECT_EQ(owner.cancels, 1);
        // In the final state the same key acknowledges the end.
        ModalSeam::Push([&](QDialog* dlg) { return keytest::PressOn(dlg, QString(), key); });
        // CloseWindow waits for the user's acknowledgement, which the queued answer gives, so the
        // answer has to be pushed first.
        w.CloseWindow();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

// The one button has two meanings: during the run it asks for a cancel and leaves the window open,
// and after CloseWindow it confirms the end and closes it.
TEST_F(ProgWind, ButtonAsksToCancelThenAcknowledgesTheEnd) {
    TOwner owner;
    w.ShowWindow(&owner, QStringLiteral("t"), QStringLiteral("a"), 0, 0, 10);
    Button()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Stopped);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(owner.cancels, 1);
    // Neither Escape nor the frame end the running window.
    QTest::keyClick(&w, Qt::Key_Escape);
    // Closing is refused while the run lasts, because the window has to stay until CloseWindow is
    // called.
    w.close();
    EXPECT_TRUE(w.isVisible());

    QString action, button;
    // Starts as true so that the check below fails if the queued answer does not run.
    bool visibleAfterPress = true;
    // The answer runs inside CloseWindow, the moment at which the final texts are on display. It
    // reads them before pressing the button, since the press hides the window.
    ModalSeam::Push([&](QDialog* dlg) {
        action = Action();
        button = Button()->text();
        ModalSeam::Click(dlg, QStringLiteral("Button"));
        visibleAfterPress = dlg->isVisible();
        return dlg->result();
    });
    w.CloseWindow();
    EXPECT_EQ(action, QStringLiteral("Abbruch durch den Benutzer!"));
    EXPECT_EQ(button, QStringLiteral("OK"));
    EXPECT_FALSE(visibleAfterPress);
    // No answer left over means that CloseWindow really did ask once.
    EXPECT_EQ(ModalSeam::Pending(), 0);

    // Without an owner the press only sets the flag; a new run starts afresh.
    w.ShowWindow(nullptr, QStringLiteral("t"), QStringLiteral("a"), 0, 0, 10);
    EXPECT_FALSE(w.Stopped);
    EXPECT_FALSE(w.WStatus);
    EXPECT_EQ(Button()->text(), QStringLiteral("Abbrechen"));
    Button()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.Stopped);
    // The earlier owner is no longer addressed after a start with a null owner, so its count stays
    // at 1.
    EXPECT_EQ(owner.cancels, 1);
}

} // namespace
