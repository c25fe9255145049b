// The readings table page "Messwerte-Tabelle": the list, the record box, day and month values.
#include "app/TablePage.h"
#include "app/TableModel.h"
#include "controls/InpFloat.h"
#include "controls/MsgBoxes.h"
#include "controls/Named.h"
#include "controls/NumberEd.h"
#include "logic/MonthTable.h"
#include "logic/Navigation.h"
#include "platform/DateFormat.h"
#include "platform/FloatFormat.h"
#include "store/MonthStore.h"
#include "util/FileUtils.h"
#include "util/MonthNames.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
    auto* e = Named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

// The fields here start at 0 and differ in digits, decimals and upper limit. A read-only field is
// filled by the program alone, so the range check meant for typed input is switched off for it.
TFloatRangeEdit* FloatField(QWidget* parent, const char* name, int digits, int decimals, double max,
                            bool readOnly) {
    auto* e = Named(new TFloatRangeEdit(parent), name);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    e->SetFloatFormat(ffFixed);
    e->SetDigits(digits);
    e->SetDecimal(decimals);
    e->SetMinValue(0);
    e->SetMaxValue(max);
    e->setReadOnly(readOnly);
    if (readOnly) e->SetRangeCheck(false);
    return e;
}

// The face is plain ASCII, but the hints hold umlauts and so must be read as UTF-8.
QToolButton* DayButton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = Named(new QToolButton(parent), name);
    b->setText(QString::fromLatin1(text));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoRaise(false);
    b->setMinimumWidth(34);
    return b;
}

QLabel* Caption(const char* text, QWidget* parent) {
    return new QLabel(QString::fromUtf8(text), parent);
}

} // namespace

// The signal is connected last, because ClearTable needs the model that BuildControls makes. From
// then on a month change empties the list at once, and FillTable brings the rows back when the
// document reports a new month.
TTablePage::TTablePage(TMonthDocument& Doc, TTablePageHost& Host, QWidget* parent)
    : QWidget(parent), FDoc(Doc), FHost(Host) {
    setObjectName(QStringLiteral("tsTabelle"));
    // The unit labels must exist before BuildControls runs: it moves them into their group boxes
    // and layouts. The texts are those for electricity until ShowUnits sets others.
    lblUnit3 = Named(new QLabel(QStringLiteral("kWh"), this), "lblUnit3");
    lblUnit4 = Named(new QLabel(QStringLiteral("kW"), this), "lblUnit4");
    lblUnit5 = Named(new QLabel(QStringLiteral("kWh"), this), "lblUnit5");
    lblUnit6 = Named(new QLabel(QStringLiteral("kWh"), this), "lblUnit6");
    lblLastCol = Named(new QLabel(QStringLiteral("Max.Leistung:"), this), "lblLastCol");
    BuildControls();
    // The rows go with the month they show; the next fill makes them anew.
    connect(&FDoc, &TMonthDocument::MonthChanging, this, [this] { ClearTable(); });
}

