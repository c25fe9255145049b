// The export's format window "Import-/Exportformat".
#include "ExportDlg.h"

#include "controls/ModalSeam.h"
#include "controls/NumUpDown.h"
#include "controls/NumberEd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// DelimGroup items in their on-screen order.
enum { diSpace, diSemicolon, diOther, diComma, diTab };

} // namespace

// Builds the controls and their connections once. Nothing is checked here: Execute picks the
// choices and shows or hides the extra fields before each showing.
TExportDialog::TExportDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(QStringLiteral("Import-/Exportformat"));
    // These flags replace the whole set, so Qt::Dialog is named again to keep this a window of its
    // own.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    DelimGroup = new QGroupBox(QStringLiteral("Zeichen zwischen den Spalten"), this);
    DelimGroup->setObjectName(QStringLiteral("DelimGroup"));
    DelimButtons = new QButtonGroup(this);
    auto* grid = new QGridLayout(DelimGroup);
    const QStringList items{QStringLiteral("Leerzeichen"), QStringLiteral("Semikolon"),
                            QStringLiteral("anderes"), QStringLiteral("Komma"),
                            QStringLiteral("Tab")};
    // The index becomes the button's id, so the texts must stand in the order of the enum: i = 3
    // is "Komma" and diComma. It also gives the place: i = 2 goes to row 2, column 0, and i = 3 to
    // row 0, column 1.
    for (int i = 0; i < items.size(); ++i) {
        auto* rb = new QRadioButton(items[i], DelimGroup);
        rb->setObjectName(QStringLiteral("DelimItem%1").arg(i));
        DelimButtons->addButton(rb, i);
        // Two columns, filled column by column.
        grid->addWidget(rb, i % 3, i / 3);
    }
    DelChar = new QLineEdit(DelimGroup);
    DelChar->setObjectName(QStringLiteral("DelChar"));
    // The separator is a single QChar.
    DelChar->setMaxLength(1);
    DelChar->setFixedWidth(32);
    // Five items leave this cell free, just beside "anderes".
    grid->addWidget(DelChar, 2, 1);

    SpaltGroup = new QGroupBox(QStringLiteral("Spaltenbreite"), this);
    SpaltGroup->setObjectName(QStringLiteral("SpaltGroup"));
    SpaltButtons = new QButtonGroup(this);
    auto* spalt = new QHBoxLayout(SpaltGroup);
    auto* rbFest = new QRadioButton(QStringLiteral("fest"), SpaltGroup);
    rbFest->setObjectName(QStringLiteral("SpaltItem0"));
    auto* rbVar = new QRadioButton(QStringLiteral("variabel"), SpaltGroup);
    rbVar->setObjectName(QStringLiteral("SpaltItem1"));
    // Id 0 stands for the fixed width; Execute and SpaltGroupClick compare with it.
    SpaltButtons->addButton(rbFest, 0);
    SpaltButtons->addButton(rbVar, 1);
    reColWidth = new TRangeEdit(SpaltGroup);
    reColWidth->setObjectName(QStringLiteral("reColWidth"));
    reColWidth->SetMinValue(1);
    reColWidth->SetMaxValue(999);
    reColWidth->SetValue(1);
    reColWidth->setFixedWidth(48);
    udColWidth = new TNumUpDown(SpaltGroup);
    udColWidth->setObjectName(QStringLiteral("udColWidth"));
    udColWidth->SetAssociate(reColWidth);
    auto* widthBox = new QHBoxLayout;
    widthBox->setSpacing(0);
    widthBox->addWidget(reColWidth);
    widthBox->addWidget(udColWidth);
    auto* choices = new QVBoxLayout;
    choices->addWidget(rbFest);
    choices->addWidget(rbVar);
    spalt->addLayout(choices);
    spalt->addLayout(widthBox);
    spalt->addStretch();

    EncloseCB = new QCheckBox(QStringLiteral("Mit Umschließungszeichen (\")"), this);
    EncloseCB->setObjectName(QStringLiteral("EncloseCB"));

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Abbrechen"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* main = new QVBoxLayout(this);
    main->addWidget(DelimGroup);
    main->addWidget(SpaltGroup);
    main->addWidget(EncloseCB);
    main->addStretch();
    main->addLayout(buttons);
    setFixedSize(246, 257);

    // idClicked follows the user's clicks but not setChecked, so Execute has to set the visibility
    // of the fields itself.
    connect(DelimButtons, &QButtonGroup::idClicked, this, [this] { DelimGroupClick(); });
    connect(SpaltButtons, &QButtonGroup::idClicked, this, [this] { SpaltGroupClick(); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// The references carry the values in and out. They are written only after the window was accepted,
// so a cancelled window leaves the caller's format as it was.
bool TExportDialog::Execute(const QString& Titel, QChar& Delim, int& ColWidth, bool& Fill,
                            bool& Enclose) {
    if (!Titel.isEmpty()) setWindowTitle(Titel);
    // Without a click on another separator this is also the result.
    NDel = Delim;
    // The window can be run again: a character from an earlier run must not reappear under
    // "anderes".
    DelChar->clear();
    DelChar->setVisible(false);
    // A character without a button of its own stays with "anderes": '|' checks that item and is
    // shown in DelChar.
    int item = diOther;
    if (Delim == QLatin1Char('\t'))
        item = diTab;
    else if (Delim == QLatin1Char(' '))
        item = diSpace;
    else if (Delim == QLatin1Char(','))
        item = diComma;
    else if (Delim == QLatin1Char(';'))
        item = diSemicolon;
    DelimButtons->button(item)->setChecked(true);
    if (item == diOther) {
        DelChar->setText(QString(Delim));
        DelChar->setVisible(true);
    }
    SpaltButtons->button(Fill ? 0 : 1)->setChecked(true);
    EncloseCB->setChecked(Enclose);
    // Set even while hidden, so that a switch to "fest" starts from the caller's width.
    reColWidth->SetValue(ColWidth);
    reColWidth->setVisible(Fill);
    udColWidth->setVisible(Fill);
    OKBtn->setFocus();

    if (ModalSeam::Exec(this) != QDialog::Accepted) return false;
    // The typed character is read only now, as DelimGroupClick stores none for "anderes". After a
    // click on "Semikolon" and then on "anderes", NDel still holds ';' until it is replaced here.
    if (DelimButtons->checkedId() == diOther) {
        // An empty field names no character: the separator stays what it was.
        NDel = DelChar->text().isEmpty() ? Delim : DelChar->text().at(0);
    }
    Delim = NDel;
    Fill = SpaltButtons->checkedId() == 0;
    // With variable width the caller's ColWidth is kept for a later return to fixed columns.
    if (Fill) ColWidth = static_cast<int>(reColWidth->Value());
    Enclose = EncloseCB->isChecked();
    return true;
}

// Notes the separator of the clicked item in NDel; the caller's value changes only in Execute.
void TExportDialog::DelimGroupClick() {
    switch (DelimButtons->checkedId()) {
    // Returns before the field is hidden below and leaves NDel alone, since the character is not
    // typed yet.
    case diOther:
        DelChar->setVisible(true);
        return;
    case diSpace:
        NDel = QLatin1Char(' ');
        break;
    case diSemicolon:
        NDel = QLatin1Char(';');
        break;
    case diComma:
        NDel = QLatin1Char(',');
        break;
    case diTab:
        NDel = QLatin1Char('\t');
        break;
    }
    // Hiding keeps the text, so it is there again when the user returns to "anderes".
    DelChar->setVisible(false);
}

void TExportDialog::SpaltGroupClick() {
    const bool fest = SpaltButtons->checkedId() == 0;
    reColWidth->setVisible(fest);
    udColWidth->setVisible(fest);
}
