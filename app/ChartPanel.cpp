// The bottom panel of the chart page "Zeitverlauf": range pickers, full scale, sum, time mark.
#include "app/ChartPanel.h"
#include "app/DateTyping.h"
#include "app/PickerStep.h"
#include "controls/Named.h"
#include "controls/NumberEd.h"
#include "logic/Charts.h"
#include "logic/MonthDocument.h"
#include "logic/Navigation.h"
#include "platform/DateFormat.h"
#include "util/NumberUtils.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds the control row under the chart and turns input there into calls on the month document
// and the host. A picked start or end passes through dtpDAnfangChange or dtpDEndeChange into FDoc;
// when the document signals RangeChanged, SetRangePickers writes its range back into the pickers.
// FUpdating is raised during such writes, so that the lambdas in ConnectControls ignore the
// signals they cause. The handlers change the state first and call FHost afterwards, since the
// host draws from that state.
QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow,
                         const QString& hint) {
    auto* b = Named(new QToolButton(parent), name);
    b->setArrowType(arrow);
    b->setToolTip(hint);
    b->setFixedSize(16, 11);
    return b;
}

// Two small arrow buttons stacked, as beside the pickers and the scale box.
QWidget* UpDown(QWidget* parent, QToolButton* up, QToolButton* down) {
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    // ArrowButton made the panel their parent; from here on the box owns both buttons and deletes
    // them with itself.
    up->setParent(box);
    down->setParent(box);
    l->addWidget(up);
    l->addWidget(down);
    return box;
}

} // namespace

TChartPanel::TChartPanel(TMonthDocument& Doc, TDateTime& Mark, TChartPanelHost& Host,
                         QWidget* parent)
    : QWidget(parent), FDoc(Doc), FDt(Mark), FHost(Host) {
    setObjectName(QStringLiteral("Panel3"));
    // The pickers must exist before ConnectControls and SetRangePickers use their pointers.
    BuildControls();
    ConnectControls();
    // The range the document already holds is not announced by a signal, so the first fill is done
    // by hand.
    SetRangePickers(FDoc.ADt(), FDoc.EDt());
    connect(&FDoc, &TMonthDocument::RangeChanged, this,
            [this] { SetRangePickers(FDoc.ADt(), FDoc.EDt()); });
}