void TTablePage::BuildControls() {
    TableModel = new TTableModel(this);
    // The model is given the document's own list once and for good; later fills change nothing but
    // the row count. The list object must therefore stay the same one when another month is loaded
    // into it.
    TableModel->SetList(&FDoc.MData());
    TableModel->SetCaptions(TableColumnCaptions(dmStrom));
    lvwData = Named(new TDataListView(this), "lvwData");
    lvwData->setModel(TableModel);
    lvwData->setColumnWidth(0, 100);
    lvwData->setColumnWidth(1, 50);
    lvwData->setColumnWidth(2, 120);
    lvwData->setColumnWidth(3, 120);
    connect(lvwData, &TDataListView::MouseDown, this,
            [this](int row, Qt::KeyboardModifiers m) { lvwDataMouseDown(row, m); });

    pnlData = Named(new QWidget(this), "pnlData");
    pnlData->setFixedWidth(228);
    auto* pl = new QVBoxLayout(pnlData);
    pl->setContentsMargins(4, 4, 4, 4);

    gbDataSet = Named(new QGroupBox(QStringLiteral("Datensatz:"), pnlData), "gbDataSet");
    auto* box = new QVBoxLayout(gbDataSet);
    box->setContentsMargins(6, 4, 4, 6);
    box->setSpacing(4);
    auto* g = new QGridLayout;
    edtSetNr = Named(new TNumberEdit(gbDataSet), "edtSetNr");
    edtSetNr->setReadOnly(true);
    edtSetNr->setFixedWidth(48);
    lblTotal = Named(new QLabel(gbDataSet), "lblTotal");
    // The record count text is long; it gets the row to itself beside the number.
    auto* nr = new QHBoxLayout;
    nr->setSpacing(4);
    nr->addWidget(Caption("Nr.:", gbDataSet));
    nr->addWidget(edtSetNr);
    nr->addWidget(lblTotal, 1);
    box->addLayout(nr);
    box->addLayout(g);
    edtDate = ReadOnlyEdit(gbDataSet, "edtDate");
    edtTime = Named(new QLineEdit(gbDataSet), "edtTime");
    edtEnergy = FloatField(gbDataSet, "edtEnergy", 6, 3, 10, false);
    edtMaxP = FloatField(gbDataSet, "edtMaxP", 6, 2, 999999, false);
    lblUnit3->setParent(gbDataSet);
    lblUnit4->setParent(gbDataSet);
    lblLastCol->setParent(gbDataSet);
    btnSetValues =
        Named(new QPushButton(QStringLiteral("Werte ändern"), gbDataSet), "btnSetValues");
    g->addWidget(Caption("Datum:", gbDataSet), 0, 0);
    g->addWidget(edtDate, 0, 1);
    g->addWidget(Caption("Zeit:", gbDataSet), 1, 0);
    g->addWidget(edtTime, 1, 1);
    g->addWidget(Caption("Verbrauch:", gbDataSet), 2, 0);
    g->addWidget(edtEnergy, 2, 1);
    g->addWidget(lblUnit3, 2, 2);
    g->addWidget(lblLastCol, 3, 0);
    g->addWidget(edtMaxP, 3, 1);
    g->addWidget(lblUnit4, 3, 2);
    g->addWidget(btnSetValues, 4, 0, 1, 3);

    gbDay = Named(new QGroupBox(QStringLiteral("Tageswerte:"), pnlData), "gbDay");
    auto* d = new QGridLayout(gbDay);
    edtDay = ReadOnlyEdit(gbDay, "edtDay");
    edtDayEnergy = FloatField(gbDay, "edtDayEnergy", 6, 2, 1000, true);
    lblUnit5->setParent(gbDay);
    sb5DayDown = DayButton(gbDay, "sb5DayDown", "<<", "5 Tage zurück");
    sbDayDown = DayButton(gbDay, "sbDayDown", "<", "ein Tag zurück");
    sbDayUp = DayButton(gbDay, "sbDayUp", ">", "ein Tag vor");
    sb5DayUp = DayButton(gbDay, "sb5DayUp", ">>", "5 Tage vor");
    auto* steps = new QHBoxLayout;
    for (QToolButton* b : {sb5DayDown, sbDayDown, sbDayUp, sb5DayUp}) steps->addWidget(b);
    d->addWidget(Caption("Tag:", gbDay), 0, 0);
    d->addWidget(edtDay, 0, 1);
    d->addWidget(Caption("Tagesverbrauch:", gbDay), 1, 0);
    d->addWidget(edtDayEnergy, 1, 1);
    d->addWidget(lblUnit5, 1, 2);
    d->addLayout(steps, 2, 0, 1, 3);

    gbMonth = Named(new QGroupBox(QStringLiteral("Monatswerte:"), pnlData), "gbMonth");
    auto* m = new QGridLayout(gbMonth);
    edtESumme = FloatField(gbMonth, "edtESumme", 8, 2, 999999, true);
    lblUnit6->setParent(gbMonth);
    edtNumberOfSets = ReadOnlyEdit(gbMonth, "edtNumberOfSets");
    edtNumberOfSets->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m->addWidget(Caption("Gesamtverbrauch:", gbMonth), 0, 0);
    m->addWidget(edtESumme, 0, 1);
    m->addWidget(lblUnit6, 0, 2);
    m->addWidget(Caption("Datensätze:", gbMonth), 1, 0);
    m->addWidget(edtNumberOfSets, 1, 1);

    btnCalc =
        Named(new QPushButton(QStringLiteral("Zählerstand neu berechnen"), pnlData), "btnCalc");
    // Stays off until PageControlChange has seen a gas or water month on display.
    btnCalc->setEnabled(false);

    // The same least width for the units keeps the value fields of the three boxes about equally
    // wide, whether the text is "kW" or "kWh".
    for (QLabel* unit : {lblUnit3, lblUnit4, lblUnit5, lblUnit6}) unit->setMinimumWidth(24);
    g->setContentsMargins(0, 0, 0, 0);
    for (QGridLayout* grid : {d, m}) grid->setContentsMargins(6, 4, 4, 6);
    for (QGridLayout* grid : {g, d, m}) {
        grid->setColumnStretch(1, 1);
        grid->setHorizontalSpacing(4);
    }
    pl->addWidget(gbDataSet);
    pl->addWidget(gbDay);
    pl->addWidget(gbMonth);
    pl->addWidget(btnCalc);
    pl->addStretch(1);

    auto* tl = new QHBoxLayout(this);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(0);
    tl->addWidget(lvwData, 1);
    tl->addWidget(pnlData);

    connect(btnSetValues, &QPushButton::clicked, this, [this] { btnSetValuesClick(); });
    connect(btnCalc, &QPushButton::clicked, this, [this] { btnCalcClick(); });
    connect(sbDayDown, &QToolButton::clicked, this, [this] { GoDaysBack(1); });
    connect(sb5DayDown, &QToolButton::clicked, this, [this] { GoDaysBack(5); });
    connect(sbDayUp, &QToolButton::clicked, this, [this] { GoDaysForward(1); });
    connect(sb5DayUp, &QToolButton::clicked, this, [this] { GoDaysForward(5); });
}

