#pragma once
// The one seam through which every modal question of the program is shown. In normal use it
// runs the dialog's own modal loop. A test queues answers in advance: each question then takes
// the next answer instead of waiting for a person, so whole flows run unattended.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

namespace ModalSeam {

// An answer gets the dialog (shown, not modal), may fill or click its controls, and returns
// the modal result the question ends with.
using Answer = std::function<int(QDialog*)>;

// Shows dlg modally, or hands it to the next queued answer. Every modal dialog, message box
// and chooser of the program goes through here.
int Exec(QDialog* dlg);
// A box that closes itself after a while and does not block: a queued answer takes it like any
// question; without one it is logged and run shows it and waits (neither armed nor unexpected).
int ExecTimed(QDialog* dlg, const std::function<int()>& run);

// Test side.
void Push(Answer answer);
// Ends the next question with this result (e.g. QDialog::Accepted, or a message-box result).
void PushResult(int result);
// Clicks the button with this object name (or, failing that, this caption) in the next
// question and returns the dialog's result afterwards.
void PushClick(const QString& button);
// While armed, a question without a queued answer is logged as unexpected and rejected at
// once instead of blocking the test.
void Arm(bool armed = true);
int Pending();
// Title and texts of every question asked since the last Reset, one entry per question.
const QStringList& Log();
// Questions that came while armed without an answer.
int Unexpected();
void Reset();

// Clicks the button (object name, else caption) of dlg; returns dlg->result() afterwards.
int Click(QDialog* dlg, const QString& button);

} // namespace ModalSeam
