// Opening the import options window and its click handlers.
#include "import/ImportDlg.h"

#include "controls/ButtonKeys.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "import/core/TextLines.h"
#include "util/FileUtils.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// The memo shows at most this much of a line; the field boxes cut the line themselves.
constexpr int ShownLineChars = 4096;
} // namespace

// Loads the import options into the window, keeps them in step with the clicks and hands them back
// on OK. Execute reads the first lines of the file, copies the options into NDel, NQuote, DecSep
// and the spin boxes, and opens the window; showEvent then draws the first preview. A click on a
// radio button updates one of the three working fields and calls UpdatePreview. The caller's
// options stay untouched until the window is accepted, when a new set is built from the fields and
// boxes.
TImportDialog::TImportDialog(QWidget* parent) : QDialog(parent) {
    BuildControls();
    ConnectControls();
}

void TImportDialog::FillPreview(const QStringList& lines) {
    FLines = lines;
    if (FLines.isEmpty()) FLines << QString(); // an empty file still shows one line
    QStringList shown;
    for (const QString& l : FLines) shown << l.left(ShownLineChars);
    mePreview->setPlainText(shown.join(QLatin1Char('\n')));
}

void TImportDialog::SelectDelim(QChar d) {
    // A delimiter without a button of its own, such as '|', falls to rbOtherDel and appears in the
    // edit. NDel is not set here; Execute does that itself.
    QRadioButton* rb = d == QLatin1Char('\t')  ? rbTab
                       : d == QLatin1Char(' ') ? rbSpace
                       : d == QLatin1Char(',') ? rbComma
                       : d == QLatin1Char('/') ? rbSlash
                       : d == QLatin1Char(';') ? rbSemi
                                               : rbOtherDel;
    rb->setChecked(true);
    if (rb == rbOtherDel) edDelim->setText(QString(d));
    edDelim->setVisible(rb == rbOtherDel);
}

void TImportDialog::SelectQuote(QChar q) {
    // The null character stands for no quoting, so it selects "kein" and does not reach the edit.
    QRadioButton* rb = q.unicode() == 0        ? rbNoQuote
                       : q == QLatin1Char('"') ? rbQuote
                                               : rbOtherQuote;
    rb->setChecked(true);
    if (rb == rbOtherQuote) edQuote->setText(QString(q));
    edQuote->setVisible(rb == rbOtherQuote);
}

bool TImportDialog::Execute(const QString& AFilename, QChar& Delim, QChar& Quote, QChar& Dec,
                            int& FLine, int& TmKorr, TDatColOrder& Cols) {
    // The window works on this copy, so the six references keep their values after a cancel or a
    // read error.
    TImportOptions o = MakeImportOptions(Delim, Quote, Dec, FLine, TmKorr, Cols);
    if (!Execute(AFilename, o)) return false;
    Delim = o.Delim;
    Quote = o.Quote;
    Dec = o.Dec;
    FLine = o.FLine;
    TmKorr = o.TmKorr;
    Cols = o.Cols;
    return true;
}

bool TImportDialog::Execute(const QString& AFilename, TImportOptions& Options) {
    const QChar Delim = Options.Delim, Quote = Options.Quote, Dec = Options.Dec;
    const TDatColOrder& Cols = Options.Cols;
    // Read before any control is touched, so a file that fails leaves the window as it was.
    const TResult<QStringList> lines = ReadFirstLines(AFilename, PreviewLines);
    if (!lines) {
        ErrorDialog(lines.error());
        return false;
    }
    edFilename->setText(ShortenPath(AFilename, 35));
    NDel = Delim;
    NQuote = Quote;
    edDelim->clear();
    edQuote->clear();
    // setValue clamps to the range of the box: an FLine of 0 becomes 1, and on OK 1 goes back. The
    // previews these changes trigger return at once while the window is not visible.
    seLine->setValue(Options.FLine);
    seTimeKorr->setValue(Options.TmKorr);
    seTmCol->setValue(Cols[dcTime]);
    seAdrCol->setValue(Cols[dcAdr]);
    seEnCol->setValue(Cols[dcEnergy]);
    seSpCol->setValue(Cols[dcPeakPower]);
    mePreview->clear();
    FillPreview(lines.value());
    SelectDelim(Delim);
    DecSep = Dec;
    // Any other separator stays in DecSep and leaves both buttons as they are.
    if (Dec == QLatin1Char(','))
        rbKomma->setChecked(true);
    else if (Dec == QLatin1Char('.'))
        rbPunkt->setChecked(true);
    SelectQuote(Quote);
    FocusFirstField(this);

    if (ModalSeam::Exec(this) != QDialog::Accepted) return false;
    // The columns come from the boxes and can differ from Cols without any user input: the preview
    // resets an assigned column without text to 0, or to 1 for the energy.
    Options = MakeImportOptions(
        NDel, NQuote, DecSep, seLine->value(), seTimeKorr->value(),
        {seTmCol->value(), seAdrCol->value(), seEnCol->value(), seSpCol->value()});
    return true;
}

void TImportDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt already counts the window as visible here, so UpdatePreview does its work now.
    SettingsChange();
}

namespace {
// For the choices with a fixed character. The edit is hidden but keeps its text, so a later click
// on "andere" takes it up again.
void Choose(QChar& field, QChar value, QLineEdit* hide) {
    field = value;
    hide->hide();
}
} // namespace

void TImportDialog::rbTabClick() {
    Choose(NDel, QLatin1Char('\t'), edDelim);
    UpdatePreview();
}
void TImportDialog::rbSpaceClick() {
    Choose(NDel, QLatin1Char(' '), edDelim);
    UpdatePreview();
}
void TImportDialog::rbSemiClick() {
    Choose(NDel, QLatin1Char(';'), edDelim);
    UpdatePreview();
}
void TImportDialog::rbCommaClick() {
    Choose(NDel, QLatin1Char(','), edDelim);
    UpdatePreview();
}
void TImportDialog::rbSlashClick() {
    Choose(NDel, QLatin1Char('/'), edDelim);
    UpdatePreview();
}
void TImportDialog::rbNoQuoteClick() {
    // With 0, UpdatePreview splits the line by NextField instead of NextQuotedField.
    Choose(NQuote, QChar(0), edQuote);
    UpdatePreview();
}
void TImportDialog::rbQuoteClick() {
    Choose(NQuote, QLatin1Char('"'), edQuote);
    UpdatePreview();
}

namespace {
// "andere": the first character typed, else the fallback; the edit then shows exactly it.
QChar TakeOther(QLineEdit* ed, QChar fallback) {
    const QString t = ed->text();
    const QChar c = t.isEmpty() ? fallback : t.at(0);
    ed->setText(QString(c));
    ed->show();
    return c;
}
} // namespace

void TImportDialog::rbOtherDelClick() {
    NDel = TakeOther(edDelim, QLatin1Char(','));
    UpdatePreview();
}
void TImportDialog::rbOtherQuoteClick() {
    NQuote = TakeOther(edQuote, QLatin1Char('\''));
    UpdatePreview();
}
void TImportDialog::rgDecimalClick() {
    // Serves both buttons; rbKomma already has its new state when the click arrives.
    DecSep = rbKomma->isChecked() ? QLatin1Char(',') : QLatin1Char('.');
    UpdatePreview();
}
void TImportDialog::SettingsChange() {
    UpdatePreview();
}