// Takes away the rows alone. ActSelected, LastSelected and the record box keep their old contents
// until the next fill, so an index kept there has to be checked against MLen before use.
void TTablePage::ClearTable() {
    TableModel->SetRowCount(0);
}

// Does nothing unless the document holds a month the table has not been built for. Otherwise it
// lets the window paint under the progress display, then sets the month values, the row count and
// the first record, in that order. It can be entered again from within ProcessMessages, and the
// inner call then completes the work.
void TTablePage::FillTable() {
    if (!FDoc.New()) return;
    // Reported before any events run, so that a page change handled in ProcessMessages does not
    // take the same month for a new one and start a second fill.
    FDoc.TableBuilt();
    // Each fill takes its own number. If this one is number 5 and another starts while events run,
    // FFills is 6 on return, and the comparison below ends number 5.
    const int fill = ++FFills;
    FHost.Progress().ProgressShow(QStringLiteral("Datentabelle erstellen"),
                                  QStringLiteral("Monat: ") +
                                      FormatDateTime(QStringLiteral("mm.yyyy"), FDoc.ADt()),
                                  FDoc.MLen());
    // The window paints; user input waits until the rows are made. What it runs meanwhile may
    // load another month and fill the table with it: that fill stands.
    FHost.Progress().ProcessMessages();
    // The later fill has set the values and closed the progress window, so there is nothing left
    // to undo here.
    if (fill != FFills) return;
    FDoc.TableBuilt(); // a month loaded meanwhile is the one filled now
    // Read only now, since the events above may have replaced the month; a length taken earlier
    // could belong to the old one.
    const TDataArray& MData = FDoc.MData();
    const int MLen = FDoc.MLen();
    edtESumme->SetValue(MonthTotal(MData, MLen));
    if (OnMonthShown) OnMonthShown();
    TableModel->SetRowCount(MLen);
    edtNumberOfSets->setText(QString::number(MLen));
    FHost.Progress().ProgressClose();
    // An empty month leaves ActSelected and the record box untouched.
    if (MLen > 0) {
        // -1 stands for no record clicked so far in this month; the next click passes it to
        // ClickRecord as part of the cursor.
        LastSelected = -1;
        ActSelected = 0;
        ShowDataSet(0);
        RepaintTable();
    }
}

// The fill also happens while another page is on display, so the month's values are ready there
// too. The rest applies to the visible table: it moves from the first record, where a fill leaves
// it, to the one at the document's start time.
void TTablePage::PageControlChange(bool Active) {
    if (FDoc.New()) FillTable();
    if (!Active) return;
    const int MLen = FDoc.MLen();
    const TDisplayMode dm = FDoc.dm();
    // The calls below cope with an index outside the month: ShowDataSet and ShowRow return, and
    // SetCurrent colours no row.
    ActSelected = FirstRecordAfter(FDoc.MData(), MLen, FDoc.ADt());
    lblTotal->setText(QStringLiteral("von %1 Datensätzen").arg(MLen));
    ShowDataSet(ActSelected);
    TableModel->SetCaptions(TableColumnCaptions(dm));
    RepaintTable();
    lvwData->ShowRow(ActSelected);
    // An electricity month has no meter reading to start from, and btnCalcClick turns that mode
    // away as well.
    btnCalc->setEnabled(dm == dmGas || dm == dmWasser);
}

