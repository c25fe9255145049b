// The controls of the import options window and their wiring.
#include "import/ImportDlg.h"

#include "controls/Indicators.h"
#include "controls/Named.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <limits>

namespace {
// Creates the controls of the import options window, arranges them and connects them to their
// handlers. The small helpers make one kind of control each, with its name and limits, and
// BuildControls puts them into nested layouts from the file name at the top to the buttons at the
// bottom. ConnectControls uses the pointers that BuildControls stores in the members, so it has to
// run second. Radio buttons lead to their own handlers, while most spin boxes share
// SettingsChange, which redraws the preview.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
    return Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
}

QSpinBox* Spin(QWidget* parent, const char* name, int lo, int hi) {
    QSpinBox* s = Named(new QSpinBox(parent), name);
    // The range holds for values set by code as well as typed ones, since setValue clamps: 0 sent
    // to a box from 1 to 99 becomes 1.
    s->setRange(lo, hi);
    return s;
}

QLineEdit* ReadOnly(QWidget* parent, const char* name) {
    QLineEdit* e = Named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    // The same limit to which UpdatePreview cuts a field, so that what it passes on fits whole.
    e->setMaxLength(TImportDialog::ShownFieldChars);
    return e;
}

QLineEdit* OneChar(QWidget* parent, const char* name) {
    QLineEdit* e = Named(new QLineEdit(parent), name);
    e->setMaxLength(1);
    e->setFixedWidth(28);
    // An explicit hide keeps the edit hidden when the window itself is shown, until "andere" is
    // selected.
    e->hide();
    return e;
}
} // namespace

