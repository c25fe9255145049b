// The choice box: a question, free-text buttons and a cancel button.
#include "SelectDlg.h"

#include "controls/ButtonKeys.h"
#include "controls/ModalSeam.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <memory>

namespace {
// Asks the user to choose one of several buttons that are made afresh for each run. The
// constructor creates the lasting parts; Execute places the caption, option box, icon and buttons
// from top to bottom, since each height decides where the next part starts, and then runs the
// dialog modally. ButtonClick stores the clicked button's tag in Selection, which Execute reads
// after the run and combines with the option box. The buttons are deleted before and after a run,
// so one dialog can be executed repeatedly.
constexpr int kLabelLeft = 50;
constexpr int kLabelTop = 12;
} // namespace

TSelectDialog::TSelectDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("SelectDialog"));
    setWindowTitle(QStringLiteral("Dialog"));
    resize(385, 130);
    lbCaption = new QLabel(this);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setWordWrap(true);
    // By default a label guesses whether its text is rich text; this shows tags in a caption
    // literally.
    lbCaption->setTextFormat(Qt::PlainText);
    lbCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbCaption->move(kLabelLeft, kLabelTop);
    imgIcon = new QLabel(this);
    imgIcon->setObjectName(QStringLiteral("imgIcon"));
    imgIcon->setGeometry(8, kLabelTop, 32, 32);
    cbOption = new QCheckBox(this);
    cbOption->setObjectName(QStringLiteral("cbOption"));
    const QStyle::StandardPixmap icons[] = {
        QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion};
    for (QStyle::StandardPixmap p : icons) ImageList << style()->standardIcon(p, nullptr, this);
    ImageList << QIcon(); // mtCustom shows no icon
    UseButtonKeys(this);
}