// To be called whenever marks or record contents have changed, since the model does not notice
// changes in the list by itself. The marks are limited to the model's rows, because the document
// may already hold a month whose rows are not made yet.
void TTablePage::RepaintTable() {
    TableModel->SetCurrent(ActSelected);
    lvwData->SyncMarks(FDoc.MData(), TableModel->RowCount());
    TableModel->Repaint();
}

// Fills the record box and the day values from record a, then tells OnDataSetShown. It does not
// move ActSelected: the callers set that themselves, and the red row is theirs to update too. An
// index outside the month leaves the box as it is and calls nobody.
void TTablePage::ShowDataSet(int a) {
    const TDataArray& MData = FDoc.MData();
    const int MLen = FDoc.MLen();
    if (a < 0 || a >= MLen) return;
    const TZData& r = MData[a].Data;
    // Records count from 0 in the list and from 1 on screen: index 0 is shown as number 1.
    edtSetNr->SetValue(a + 1);
    edtDate->setText(RecordTimeText(QStringLiteral("d. mmm. yyyy"), r.Zeit));
    // setText also clears the modified flag: only a change made after this counts.
    edtTime->setText(RecordTimeText(QStringLiteral("hh:nn"), r.Zeit));
    // What the table shows: a reading that is not finite stays "INF" or "NAN", never the
    // field's limit.
    for (auto [field, v] : {std::pair{edtEnergy, double(r.E)}, std::pair{edtMaxP, double(r.P)}}) {
        if (std::isfinite(v))
            field->SetValue(v);
        else
            field->ShowHeld(v, FloatToStrF(v, ffGeneral, 7, 0));
    }
    // Read back from the fields and not from r, so that btnSetValuesClick compares like with like.
    // A stored energy of 12, which the field limits to 10, is noted as 10 and does not look like a
    // change made by the user.
    FShownEnergy = edtEnergy->Value();
    FShownLastValue = edtMaxP->Value();
    edtDay->setText(edtDate->text());
    edtDayEnergy->SetValue(DayTotal(MData, MLen, a));
    if (OnDataSetShown) OnDataSetShown(a);
}

// A press below the last row arrives as -1 and is ignored. The row is checked against the document
// as well as the model, because the two lengths can differ between a load and the next fill.
void TTablePage::lvwDataMouseDown(int row, Qt::KeyboardModifiers modifiers) {
    if (TableModel->RowCount() == 0 || row < 0 || row >= FDoc.MLen()) return;
    // The document changes the marks and works on a copy of the two indexes; both must be taken
    // back, or the next Shift click would start from an outdated record.
    TTableCursor cursor{ActSelected, LastSelected};
    FDoc.ClickRecord(cursor, row, modifiers & Qt::ShiftModifier, modifiers & Qt::ControlModifier);
    ActSelected = cursor.ActSelected;
    LastSelected = cursor.LastSelected;
    ShowDataSet(ActSelected);
    RepaintTable();
}

// A negative target means there is no day to go to, and everything stays as it is. The marks do
// not change on this way, so recolouring two rows is enough and RepaintTable is not needed.
void TTablePage::GoDaysBack(int days) {
    const int target = DaysBackTarget(FDoc.MData(), FDoc.MLen(), ActSelected, days);
    if (target < 0) return;
    ActSelected = target;
    lvwData->ShowRow(target);
    ShowDataSet(target);
    TableModel->SetCurrent(target);
}

void TTablePage::GoDaysForward(int days) {
    const int target = DaysForwardTarget(FDoc.MData(), FDoc.MLen(), ActSelected, days);
    if (target < 0) return;
    ActSelected = target;
    // The new day starts at the top of the list.
    lvwData->ShowRow(target, true);
    ShowDataSet(target);
    TableModel->SetCurrent(target);
}

