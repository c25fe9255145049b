#pragma once
// TImportDialog, the window "Import ASCII-Data": how a delimited text file is read, with the
// file's first lines and, for the first line read, what each assigned column holds.
#include "import/core/ImportOptions.h"
#include "store/DatColumns.h"

#include <QChar>
#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TSpotIndicator;

class TImportDialog : public QDialog {
    Q_OBJECT
public:
    // At most this many lines of the file are shown.
    static constexpr int PreviewLines = 9;
    // The field boxes show at most this much of a field (the import reads it whole): a box
    // holding megabytes would make every click slow.
    static constexpr int ShownFieldChars = 4096;

    explicit TImportDialog(QWidget* parent = nullptr);

    // Shows the window for AFilename with these options; on OK they are written back and the
    // result is true, on cancel nothing changes. A file that cannot be read is reported and
    // the window is not shown.
    bool Execute(const QString& AFilename, TImportOptions& Options);
    // The same with the six options one by one.
    bool Execute(const QString& AFilename, QChar& Delim, QChar& Quote, QChar& Dec, int& FLine,
                 int& TmKorr, TDatColOrder& Cols);

    bool IsNumberText(const QString& S) const;
    void UpdatePreview();

    // Handlers.
    void rbTabClick();
    void rbSpaceClick();
    void rbSemiClick();
    void rbCommaClick();
    void rbSlashClick();
    void rbOtherDelClick();
    void rbNoQuoteClick();
    void rbQuoteClick();
    void rbOtherQuoteClick();
    void rgDecimalClick();
    void SettingsChange();

    // Working fields.
    QChar NDel = QLatin1Char('\t');
    QChar NQuote = QChar(0);
    QChar DecSep = QLatin1Char('.');

    // Controls (object name = member name).
    QLineEdit* edFilename = nullptr;
    QGroupBox* gbDelim = nullptr;
    QRadioButton *rbTab = nullptr, *rbSpace = nullptr, *rbSemi = nullptr, *rbComma = nullptr,
                 *rbSlash = nullptr, *rbOtherDel = nullptr;
    QLineEdit* edDelim = nullptr;
    QGroupBox* gbQuote = nullptr;
    QRadioButton *rbNoQuote = nullptr, *rbQuote = nullptr, *rbOtherQuote = nullptr;
    QLineEdit* edQuote = nullptr;
    QGroupBox* gbLine = nullptr;
    QSpinBox* seLine = nullptr;
    QGroupBox* rgDecimal = nullptr; // items rbPunkt ("Punkt") and rbKomma ("Komma")
    QRadioButton *rbPunkt = nullptr, *rbKomma = nullptr;
    QGroupBox* gbColumns = nullptr;
    QSpinBox *seTmCol = nullptr, *seAdrCol = nullptr, *seEnCol = nullptr, *seSpCol = nullptr;
    QLineEdit *edTm = nullptr, *edAdr = nullptr, *edEn = nullptr, *edSp = nullptr;
    TSpotIndicator *siTm = nullptr, *siAdr = nullptr, *siEn = nullptr, *siSp = nullptr;
    QLabel *laDelta = nullptr, *laGesamt = nullptr;
    QPlainTextEdit* mePreview = nullptr;
    QSpinBox* seTimeKorr = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void ConnectControls();
    void FillPreview(const QStringList& lines);
    void SelectDelim(QChar d);
    void SelectQuote(QChar q);
    void TestColumn(QLineEdit* box, QSpinBox* col, TSpotIndicator* lamp);

    QStringList FLines; // the preview lines in full (the memo may show them cut)
};