int TSelectDialog::Execute(QPoint Pos, const QString& ATitle, const QString& ACaption,
                           TMsgDlgType DlgType, TFontStyles ACaptionFormat,
                           const QStringList& AButtons, const QString& AOption, int ButtonWidth,
                           int PreSelection, const QString& DefaultButton) {
    winId(); // the frame is known once the window exists
    // Only two negative coordinates ask for centring; with a single negative one, the position
    // goes through FitToWorkArea.
    if (Pos.x() < 0 && Pos.y() < 0) {
        QRect r(QPoint(), frameGeometry().size());
        r.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        move(r.topLeft());
    } else {
        int x = Pos.x();
        int y = Pos.y();
        FitToWorkArea(x, y, frameGeometry().width(), frameGeometry().height());
        move(x, y);
    }
    setWindowTitle(ATitle);
    const int bw = ButtonWidth == 0 ? 105 : ButtonWidth;

    QFont f = lbCaption->font();
    f.setBold(ACaptionFormat & fsBold);
    f.setItalic(ACaptionFormat & fsItalic);
    f.setUnderline(ACaptionFormat & fsUnderline);
    f.setStrikeOut(ACaptionFormat & fsStrikeOut);
    lbCaption->setFont(f);
    lbCaption->setText(ACaption);
    const int labelWidth = 3 * bw + 10;
    // The height depends on the wrapped text, so font and text must be set before this. With bw =
    // 105 the label is 325 wide.
    lbCaption->setGeometry(kLabelLeft, kLabelTop, labelWidth,
                           lbCaption->heightForWidth(labelWidth));

    // Button height and row distance follow the font's real pixel size: 13 pixels give 31.2, so bh
    // = 31, and 31 * 30 / 26 gives a rowStep of 36.
    const int bh = qRound(std::abs(QFontInfo(f).pixelSize()) * 24 / 10.0);
    const int rowStep = qRound(bh * 30 / 26.0);
    const int cw = std::max(3 * bw + 70, labelWidth + 60);
    int y = lbCaption->y() + lbCaption->height() + 15;

    if (AOption.isEmpty()) {
        cbOption->hide();
    } else {
        cbOption->setText(AOption);
        // The test for a positive value matters because -1 has all bits set and would otherwise
        // check the box.
        cbOption->setChecked(PreSelection > 0 && (PreSelection & 0x100));
        cbOption->setGeometry(kLabelLeft, lbCaption->y() + lbCaption->height() + 10, cw - 60,
                              cbOption->sizeHint().height());
        cbOption->show();
        y += cbOption->height();
    }

    if (DlgType == mtCustom) {
        imgIcon->hide();
    } else {
        imgIcon->setPixmap(ImageList[DlgType].pixmap(32, 32));
        imgIcon->show();
    }

    ClearButtons();
    const int n = AButtons.size();
    // Three buttons with gaps of 5 take 3 * bw + 10, which leaves 10 pixels at the right edge: bw
    // = 105 gives cw = 385 and x0 = 50.
    const int x0 = cw - (3 * bw + 20);
    const int full = n / 3;
    // Runs one step past the given captions; the extra step makes the cancel button.
    for (int i = 0; i <= n; ++i) {
        const bool extra = i == n;
        auto* b = new QPushButton(
            extra ? (DefaultButton.isEmpty() ? QStringLiteral("Abbrechen") : DefaultButton)
                  : AButtons[i],
            this);
        b->setObjectName(extra ? QStringLiteral("btnCancel")
                               : QStringLiteral("btnSelect%1").arg(i));
        b->setProperty("Tag", extra ? -1 : i);
        b->setAutoDefault(false);
        int row = i / 3;
        int col = i % 3;
        // With n = 4, full is 1: buttons 0 to 2 fill row 0, button 3 gets column 3 - 2 + 0 = 1 and
        // the cancel button column 2. With n = 3 the cancel button stands alone in column 2.
        if (i >= full * 3) { // last row, right-aligned
            row = full;
            col = 3 - (n % 3 + 1) + (i - full * 3);
        }
        b->setGeometry(x0 + col * (bw + 5), y + row * rowStep, bw, bh);
        connect(b, &QPushButton::clicked, this, &TSelectDialog::ButtonClick);
        b->show();
        Buttons << b;
    }
    y += full * rowStep;
    setFixedSize(cw, y + rowStep + 5);

    // Escape and the close box do not pass through ButtonClick, so the result for them has to be
    // in place beforehand.
    Selection = -1;
    // The low byte is the button index without the option bit: 0x102 focuses button 2 and checks
    // the box, while -1 ends up at n, the cancel button.
    int pre = PreSelection > 0 ? (PreSelection & 0xFF) : PreSelection;
    if (pre > n || pre < 0) pre = n;
    Buttons[pre]->setFocus();
    Buttons[pre]->setDefault(true);

    ModalSeam::Exec(this);
    int result = Selection;
    // After the run the dialog is closed and isVisible() would be false for its children;
    // isHidden() still tells whether the box was offered. Button 1 with the option checked returns
    // 257.
    if (result >= 0 && !cbOption->isHidden() && cbOption->isChecked()) result += 256;
    ClearButtons();
    return result;
}

// Relies on sender(), so it works only as a slot called by a button's signal.
void TSelectDialog::ButtonClick() {
    Selection = sender()->property("Tag").toInt();
    if (Selection < 0)
        reject();
    else
        accept();
}

// Deleting a button also takes it out of the dialog; the list is emptied afterwards so that no
// dangling pointers stay in it.
void TSelectDialog::ClearButtons() {
    qDeleteAll(Buttons);
    Buttons.clear();
}

int SelectDialog(const QString& ATitle, const QString& ACaption, TMsgDlgType DlgType,
                 TFontStyles ACaptionFormat, const QStringList& AButtons, const QString& AOption,
                 int ButtonWidth, int PreSelection, const QString& DefaultButton) {
    auto dlg = std::make_unique<TSelectDialog>();
    return dlg->Execute(CentredPos, ATitle, ACaption, DlgType, ACaptionFormat, AButtons, AOption,
                        ButtonWidth, PreSelection, DefaultButton);
}