// Writes the record box into the current record and has the file saved. Three copies are taken on
// the way: the edit before the question, the old time before the change, and the finished record
// after it for use on a file that has changed meanwhile.
void TTablePage::btnSetValuesClick() {
    if (FDoc.MLen() == 0 || ActSelected < 0 || ActSelected >= FDoc.MLen()) return;
    // Taken before the question: the window's reactivation afterwards shows the record at the
    // start time again, which must not decide what is written where.
    const int record = ActSelected;
    TRecordEdit edit{edtTime->isModified(), edtTime->text(), edtEnergy->Value(), edtMaxP->Value()};
    // Unchanged means equal to what ShowDataSet noted, and then the stored value is not
    // overwritten by the one the field may have limited. A field still holding an infinite or
    // undefined reading counts as unchanged too.
    edit.energyChanged = !edtEnergy->IsHeld() && edit.energy != FShownEnergy;
    edit.lastValueChanged = !edtMaxP->IsHeld() && edit.lastValue != FShownLastValue;
    // Must be read before EditRecord, which may give the record another time; the search in the
    // file needs the old one.
    const TDateTime was = FDoc.MData()[record].Data.Zeit;
    if (!ConfirmDialog(QStringLiteral("Strovia"),
                       QStringLiteral("Ausgewählten Datensatz ändern?"))) {
        FHost.SaveMonthFile(false);
        RepaintTable();
        return;
    }
    FDoc.EditRecord(record, edit, FormatSettings());
    // A recorder may have written the file since it was shown: the edit then goes onto the
    // record of the same time in the file as it is now, beside the new readings.
    const TZData edited = FDoc.MData()[record].Data;
    // The lambda keeps copies and works on the state handed to it, so it does not depend on the
    // document's list when it runs.
    FHost.SaveMonthFile(false, [was, edited](TMonthState& now) -> TResult<bool> {
        // The times are floating-point numbers and are compared within half a second: 10:15:00.2
        // still matches 10:15:00, while 10:15:01 does not. The first match is taken.
        for (int i = 0; i < now.MLen; ++i)
            if (std::fabs(now.MData[size_t(i)].Data.Zeit - was) < OneSecond / 2) {
                // The whole record is replaced, so values the user did not touch also come from
                // the record as it was edited here.
                now.MData[size_t(i)].Data = edited;
                return true;
            }
        // Nothing is added in place of a record that has gone; the error carries the old time, by
        // which the user knows the record.
        return TError{QStringLiteral("Der Datensatz vom %1 wurde inzwischen von einem anderen "
                                     "Programm entfernt; die Änderung wird nicht geschrieben.")
                          .arg(DateTimeToStr(was))};
    });
    RepaintTable();
}

// Asks for the meter reading at the start of the month, lets the document apply it, then saves.
// Leaving the input box by cancelling changes neither document nor file.
void TTablePage::btnCalcClick() {
    // An empty month has no first reading to set.
    if (FDoc.MLen() == 0) return;
    // The month before the loaded one, whatever the top bar shows meanwhile.
    double value = FDoc.MeterStartValue();
    const TDisplayMode dm = FDoc.dm();
    if (dm == dmStrom) return;
    const TDateTime month = FDoc.MonStart();
    const QString title =
        (dm == dmGas ? QStringLiteral("Gaszähler") : QStringLiteral("Wasserzähler")) +
        QStringLiteral(" - Sensor: ") + QString::number(FDoc.Sensor());
    // MonthOf counts from 1 and the list of names from 0, so March, month 3, is found at index 2.
    const QString prompt = QStringLiteral("Zählerstand am 1. %1 %2")
                               .arg(GermanMonthNames().at(MonthOf(month) - 1))
                               .arg(YearOf(month));
    // The value goes in as the suggestion and comes back as the answer. The box admits 0 to 99999
    // with two decimals, opens beside the energy field and shows the unit now on the page.
    if (!InputFloat(ControlBottomRight(edtEnergy), title, prompt, lblUnit3->text(), QString(),
                    ffFixed, 10, 2, 0, 99999, value))
        return;
    FDoc.SetMeterReading(value);
    FHost.SaveMonthFile(false);
    RepaintTable();
    // The record box shows the new reading at once, not only after the next activation.
    ShowDataSet(ActSelected);
}

// The text of lblUnit3 is used a second time, as the unit in btnCalcClick's input box, so the two
// change together.
void TTablePage::ShowUnits(const TUnitTexts& Units) {
    lblUnit3->setText(Units.Unit3);
    lblUnit4->setText(Units.Unit4);
    lblUnit5->setText(Units.Unit5);
    lblUnit6->setText(Units.Unit6);
    lblLastCol->setText(Units.LastCol);
}