void TImportDialog::BuildControls() {
    setObjectName(QStringLiteral("ImportDialog"));
    setWindowTitle(QStringLiteral("Import ASCII-Data"));
    setFixedSize(401, 462);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(4);
    edFilename = ReadOnly(this, "edFilename");
    top->addWidget(edFilename);

    auto* row1 = new QHBoxLayout;
    gbDelim = Named(new QGroupBox(QStringLiteral("Spalten-Trenner"), this), "gbDelim");
    auto* gd = new QGridLayout(gbDelim);
    // Qt makes radio buttons with the same parent exclusive. Each set therefore has its own group
    // box as parent; with a shared one, choosing a quote would clear the delimiter.
    rbTab = Radio(gbDelim, "rbTab", "Tab");
    rbSpace = Radio(gbDelim, "rbSpace", "Leerzeichen");
    rbSemi = Radio(gbDelim, "rbSemi", "Semikolon");
    rbComma = Radio(gbDelim, "rbComma", "Komma");
    rbSlash = Radio(gbDelim, "rbSlash", "Schrägstrich");
    rbOtherDel = Radio(gbDelim, "rbOtherDel", "andere");
    edDelim = OneChar(gbDelim, "edDelim");
    gd->addWidget(rbTab, 0, 0);
    gd->addWidget(rbSpace, 1, 0);
    gd->addWidget(rbSemi, 2, 0);
    gd->addWidget(rbComma, 0, 1);
    gd->addWidget(rbSlash, 1, 1);
    // Button and edit share one grid cell, and the stretch holds them together at the left.
    auto* other = new QHBoxLayout;
    other->addWidget(rbOtherDel);
    other->addWidget(edDelim);
    other->addStretch();
    gd->addLayout(other, 2, 1);
    // The factors 3 and 2 divide the width of the row; the delimiters, in two columns, get the
    // larger part.
    row1->addWidget(gbDelim, 3);

    gbQuote = Named(new QGroupBox(QStringLiteral("Feldbegrenzer"), this), "gbQuote");
    auto* gq = new QVBoxLayout(gbQuote);
    rbNoQuote = Radio(gbQuote, "rbNoQuote", "kein");
    rbQuote = Radio(gbQuote, "rbQuote", "Anführungsz.");
    rbOtherQuote = Radio(gbQuote, "rbOtherQuote", "andere");
    edQuote = OneChar(gbQuote, "edQuote");
    gq->addWidget(rbNoQuote);
    gq->addWidget(rbQuote);
    auto* otherQ = new QHBoxLayout;
    otherQ->addWidget(rbOtherQuote);
    otherQ->addWidget(edQuote);
    otherQ->addStretch();
    gq->addLayout(otherQ);
    row1->addWidget(gbQuote, 2);
    top->addLayout(row1);

    auto* row2 = new QHBoxLayout;
    gbLine = Named(new QGroupBox(QStringLiteral("Lese Daten ab"), this), "gbLine");
    auto* gl = new QHBoxLayout(gbLine);
    gl->addWidget(new QLabel(QStringLiteral("Zeile:"), gbLine));
    // Lines count from 1, as UpdatePreview reads FLines.at(n - 1). The upper limit goes far beyond
    // the nine preview lines, so the data may start below what the memo shows.
    seLine = Spin(gbLine, "seLine", 1, 99999);
    gl->addWidget(seLine);
    row2->addWidget(gbLine);
    rgDecimal = Named(new QGroupBox(QStringLiteral("Dezimaltrenner"), this), "rgDecimal");
    auto* gdec = new QGridLayout(rgDecimal);
    rbPunkt = Radio(rgDecimal, "rbPunkt", "Punkt");
    rbKomma = Radio(rgDecimal, "rbKomma", "Komma");
    // Agrees with the initial '.' in DecSep, and leaves one button checked even if Execute is
    // given a separator that has none.
    rbPunkt->setChecked(true);
    gdec->addWidget(rbPunkt, 0, 0);
    gdec->addWidget(rbKomma, 0, 1);
    row2->addWidget(rgDecimal);
    top->addLayout(row2);

    gbColumns = Named(new QGroupBox(QStringLiteral("Spalten"), this), "gbColumns");
    auto* gc = new QGridLayout(gbColumns);
    // The spin box, field box and lamp come as references to the members, so that addRow can store
    // the new pointers in them. lo is the lowest column number the row accepts.
    auto addRow = [&](int r, QLabel* label, QSpinBox*& spin, const char* spinName, int lo,
                      QLineEdit*& box, const char* boxName, TSpotIndicator*& lamp,
                      const char* lampName) {
        spin = Spin(gbColumns, spinName, lo, 99);
        spin->setMinimumWidth(56);
        box = ReadOnly(gbColumns, boxName);
        lamp = Named(new TSpotIndicator(gbColumns), lampName);
        lamp->setFixedSize(16, 16);
        // Off is green and on is red because TestColumn switches the lamp on for text that is not
        // a number.
        lamp->SetColorOff(Qt::green);
        lamp->SetColorOn(Qt::red);
        gc->addWidget(label, r, 0);
        gc->addWidget(spin, r, 1);
        gc->addWidget(box, r, 2);
        gc->addWidget(lamp, r, 3);
    };
    // These two labels are members because UpdatePreview changes their text: an address of 8 gives
    // "Energie" and "Spitze", one of 9 gives "Verbrauch" and "Zählerstand".
    laDelta = Named(new QLabel(QStringLiteral("Energie:"), gbColumns), "laDelta");
    laGesamt = Named(new QLabel(QStringLiteral("Spitze:"), gbColumns), "laGesamt");
    // Time and energy need a column, so their boxes start at 1; address and peak start at 0, which
    // matches no field and leaves them unassigned.
    addRow(0, new QLabel(QStringLiteral("Zeit:"), gbColumns), seTmCol, "seTmCol", 1, edTm, "edTm",
           siTm, "siTm");
    addRow(1, new QLabel(QStringLiteral("Adr.:"), gbColumns), seAdrCol, "seAdrCol", 0, edAdr,
           "edAdr", siAdr, "siAdr");
    // The limit of 1 also ends the reset in TestColumn: setValue(0) leaves this box at 1, and once
    // it stands there no further valueChanged follows.
    addRow(2, laDelta, seEnCol, "seEnCol", 1, edEn, "edEn", siEn, "siEn");
    addRow(3, laGesamt, seSpCol, "seSpCol", 0, edSp, "edSp", siSp, "siSp");
    // Holds the rows at their natural height, so that the memo, added with stretch 1, takes the
    // height left in the fixed window.
    gbColumns->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    top->addWidget(gbColumns);

    top->addWidget(new QLabel(QStringLiteral("Import-Datei:"), this));
    mePreview = Named(new QPlainTextEdit(this), "mePreview");
    mePreview->setReadOnly(true);
    // Without wrapping, a line of the file stays one line of the memo, and the number for seLine
    // can be counted off there.
    mePreview->setLineWrapMode(QPlainTextEdit::NoWrap);
    mePreview->setMinimumHeight(60);
    top->addWidget(mePreview, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Zeitkorrektur:"), this));
    seTimeKorr = Spin(this, "seTimeKorr", -12, 12);
    bottom->addWidget(seTimeKorr);
    bottom->addWidget(new QLabel(QStringLiteral("Stunde"), this));
    bottom->addStretch();
    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Named(new QPushButton(QStringLiteral("Abbrechen"), this), "CancelBtn");
    bottom->addWidget(OKBtn);
    bottom->addWidget(CancelBtn);
    top->addLayout(bottom);
}

void TImportDialog::ConnectControls() {
    // clicked follows a user's click but not setChecked, so SelectDelim and SelectQuote can set
    // the buttons without running these handlers.
    connect(rbTab, &QRadioButton::clicked, this, &TImportDialog::rbTabClick);
    connect(rbSpace, &QRadioButton::clicked, this, &TImportDialog::rbSpaceClick);
    connect(rbSemi, &QRadioButton::clicked, this, &TImportDialog::rbSemiClick);
    connect(rbComma, &QRadioButton::clicked, this, &TImportDialog::rbCommaClick);
    connect(rbSlash, &QRadioButton::clicked, this, &TImportDialog::rbSlashClick);
    connect(rbOtherDel, &QRadioButton::clicked, this, &TImportDialog::rbOtherDelClick);
    connect(rbNoQuote, &QRadioButton::clicked, this, &TImportDialog::rbNoQuoteClick);
    connect(rbQuote, &QRadioButton::clicked, this, &TImportDialog::rbQuoteClick);
    connect(rbOtherQuote, &QRadioButton::clicked, this, &TImportDialog::rbOtherQuoteClick);
    connect(rbPunkt, &QRadioButton::clicked, this, &TImportDialog::rgDecimalClick);
    connect(rbKomma, &QRadioButton::clicked, this, &TImportDialog::rgDecimalClick);
    // valueChanged also follows setValue in code. That is how a reset in TestColumn redraws the
    // preview: address column 7 on a line of three fields falls to 0. seTimeKorr is not in the
    // list, as the preview does not use it.
    for (QSpinBox* s : {seLine, seTmCol, seAdrCol, seEnCol, seSpCol})
        connect(s, &QSpinBox::valueChanged, this, &TImportDialog::SettingsChange);
    // accept and reject set the result that Execute compares once the window has closed; only
    // accept leads to the options being written back.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}
