// The progress window: action, status, a bar and a button while a long operation runs.
#include "ProgWind.h"

#include "controls/ButtonKeys.h"
#include "controls/ModalSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

namespace {
// Runs a small status dialog through two states told apart by WStatus. ShowWindow resets the
// flags, lays the dialog out and shows it without blocking; the working code then feeds texts and
// positions and calls Update so that they get painted. Meanwhile the button sets Stopped and posts
// CancelEvent to FHandle. CloseWindow switches to the final state, in which the button reads "OK"
// and the dialog runs modally until it is ended.
constexpr int kLeft = 8;
} // namespace

// Tries ever shorter versions and returns the first that fits, so the longest one wins. Half of
// the kept characters, rounded down, come from the head: "abcdefghij" with keep = 5 becomes
// "ab...hij".
QString ShortenMiddle(const QString& S, const QFontMetrics& fm, int width) {
    if (fm.horizontalAdvance(S) <= width) return S;
    const QString dots = QStringLiteral("...");
    // Keep as many characters as fit, a little more of the end (the file name) than the head.
    for (qsizetype keep = S.size() - 1; keep > 0; --keep) {
        const qsizetype head = keep / 2;
        const QString t = S.left(head) + dots + S.right(keep - head);
        if (fm.horizontalAdvance(t) <= width) return t;
    }
    return dots;
}

TProgressWindow::TProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QStringLiteral("Status"));
    ActionLabel = new QLabel(QStringLiteral("ActionLabel"), this);
    ActionLabel->setObjectName(QStringLiteral("ActionLabel"));
    QFont bold = ActionLabel->font();
    bold.setBold(true);
    ActionLabel->setFont(bold);
    ActionLabel->setGeometry(kLeft, 8, 360 - 2 * kLeft, 18);
    StatusLabel = new QLabel(QStringLiteral("StatusLabel"), this);
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setGeometry(kLeft, 28, 360 - 2 * kLeft, 18);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setGeometry(5, 50, 350, 14);
    Button = new QPushButton(QStringLiteral("Abbrechen"), this);
    Button->setObjectName(QStringLiteral("Button"));
    Button->setAutoDefault(false);
    Button->setGeometry(0, 71, 100, 26);
    connect(Button, &QPushButton::clicked, this, &TProgressWindow::ButtonClick);
    setFixedSize(360, 104);
    CentreButton(width());
    UseButtonKeys(this);
}

void TProgressWindow::ShowWindow(QObject* CfHandle, const QString& ATitle, const QString& AAction,
                                 int AWidth, int AMin, int AMax) {
    Stopped = false;
    WStatus = false;
    FHandle = CfHandle;
    // AWidth includes the frame but setFixedWidth does not, so the frame's share is taken off:
    // width 360, frame width 376 and AWidth 400 give 384.
    if (AWidth > frameGeometry().width()) setFixedWidth(width() + AWidth - frameGeometry().width());
    const int w = width();
    setWindowTitle(ATitle);
    ActionLabel->setFixedWidth(w - 2 * kLeft);
    StatusLabel->setFixedWidth(w - 2 * kLeft);
    // Measured in the label's bold font, which is wider than the window's.
    ActionLabel->setText(
        ShortenMiddle(AAction, ActionLabel->fontMetrics(), w - 2 * ActionLabel->x()));
    SetStatus(QString());
    ProgressBar->setFixedWidth(w - 10);
    // The range has to be set before the position, which is clamped to it: with AMin = 10 the bar
    // starts at 10, not 0.
    ProgressBar->setRange(AMin, AMax);
    SetPosition(0);
    Button->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, this));
    Button->setText(QStringLiteral("Abbrechen"));
    CentreButton(w);
    if (!isVisible() && parentWidget()) {
        QRect r(QPoint(), frameGeometry().size());
        r.moveCenter(parentWidget()->window()->frameGeometry().center());
        move(r.topLeft());
    }
    show();
}

// QProgressBar ignores a value outside its range, so an overshoot would leave the bar where it
// was. Clamped, 60 in a range of 0 to 50 shows 50.
void TProgressWindow::SetPosition(int Value) {
    ProgressBar->setValue(std::clamp(Value, ProgressBar->minimum(), ProgressBar->maximum()));
}

void TProgressWindow::ShowEndPosition() {
    // Qt resets a bar whose value leaves the range, so settle the maximum first.
    ProgressBar->setMaximum(100);
    ProgressBar->setValue(100);
}

void TProgressWindow::SetAction(const QString& S) {
    ActionLabel->setText(S);
}

void TProgressWindow::SetStatus(const QString& S) {
    StatusLabel->setStyleSheet(QStringLiteral("color: blue"));
    StatusLabel->setText(ShortenMiddle(S, StatusLabel->fontMetrics(), ProgressBar->width()));
}

void TProgressWindow::SetError(const QString& S) {
    StatusLabel->setStyleSheet(QStringLiteral("color: red"));
    StatusLabel->setText(S);
}

void TProgressWindow::Update() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TProgressWindow::CloseWindow() {
    // Qt applies a changed modality only when a window is shown anew, so the window that
    // ShowWindow opened is hidden before the modal run.
    if (isVisible()) hide();
    if (Stopped) SetAction(QStringLiteral("Abbruch durch den Benutzer!"));
    // Must be set before the modal run, or the button would post CancelEvent instead of ending the
    // dialog.
    WStatus = true;
    Button->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton, nullptr, this));
    Button->setText(QStringLiteral("OK"));
    QApplication::beep();
    if (parentWidget()) parentWidget()->window()->raise();
    ModalSeam::Exec(this);
}

// The click that acknowledges the end sets Stopped too, so the flag tells of a cancellation only
// until CloseWindow runs the dialog. With a null FHandle a cancel click leaves nothing but the
// flag.
void TProgressWindow::ButtonClick() {
    Stopped = true;
    if (WStatus)
        accept();
    else if (FHandle)
        QCoreApplication::postEvent(FHandle, new QEvent(CancelEvent));
}

// Neither Escape nor the frame ends the window; only its button does, in the final state.
void TProgressWindow::reject() {
    if (WStatus) QDialog::reject();
}

void TProgressWindow::closeEvent(QCloseEvent* event) {
    if (WStatus)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TProgressWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    CentreButton(frameGeometry().width());
}

// Moves only x and keeps the y given in the constructor: width 360 and a button of 100 give x =
// 130.
void TProgressWindow::CentreButton(int width) {
    Button->move((width - Button->width()) / 2, Button->y());
}