// Values set in here reach no handler, because the connections are made only afterwards.
void TChartPanel::BuildControls() {
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->setSpacing(2);

    Label4 = Named(new QLabel(QStringLiteral("Anfang:"), this), "Label4");
    dtpDAnfang = Named(new QDateEdit(this), "dtpDAnfang");
    dtpZAnfang = Named(new QTimeEdit(this), "dtpZAnfang");
    sbAnfUp = ArrowButton(this, "sbAnfUp", Qt::UpArrow, QStringLiteral("ein Tag später"));
    sbAnfDn = ArrowButton(this, "sbAnfDn", Qt::DownArrow, QStringLiteral("ein Tag früher"));
    Label5 = Named(new QLabel(QStringLiteral("Ende:"), this), "Label5");
    dtpDEnde = Named(new QDateEdit(this), "dtpDEnde");
    dtpZEnde = Named(new QTimeEdit(this), "dtpZEnde");
    sbEndUp = ArrowButton(this, "sbEndUp", Qt::UpArrow, QStringLiteral("ein Tag später"));
    sbEndDn = ArrowButton(this, "sbEndDn", Qt::DownArrow, QStringLiteral("ein Tag früher"));
    for (QDateEdit* d : {dtpDAnfang, dtpDEnde}) {
        d->setDisplayFormat(QtShortDatePattern());
        d->setCalendarPopup(true);
        // The filter makes itself a child of the picker, which deletes it; no pointer needs to be
        // kept.
        new TDateTyping(d);
    }
    for (QTimeEdit* t : {dtpZAnfang, dtpZEnde}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        t->setButtonSymbols(QAbstractSpinBox::NoButtons);
        new TDateTyping(t);
    }
    Label6 = Named(new QLabel(QStringLiteral("Bereich:"), this), "Label6");
    edtYRange = Named(new TFloatRangeEdit(this), "edtYRange");
    edtYRange->SetDigits(5);
    edtYRange->SetDecimal(1);
    edtYRange->SetMinValue(0.1);
    edtYRange->SetMaxValue(1000);
    edtYRange->SetValue(1);
    edtYRange->setAlignment(Qt::AlignCenter);
    edtYRange->setFixedWidth(52);
    sbScaleUp = ArrowButton(this, "sbScaleUp", Qt::UpArrow, QString());
    // The scale buttons have neither text nor tooltip, so this name is what a screen reader can
    // announce.
    sbScaleUp->setAccessibleName(QStringLiteral("Skala einen Schritt größer"));
    sbScaleDn = ArrowButton(this, "sbScaleDn", Qt::DownArrow, QString());
    sbScaleDn->setAccessibleName(QStringLiteral("Skala einen Schritt kleiner"));
    lblUnit1 = Named(new QLabel(QStringLiteral("kW"), this), "lblUnit1");
    // Keeps the neighbouring controls in place when ShowUnits sets a shorter unit.
    lblUnit1->setMinimumWidth(26);
    Label2 = Named(new QLabel(QStringLiteral("Summe:"), this), "Label2");
    edtSum = Named(new QLineEdit(this), "edtSum");
    edtSum->setReadOnly(true);
    // Tab skips the field, yet a click still lets the user select and copy the sum.
    edtSum->setFocusPolicy(Qt::ClickFocus);
    edtSum->setAlignment(Qt::AlignRight);
    edtSum->setFixedWidth(62);
    lblUnit2 = Named(new QLabel(QStringLiteral("kWh"), this), "lblUnit2");
    lblUnit2->setMinimumWidth(26);
    btnFix = Named(new QToolButton(this), "btnFix");
    btnFix->setText(QStringLiteral("Zeitmarke"));
    btnFix->setCheckable(true);
    // As wide as the time mark's caption, so that pressing it never widens the panel.
    btnFix->setFixedWidth(
        btnFix->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00 00:00")) + 12);

    l->addWidget(Label4);
    l->addWidget(dtpDAnfang);
    l->addWidget(dtpZAnfang);
    l->addWidget(UpDown(this, sbAnfUp, sbAnfDn));
    l->addSpacing(4);
    l->addWidget(Label5);
    l->addWidget(dtpDEnde);
    l->addWidget(dtpZEnde);
    l->addWidget(UpDown(this, sbEndUp, sbEndDn));
    l->addSpacing(4);
    l->addWidget(Label6);
    l->addWidget(edtYRange);
    l->addWidget(UpDown(this, sbScaleUp, sbScaleDn));
    l->addWidget(lblUnit1);
    // Takes up the spare width: the range and scale controls stay left, the sum and the time mark
    // right.
    l->addStretch(1);
    l->addWidget(Label2);
    l->addWidget(edtSum);
    l->addWidget(lblUnit2);
    l->addSpacing(6);
    l->addWidget(btnFix);
}

void TChartPanel::ConnectControls() {
    const std::pair<QToolButton*, void (TChartPanel::*)()> buttons[] = {
        {sbAnfUp, &TChartPanel::sbAnfUpClick},     {sbAnfDn, &TChartPanel::sbAnfDnClick},
        {sbEndUp, &TChartPanel::sbEndUpClick},     {sbEndDn, &TChartPanel::sbEndDnClick},
        {sbScaleUp, &TChartPanel::sbScaleUpClick}, {sbScaleDn, &TChartPanel::sbScaleDnClick},
        {btnFix, &TChartPanel::btnFixClick}};
    // The member pointer is copied into h, because the loop variable is gone by the time a click
    // arrives.
    for (const auto& [button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, [this, h = handler] { (this->*h)(); });

    // A value set by the program does not count as a change.
    auto startChanged = [this] {
        if (!FUpdating) dtpDAnfangChange();
    };
    auto endChanged = [this] {
        if (!FUpdating) dtpDEndeChange();
    };
    connect(dtpDAnfang, &QDateEdit::editingFinished, this, startChanged);
    // A day chosen in the popup counts at once, without waiting for the focus to leave the picker.
    connect(dtpDAnfang->calendarWidget(), &QCalendarWidget::clicked, this, startChanged);
    connect(dtpDAnfang->calendarWidget(), &QCalendarWidget::activated, this, startChanged);
    connect(dtpZAnfang, &QTimeEdit::editingFinished, this, startChanged);
    connect(dtpDEnde, &QDateEdit::editingFinished, this, endChanged);
    connect(dtpDEnde->calendarWidget(), &QCalendarWidget::clicked, this, endChanged);
    connect(dtpDEnde->calendarWidget(), &QCalendarWidget::activated, this, endChanged);
    connect(dtpZEnde, &QTimeEdit::editingFinished, this, endChanged);
    // Each stepper holds a copy of the lambda, so the FUpdating check applies to arrow keys and
    // the wheel as well.
    new TPickerStep(dtpDAnfang, startChanged);
    new TPickerStep(dtpZAnfang, startChanged);
    new TPickerStep(dtpDEnde, endChanged);
    new TPickerStep(dtpZEnde, endChanged);
}

void TChartPanel::SetRangePickers(TDateTime Start, TDateTime End) {
    // The former value is restored at the end instead of false, so that a call nested in another
    // guarded write would not lift the outer guard early.
    const bool was = FUpdating;
    FUpdating = true;
    const QDateTime a = DateTimeToQDateTime(Start);
    dtpDAnfang->setDate(a.date());
    // The time picker takes over the seconds too, although it shows only hours and minutes;
    // PickedStartTime drops them again.
    dtpZAnfang->setTime(a.time());
    const QDateTime e = DateTimeToQDateTime(End);
    dtpDEnde->setDate(e.date());
    dtpZEnde->setTime(e.time());
    FUpdating = was;
}

TDateTime TChartPanel::PickedStartDate() const {
    return QDateTimeToDateTime(dtpDAnfang->date().startOfDay());
}

// Seconds left in it from a stored start would shift the range by an amount nobody can see.
TDateTime TChartPanel::PickedStartTime() const {
    const QTime time = dtpZAnfang->time();
    // A stored start of 14:30:45 is shown as 14:30 and read back as 14:30:00.
    return EncodeTime(time.hour(), time.minute(), 0, 0);
}

void TChartPanel::ShowSum(double Sum) {
    const QString text = FloatToStrNum(ffFixed, 5, 2, Sum);
    // Setting a line edit's text clears its selection, so an unchanged sum is left alone while the
    // user may be copying it.
    if (edtSum->text() != text) edtSum->setText(text);
}

void TChartPanel::ShowUnits(const TUnitTexts& Units) {
    lblUnit1->setText(Units.Unit1);
    lblUnit2->setText(Units.Unit2);
}

void TChartPanel::ApplyTimeRange() {
    FDoc.MoveRangeStart(PickedStartDate(), PickedStartTime());
}

void TChartPanel::dtpDAnfangChange() {
    // The document must have the new start before the host refreshes, or the view would be built
    // for the old range.
    ApplyTimeRange();
    FHost.RefreshView();
    FHost.RepaintPowerChart();
}

// The end as picked is only a proposal: CorrectRangeEnd checks it against the document's start,
// and its result goes both to the pickers and to the document. RefreshView is not called, because
// the month on display depends on the start, which stays as it is.
void TChartPanel::dtpDEndeChange() {
    const TRangeEnd r = CorrectRangeEnd(FDoc.ADt(), dtpDEnde->date(), dtpZEnde->time());
    const bool was = FUpdating;
    FUpdating = true;
    dtpDEnde->setDate(r.Date);
    // The time picker is rewritten only when the correction supplies a time; otherwise the user's
    // entry stands.
    if (r.TimeSet) dtpZEnde->setTime(r.Time);
    FUpdating = was;
    FDoc.SetRangeEnd(r.End);
    FHost.RepaintPowerChart();
}

void TChartPanel::sbAnfUpClick() {
    // Calendar days are counted, so 31 January steps to 1 February. Since setDate emits no
    // editingFinished, the handler is called directly below.
    dtpDAnfang->setDate(dtpDAnfang->date().addDays(1));
    dtpDAnfangChange();
}

void TChartPanel::sbAnfDnClick() {
    dtpDAnfang->setDate(dtpDAnfang->date().addDays(-1));
    dtpDAnfangChange();
}

void TChartPanel::sbEndUpClick() {
    dtpDEnde->setDate(dtpDEnde->date().addDays(1));
    dtpDEndeChange();
}

void TChartPanel::sbEndDnClick() {
    // A step that takes the end before the start is passed through CorrectRangeEnd, just like a
    // typed date.
    dtpDEnde->setDate(dtpDEnde->date().addDays(-1));
    dtpDEndeChange();
}

void TChartPanel::StepYRange(bool Up) {
    // The leading :: is needed, as the member of the same name hides the free function. When that
    // returns no value, the scale stays as it is.
    if (const auto v = ::StepYRange(edtYRange->Value(), Up)) edtYRange->SetValue(*v);
    FHost.RepaintPowerChart();
}

void TChartPanel::sbScaleUpClick() {
    StepYRange(true);
}

void TChartPanel::sbScaleDnClick() {
    StepYRange(false);
}

void TChartPanel::btnFixClick() {
    // FDt refers to the window's variable, so this sets the mark there. It happens on pressing and
    // on releasing the button alike.
    FDt = FDoc.ADt();
    // The button has already toggled when clicked arrives, so isChecked gives the new state. In
    // the pattern mm is the month and nn the minutes: 5 March 2024, 14:30 gives "05.03.24 14:30".
    btnFix->setText(btnFix->isChecked() ? FormatDateTime(QStringLiteral("dd.mm.yy hh:nn"), FDt)
                                        : QStringLiteral("Zeitmarke"));
    FHost.RepaintPowerChart();
}
