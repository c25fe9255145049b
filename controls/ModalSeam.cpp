// The one seam every modal question goes through, and the answers a test gives in advance.
#include "ModalSeam.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <deque>

namespace ModalSeam {
namespace {

struct State {
    std::deque<Answer> answers;
    QStringList log;
    bool armed = false;
    int unexpected = 0;
};

State& S() {
    // Built on first use, so answers can be pushed at any time.
    static State s;
    return s;
}

// A window titled "A" with labels "B" and "C" gives "A|B|C".
QString Describe(QDialog* dlg) {
    QStringList parts{dlg->windowTitle()};
    for (QLabel* l : dlg->findChildren<QLabel*>())
        if (!l->text().isEmpty()) parts << l->text();
    return parts.join(QLatin1Char('|'));
}

} // namespace

int Exec(QDialog* dlg) {
    State& s = S();
    if (s.answers.empty() && !s.armed) return dlg->exec();
    s.log << Describe(dlg);
    // An armed run without an answer must not block, so the dialog is counted and rejected
    // unshown.
    if (s.answers.empty()) {
        ++s.unexpected;
        dlg->setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    // Taken off the queue before it runs, so a dialog opened by this answer gets the next one.
    Answer a = std::move(s.answers.front());
    s.answers.pop_front();
    // As after a real modal loop, the window that was active gets its activation back.
    QPointer<QWidget> active = QApplication::activeWindow();
    // A reused dialog may still hold Accepted, which Click would return if its button closes
    // nothing.
    dlg->setResult(QDialog::Rejected);
    dlg->show();
    QApplication::processEvents();
    const int result = a(dlg);
    dlg->setResult(result);
    dlg->hide();
    if (active && active != dlg && active->isVisible()) {
        active->activateWindow();
        QApplication::processEvents();
    }
    return result;
}

int ExecTimed(QDialog* dlg, const std::function<int()>& run) {
    State& s = S();
    // Armed is not consulted here: without an answer, run decides and Unexpected stays unchanged.
    if (!s.answers.empty()) return Exec(dlg);
    s.log << Describe(dlg);
    return run();
}

void Push(Answer answer) {
    S().answers.push_back(std::move(answer));
}

void PushResult(int result) {
    // No button is pressed, so the dialog's done() does not run; PushClick goes through it when
    // the button accepts or rejects.
    Push([result](QDialog*) { return result; });
}

void PushClick(const QString& button) {
    Push([button](QDialog* dlg) { return Click(dlg, button); });
}

void Arm(bool armed) {
    S().armed = armed;
}
int Pending() {
    return static_cast<int>(S().answers.size());
}
const QStringList& Log() {
    return S().log;
}
int Unexpected() {
    return S().unexpected;
}

void Reset() {
    State& s = S();
    s.answers.clear();
    s.log.clear();
    s.unexpected = 0;
    s.armed = false;
}

// The object name goes first, then the caption without "&", so "OK" finds "&OK". Without a match
// nothing is clicked and the result stands as it was.
int Click(QDialog* dlg, const QString& button) {
    QAbstractButton* target = dlg->findChild<QAbstractButton*>(button);
    if (!target) {
        for (QAbstractButton* b : dlg->findChildren<QAbstractButton*>())
            if (b->text().remove(QLatin1Char('&')) == QString(button).remove(QLatin1Char('&'))) {
                target = b;
                break;
            }
    }
    if (target) target->click();
    QApplication::processEvents();
    return dlg->result();
}

} // namespace ModalSeam
