// The window of a message box: icon, message text and a row of buttons.
#include "MsgForm.h"

#include "controls/ButtonKeys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Builds a message box from its type and button set and settles how it can be closed. The
// constructor lays out icon, text and buttons and connects each button that has a result to done,
// so the box ends with that result. It also picks the button for Escape, which keyPressEvent
// clicks later. Closing the window goes through reject instead and needs no button.
QStyle::StandardPixmap IconOf(TMsgDlgType t) {
    switch (t) {
    case mtWarning:
        return QStyle::SP_MessageBoxWarning;
    case mtError:
        return QStyle::SP_MessageBoxCritical;
    case mtInformation:
        return QStyle::SP_MessageBoxInformation;
    default:
        return QStyle::SP_MessageBoxQuestion;
    }
}

} // namespace

TMessageForm::TMessageForm(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                           TMsgDlgBtn DefaultButton)
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("MessageForm"));
    setWindowTitle(MsgDefaultCaption(DlgType));
    auto* top = new QHBoxLayout;
    if (DlgType != mtCustom) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("imgIcon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(IconOf(DlgType), nullptr, this).pixmap(size));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    auto* text = new QLabel(Msg, this);
    text->setObjectName(QStringLiteral("lblMessage"));
    // Keeps a message that contains angle brackets from being shown as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(text, 1);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* focus = nullptr;
    // Starts out null for each kind, so the Escape choice below can tell which buttons the set
    // contains.
    QPushButton* byKind[mbClose + 1] = {};
    for (int n = mbYes; n <= mbClose; ++n) {
        const auto b = static_cast<TMsgDlgBtn>(n);
        if (!(Buttons & MsgButton(b))) continue;
        auto* btn = new QPushButton(MsgButtonCaption(b), this);
        btn->setObjectName(MsgButtonName(b));
        const int result = MsgButtonResult(b);
        // A button without a result (Help) leaves the box open.
        if (result != mrNone)
            connect(btn, &QPushButton::clicked, this, [this, result] { done(result); });
        row->addWidget(btn);
        byKind[n] = btn;
        if (b == DefaultButton) focus = btn;
    }
    row->addStretch(1);
    FEscape = byKind[mbCancel] ? byKind[mbCancel] : byKind[mbNo] ? byKind[mbNo] : byKind[mbOK];
    // The default button stays the one asked for; a focused other button takes Enter itself.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
    UseButtonKeys(this);
    if (focus) {
        focus->setDefault(true);
        focus->setFocus();
    }

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addSpacing(8);
    lay->addLayout(row);
    // The box cannot shrink below its content but may still grow, which ShowMsgDialog relies on
    // when it widens it for a long title.
    lay->setSizeConstraint(QLayout::SetMinimumSize);
}

void TMessageForm::reject() {
    // QDialog would end with 0 here, which equals mrNone, and RunDelayed would then take a closed
    // box for one whose time ran out.
    done(mrCancel);
}

void TMessageForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // With Yes and No, Escape gives mrNo while the close box gives mrCancel. With Yes and All
        // no button fits, and the key is consumed without closing the box.
        if (FEscape) FEscape->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
