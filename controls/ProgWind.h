#pragma once
// A small window that shows what a long operation is doing: action, status, a bar and a
// button that asks to cancel (later: acknowledges the end).
#include <QDialog>
#include <QEvent>

class QFontMetrics;
class QLabel;
class QProgressBar;
class QPushButton;

class TProgressWindow : public QDialog {
    Q_OBJECT
public:
    // Posted to the owner when the button is pressed while the operation runs.
    static constexpr QEvent::Type CancelEvent = QEvent::Type(QEvent::User + 1);

    explicit TProgressWindow(QWidget* parent = nullptr);

    // Shows the window without blocking. AWidth widens it (never narrows); the bar runs from
    // AMin to AMax. CfHandle (may be null) receives CancelEvent.
    void ShowWindow(QObject* CfHandle, const QString& ATitle, const QString& AAction, int AWidth,
                    int AMin, int AMax);
    // Clamped to the bar's range.
    void SetPosition(int Value);
    // The bar full; afterwards its maximum is 100.
    void ShowEndPosition();
    void SetAction(const QString& S);
    // Blue, shortened to the bar's width.
    void SetStatus(const QString& S);
    // Red, in full.
    void SetError(const QString& S);
    // Lets the window paint while the caller works; user input waits, so no handler can start
    // another operation in the middle of this one.
    void Update();
    // Turns the window into its final state and waits until the user presses "OK".
    void CloseWindow();

    QObject* FHandle = nullptr;
    bool WStatus = false;
    bool Stopped = false;

    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ButtonClick();
    void CentreButton(int width);

    QLabel* ActionLabel;
    QLabel* StatusLabel;
    QProgressBar* ProgressBar;
    QPushButton* Button;
};

// Replaces middle characters of S by "..." until it is at most width pixels wide in fm.
QString ShortenMiddle(const QString& S, const QFontMetrics& fm, int width);
