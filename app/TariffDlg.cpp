// The "Tarife" window: a table of periods per kind and per sensor, the fields of the period
// chosen in it, electricity's low rate; checks on OK.
#include "app/TariffDlg.h"

#include "app/DateTyping.h"
#include "controls/ButtonKeys.h"
#include "controls/ErrorDisplay.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "controls/Named.h"
#include "controls/NumberEd.h"
#include "util/NumberUtils.h"

#include "platform/DateFormat.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Sensor n stands at index n + 2: sensor 1 at 3, sensor 23 at 25. The three items before them must
// keep the order electricity, gas, water, because ListMode turns their index straight into the
// display mode.
constexpr int kSensorItems = 3; // items before "Sensor 1"

QString DateText(TDateTime d) {
    return DateToStr(d);
}

// The day's start in local time, so a period begins with the day and not at some hour in it.
TDateTime FromQDate(const QDate& d) {
    return QDateTimeToDateTime(d.startOfDay());
}

QString Number(double v, int decimals) {
    return FloatToStrNum(ffFixed, 12, decimals, v);
}

TFloatRangeEdit* Field(QWidget* parent, const char* name, int decimals, double lo, double hi) {
    auto* e = Named(new TFloatRangeEdit(parent), name);
    e->SetDigits(10);
    e->SetDecimal(decimals);
    e->SetMinValue(lo);
    e->SetMaxValue(hi);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QDateEdit* DateField(QWidget* parent, const char* name) {
    auto* d = Named(new QDateEdit(parent), name);
    d->setDisplayFormat(QtShortDatePattern());
    d->setCalendarPopup(true);
    new TDateTyping(d);
    return d;
}

QTableWidget* Table(QWidget* parent, const char* name) {
    auto* t = Named(new QTableWidget(parent), name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control instead of walking its cells.
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Without this a focused button in a dialog would take over the Enter key; this way Enter stays
// with OK.
QPushButton* Button(QWidget* parent, const QString& text, const char* name) {
    auto* b = Named(new QPushButton(text, parent), name);
    b->setAutoDefault(false);
    return b;
}

// A number field's value, read from its text, written where it belongs only when the user
// typed it and it lies in the field's range: a value shown rounded stays as stored.
bool Typed(TFloatRangeEdit* e, double& into) {
    // ShowPeriod and ShowLow clear this flag after loading, so it is set by the user's typing
    // alone. A stored price of 0.31237 is shown with four decimals as 0.3124 and must not come
    // back rounded.
    if (!e->isModified()) return false;
    double v = 0;
    try {
        v = e->TextToValue();
    } catch (const std::exception&) {
        // Text is often unreadable halfway through typing. The last good value stays in the
        // period, and the complaint waits until OK, where InRange reads the field again.
        return false;
    }
    if (!e->CheckRange(v)) return false;
    into = v;
    return true;
}

// A number field as it stands: unreadable text and values out of range are refused here.
bool InRange(TFloatRangeEdit* e) {
    // A hidden or disabled field belongs to no period on display: the gas values under
    // electricity, for instance, or every field of an empty list. Its contents must not keep the
    // window open.
    if (!e->isVisibleTo(e->window()) || !e->isEnabled()) return true;
    // Throws on unreadable text; the exception passes through FormCloseQuery to ShowingErrors in
    // done().
    const double v = e->TextToValue();
    if (e->CheckRange(v)) return true;
    e->setFocus();
    ErrorDialog(QStringLiteral("Fehler: Bereichsüberschreitung (%1 .. %2)")
                    .arg(Number(e->MinValue(), e->Decimal()), Number(e->MaxValue(), e->Decimal())));
    return false;
}

// Returns the first row that does not start later than the one before it, or -1 when the list is
// in order. Equal dates count as falling too: starts in January, March and again March give row 2.
// An empty list or a single period is in order.
template <class T> int RowOfFalling(const std::vector<T>& list) {
    for (size_t i = 1; i < list.size(); ++i)
        if (!(list[i - 1].Start < list[i].Start)) return int(i);
    return -1;
}

} // namespace

// Builds the controls once; Execute fills them for each showing. The two group boxes must be made
// before they can go into the layout, and the choice of tariff is connected only after its items
// are in place.
TTariffDialog::TTariffDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TariffDialog"));
    setWindowTitle(QStringLiteral("Tarife"));
    auto* top = new QVBoxLayout(this);
    auto* choice = new QHBoxLayout;
    auto* lbl = new QLabel(QStringLiteral("&Tarif für:"), this);
    cbxTariff = Named(new QComboBox(this), "cbxTariff");
    cbxTariff->addItems({QStringLiteral("Strom"), QStringLiteral("Gas"), QStringLiteral("Wasser")});
    for (int n = 1; n <= 23; ++n)
        cbxTariff->addItem(
            QStringLiteral("Sensor %1 (%2)").arg(n).arg(TariffKindKey(DisplayModeOf(n))));
    lbl->setBuddy(cbxTariff);
    choice->addWidget(lbl);
    choice->addWidget(cbxTariff, 1);
    top->addLayout(choice);
    lblHint = Named(new QLabel(this), "lblHint");
    lblHint->setWordWrap(true);
    top->addWidget(lblHint);
    BuildPeriods();
    BuildLow();
    top->addWidget(gbPeriod, 1);
    top->addWidget(gbLow, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = Named(new QPushButton(QStringLiteral("OK"), this), "OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = Button(this, QStringLiteral("Abbrechen"), "CancelBtn");
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);
    // accept() ends in done(), which runs the checks and may keep the window open; reject() goes
    // the same way without them.
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Adding the first items already changes the current index. Connected earlier, that would run
    // cbxTariffChange on controls not yet built.
    connect(cbxTariff, &QComboBox::currentIndexChanged, this, [this] { cbxTariffChange(); });
    UseButtonKeys(this);
    resize(620, 560);
}

// The grid has the table on top across columns 0 to 5 and the buttons in column 6. Below, the
// fields for every kind take columns 0 to 2 and the gas values columns 3 to 5, so hiding the
// latter leaves no gap in the left half.
void TTariffDialog::BuildPeriods() {
    gbPeriod = Named(new QGroupBox(QStringLiteral("Zeiträume:"), this), "gbPeriod");
    auto* g = new QGridLayout(gbPeriod);
    tblPeriods = Table(gbPeriod, "tblPeriods");
    btnAdd = Button(gbPeriod, QStringLiteral("&Hinzufügen"), "btnAdd");
    btnRemove = Button(gbPeriod, QStringLiteral("&Entfernen"), "btnRemove");
    auto* side = new QVBoxLayout;
    side->addWidget(btnAdd);
    side->addWidget(btnRemove);
    side->addStretch(1);
    g->addWidget(tblPeriods, 0, 0, 1, 6);
    g->addLayout(side, 0, 6);

    dtpStart = DateField(gbPeriod, "dtpStart");
    edtPrice = Field(gbPeriod, "edtPrice", 4, 0, 100);
    lblPriceUnit = Named(new QLabel(QStringLiteral("€/kWh"), gbPeriod), "lblPriceUnit");
    edtBase = Field(gbPeriod, "edtBase", 2, 0, 10000);
    // The lower limits of the two gas values lie just above 0, so a typed zero is refused.
    edtZustandszahl = Field(gbPeriod, "edtZustandszahl", 4, 0.0001, 10);
    edtBrennwert = Field(gbPeriod, "edtBrennwert", 3, 0.001, 100);
    // Places label, field and unit side by side. The label is the field's buddy, so its marked
    // letter moves the focus there; it is returned because the gas labels are hidden together with
    // their fields.
    auto row = [&](int r, int c, const QString& text, QWidget* field, QLabel* unit) {
        auto* l = new QLabel(text, gbPeriod);
        l->setBuddy(field);
        g->addWidget(l, r, c);
        g->addWidget(field, r, c + 1);
        if (unit) g->addWidget(unit, r, c + 2);
        return l;
    };
    row(1, 0, QStringLiteral("&Gültig ab:"), dtpStart, nullptr);
    row(2, 0, QStringLiteral("Arbeits&preis:"), edtPrice, lblPriceUnit);
    row(3, 0, QStringLiteral("Gr&undpreis:"), edtBase,
        new QLabel(QStringLiteral("€/Monat"), gbPeriod));
    lblZustandszahl = row(2, 3, QStringLiteral("&Zustandszahl:"), edtZustandszahl, nullptr);
    lblBrennwertUnit = new QLabel(QStringLiteral("kWh/m³"), gbPeriod);
    lblBrennwert = row(3, 3, QStringLiteral("&Brennwert:"), edtBrennwert, lblBrennwertUnit);
    lblZustandszahl->setObjectName(QStringLiteral("lblZustandszahl"));
    lblBrennwert->setObjectName(QStringLiteral("lblBrennwert"));

    // Also fires while the table is being filled; FLoading makes ShowPeriod ignore those calls.
    connect(tblPeriods, &QTableWidget::currentCellChanged, this, [this] { ShowPeriod(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemoveClick(); });
    connect(dtpStart, &QDateEdit::dateChanged, this, [this] { PeriodEdited(); });
    // KeyUp keeps period and table row in step with the typing. Exit catches text that changed
    // without a key, such as a paste with the mouse.
    for (TFloatRangeEdit* e : {edtPrice, edtBase, edtZustandszahl, edtBrennwert}) {
        connect(e, &TCustomNumEdit::KeyUp, this, [this] { PeriodEdited(); });
        connect(e, &TCustomNumEdit::Exit, this, [this] { PeriodEdited(); });
    }
}

// Built like the periods above, but bound to one list, FWork.StromNT: there is no low rate per
// sensor, and the choice of tariff does not change which list is edited here.
void TTariffDialog::BuildLow() {
    gbLow = Named(new QGroupBox(QStringLiteral("Niedertarif (Strom):"), this), "gbLow");
    auto* g = new QGridLayout(gbLow);
    tblLow = Table(gbLow, "tblLow");
    tblLow->setColumnCount(4);
    tblLow->setHorizontalHeaderLabels({QStringLiteral("Gültig ab"), QStringLiteral("€/kWh"),
                                       QStringLiteral("von"), QStringLiteral("bis")});
    btnAddLow = Button(gbLow, QStringLiteral("H&inzufügen"), "btnAddLow");
    btnRemoveLow = Button(gbLow, QStringLiteral("Entfe&rnen"), "btnRemoveLow");
    auto* side = new QVBoxLayout;
    side->addWidget(btnAddLow);
    side->addWidget(btnRemoveLow);
    side->addStretch(1);
    g->addWidget(tblLow, 0, 0, 1, 6);
    g->addLayout(side, 0, 6);
    dtpLowStart = DateField(gbLow, "dtpLowStart");
    edtLowPrice = Field(gbLow, "edtLowPrice", 4, 0, 100);
    tmeLowFrom = Named(new QTimeEdit(gbLow), "tmeLowFrom");
    tmeLowTo = Named(new QTimeEdit(gbLow), "tmeLowTo");
    for (QTimeEdit* t : {tmeLowFrom, tmeLowTo}) {
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        new TDateTyping(t);
    }
    auto pair = [&](int r, int c, const QString& text, QWidget* field) {
        auto* l = new QLabel(text, gbLow);
        l->setBuddy(field);
        g->addWidget(l, r, c);
        g->addWidget(field, r, c + 1);
    };
    pair(1, 0, QStringLiteral("ab:"), dtpLowStart);
    pair(1, 2, QStringLiteral("Arbeitspreis (&NT):"), edtLowPrice);
    pair(2, 0, QStringLiteral("&von:"), tmeLowFrom);
    pair(2, 2, QStringLiteral("bi&s:"), tmeLowTo);
    connect(tblLow, &QTableWidget::currentCellChanged, this, [this] { ShowLow(); });
    connect(btnAddLow, &QPushButton::clicked, this, [this] { btnAddLowClick(); });
    connect(btnRemoveLow, &QPushButton::clicked, this, [this] { btnRemoveLowClick(); });
    connect(dtpLowStart, &QDateEdit::dateChanged, this, [this] { LowEdited(); });
    connect(tmeLowFrom, &QTimeEdit::timeChanged, this, [this] { LowEdited(); });
    connect(tmeLowTo, &QTimeEdit::timeChanged, this, [this] { LowEdited(); });
    connect(edtLowPrice, &TCustomNumEdit::KeyUp, this, [this] { LowEdited(); });
    connect(edtLowPrice, &TCustomNumEdit::Exit, this, [this] { LowEdited(); });
}

// Edits a copy and hands it back on OK alone; after cancelling, the caller's tariffs are as before
// and the result is false. The window can be shown repeatedly, as each call starts again from the
// tariffs passed in.
bool TTariffDialog::Execute(TTariffs& tariffs, int sensor) {
    FWork = tariffs;
    FLoading = true;
    // Opens on the sensor's own tariff if it has one, otherwise on that of its kind. Sensor 5 with
    // its own periods gives index 3 + 5 - 1 = 7.
    cbxTariff->setCurrentIndex(HasOwnPeriods(FWork, sensor) ? kSensorItems + sensor - 1
                                                            : int(DisplayModeOf(sensor)));
    FLoading = false;
    // Called directly because setCurrentIndex sends no signal when the index stays the same, while
    // FWork is new each time. FLoading has held back the signal of a real change, so the lists are
    // filled once.
    cbxTariffChange();
    FillLow(0);
    tblPeriods->setFocus();
    if (ModalSeam::Exec(this) != QDialog::Accepted) return false;
    // Merely choosing a sensor in the box makes an empty entry for it in List(). Such entries go,
    // as does a list whose periods were all removed, and the sensor falls back to the tariff of
    // its kind.
    std::erase_if(FWork.Sensors, [](const auto& s) { return s.second.empty(); });
    NumberTariffKeys(FWork);
    tariffs = FWork;
    return true;
}

// For a sensor's item the mode is that of the sensor: index 7 means sensor 5.
TDisplayMode TTariffDialog::ListMode() const {
    const int i = cbxTariff->currentIndex();
    return i < kSensorItems ? TDisplayMode(i) : DisplayModeOf(i - kSensorItems + 1);
}

// Returns the list itself inside FWork, so changes made through the reference are edits of the
// working copy. For a sensor without an entry the [] creates an empty one, which Execute removes
// again.
std::vector<TTariffPeriod>& TTariffDialog::List() {
    const int i = cbxTariff->currentIndex();
    if (i >= kSensorItems) return FWork.Sensors[i - kSensorItems + 1];
    return i == 1 ? FWork.Gas : i == 2 ? FWork.Wasser : FWork.Strom;
}

// Adapts the window to the chosen tariff: hint, headings, unit, the gas fields and the low rate
// box. It ends by filling the table, so the column count has to be right before FillPeriods sets
// the cells.
void TTariffDialog::cbxTariffChange() {
    if (FLoading) return;
    const int i = cbxTariff->currentIndex();
    const TDisplayMode dm = ListMode();
    const QString kind = TariffKindKey(dm);
    if (i >= kSensorItems)
        lblHint->setText(
            QStringLiteral("Eigene Zeiträume ersetzen für Sensor %1 die Tarife für %2%3; ohne "
                           "eigene gelten diese.")
                .arg(i - kSensorItems + 1)
                .arg(kind, dm == dmStrom ? QStringLiteral(" samt Niedertarif") : QString()));
    else
        lblHint->setText(QStringLiteral("Die Tarife aller Sensoren für %1, jeder gültig von "
                                        "seinem Datum bis zum nächsten.")
                             .arg(kind));
    const bool gas = dm == dmGas;
    QStringList heads{QStringLiteral("Gültig ab"),
                      dm == dmWasser ? QStringLiteral("€/m³") : QStringLiteral("€/kWh"),
                      QStringLiteral("€/Monat")};
    // The two extra columns must match the cells that FillPeriods and PeriodEdited add for gas, in
    // number and order.
    if (gas) heads << QStringLiteral("Zustandszahl") << QStringLiteral("Brennwert");
    tblPeriods->setColumnCount(int(heads.size()));
    tblPeriods->setHorizontalHeaderLabels(heads);
    lblPriceUnit->setText(heads[1]);
    // Hiding has a second effect: InRange passes over fields that are not visible, so gas values
    // are checked on OK only while a gas tariff is on display.
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblZustandszahl, lblBrennwert, edtZustandszahl, edtBrennwert, lblBrennwertUnit})
        w->setVisible(gas);
    // Index 0 is the general electricity tariff. A sensor with its own electricity periods does
    // not get the box, since its periods replace the low rate as well.
    gbLow->setVisible(i == 0);
    FillPeriods(0);
}

// Makes the rows anew from the chosen list and selects the wanted one. FLoading covers the
// filling, as a change in the number of rows can move the current cell and would load a period
// halfway through.
void TTariffDialog::FillPeriods(int row) {
    const std::vector<TTariffPeriod>& list = List();
    const bool gas = ListMode() == dmGas;
    FLoading = true;
    tblPeriods->setRowCount(int(list.size()));
    for (int r = 0; r < int(list.size()); ++r) {
        const TTariffPeriod& p = list[size_t(r)];
        QStringList cells{DateText(p.Start), Number(p.Price, 4), Number(p.Base, 2)};
        if (gas) cells << Number(p.Zustandszahl, 4) << Number(p.Brennwert, 3);
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            tblPeriods->setItem(r, c, item);
        }
    }
    FLoading = false;
    // After removing row 2 of three, row 2 is asked for again but only 0 and 1 are left, so row 1
    // is chosen.
    if (!list.empty()) tblPeriods->setCurrentCell(std::clamp(row, 0, int(list.size()) - 1), 0);
    // Needed besides the signal: an empty list selects nothing, and a current cell that stays the
    // same reports no change, though the period in it may be another.
    ShowPeriod();
}

// Loads the selected period into the fields. With no period selected it disables them and the
// remove button; what they still show then belongs to nothing, and InRange does not look at it.
void TTariffDialog::ShowPeriod() {
    if (FLoading) return;
    const std::vector<TTariffPeriod>& list = List();
    const int r = tblPeriods->currentRow();
    const bool has = r >= 0 && r < int(list.size());
    for (QWidget* w : std::initializer_list<QWidget*>{dtpStart, edtPrice, edtBase, edtZustandszahl,
                                                      edtBrennwert, btnRemove})
        w->setEnabled(has);
    if (!has) return;
    const TTariffPeriod& p = list[size_t(r)];
    // Setting the date sends dateChanged. Without the flag PeriodEdited would run with the new
    // period selected while the number fields still hold the previous one.
    FLoading = true;
    dtpStart->setDate(DateTimeToQDateTime(p.Start).date());
    edtPrice->SetValue(p.Price);
    edtBase->SetValue(p.Base);
    edtZustandszahl->SetValue(p.Zustandszahl);
    edtBrennwert->SetValue(p.Brennwert);
    // Marks the loaded numbers as not typed, which is what Typed relies on to leave them alone.
    for (TFloatRangeEdit* e : {edtPrice, edtBase, edtZustandszahl, edtBrennwert})
        e->setModified(false);
    FLoading = false;
}

// Carries the fields over into the selected period and its table row. The date is taken as it
// stands, while a number goes in only when typed, readable and within its range.
void TTariffDialog::PeriodEdited() {
    if (FLoading) return;
    std::vector<TTariffPeriod>& list = List();
    const int r = tblPeriods->currentRow();
    if (r < 0 || r >= int(list.size())) return;
    TTariffPeriod& p = list[size_t(r)];
    p.Start = FromQDate(dtpStart->date());
    Typed(edtPrice, p.Price);
    Typed(edtBase, p.Base);
    Typed(edtZustandszahl, p.Zustandszahl);
    Typed(edtBrennwert, p.Brennwert);
    const bool gas = ListMode() == dmGas;
    // The cells are written from the period, not from the fields. While a typed number is refused,
    // the table goes on showing the value in force.
    QStringList cells{DateText(p.Start), Number(p.Price, 4), Number(p.Base, 2)};
    if (gas) cells << Number(p.Zustandszahl, 4) << Number(p.Brennwert, 3);
    for (int c = 0; c < int(cells.size()); ++c)
        if (QTableWidgetItem* item = tblPeriods->item(r, c)) item->setText(cells[c]);
}

// Continues the list from its last period: same prices, one month later, so 1 March is followed by
// 1 April. An empty list starts with the current month. The order of dates is not enforced here
// but on OK.
void TTariffDialog::btnAddClick() {
    std::vector<TTariffPeriod>& list = List();
    TTariffPeriod p;
    if (!list.empty()) {
        p = list.back();
        p.Start = IncMonth(p.Start, 1);
    } else {
        const int i = cbxTariff->currentIndex();
        // A sensor's own tariff starts from what its kind charges now.
        const int sensor = i - kSensorItems + 1;
        // For the general items the sensor number computed above is 0 or less, so the index is
        // tested first. A sensor's list is empty at this point, and PeriodsOf then answers with
        // the periods of its kind.
        if (i >= kSensorItems && !PeriodsOf(FWork, sensor).empty())
            p = PeriodsOf(FWork, sensor).back();
        else if (ListMode() == dmGas)
            p.Zustandszahl = 0.95, p.Brennwert = 11;
        // Comes after the copy, whose own start date would otherwise remain.
        p.Start = StartOfTheMonth(Date());
    }
    // A copied key would belong to two periods; the new one goes without until Execute calls
    // NumberTariffKeys.
    p.Key.clear();
    list.push_back(p);
    FillPeriods(int(list.size()) - 1);
    dtpStart->setFocus();
}

void TTariffDialog::btnRemoveClick() {
    std::vector<TTariffPeriod>& list = List();
    const int r = tblPeriods->currentRow();
    if (r < 0 || r >= int(list.size())) return;
    list.erase(list.begin() + r);
    // Asking for the same row selects the period that moved up, or the last one if the end of the
    // list was removed.
    FillPeriods(r);
    // When the last period has gone, the button just clicked is disabled; the table takes the
    // focus instead.
    tblPeriods->setFocus();
}

// Works like FillPeriods, on the one list of low rates. From and To are minutes since midnight and
// are turned into text by TariffTimeText.
void TTariffDialog::FillLow(int row) {
    const std::vector<TLowRate>& list = FWork.StromNT;
    FLoading = true;
    tblLow->setRowCount(int(list.size()));
    for (int r = 0; r < int(list.size()); ++r) {
        const TLowRate& p = list[size_t(r)];
        const QStringList cells{DateText(p.Start), Number(p.Price, 4), TariffTimeText(p.From),
                                TariffTimeText(p.To)};
        for (int c = 0; c < 4; ++c) tblLow->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    FLoading = false;
    if (!list.empty()) tblLow->setCurrentCell(std::clamp(row, 0, int(list.size()) - 1), 0);
    ShowLow();
}

// Counterpart of ShowPeriod for the low rate, with the same rule for an empty list.
void TTariffDialog::ShowLow() {
    if (FLoading) return;
    const int r = tblLow->currentRow();
    const bool has = r >= 0 && r < int(FWork.StromNT.size());
    for (QWidget* w : std::initializer_list<QWidget*>{dtpLowStart, edtLowPrice, tmeLowFrom,
                                                      tmeLowTo, btnRemoveLow})
        w->setEnabled(has);
    if (!has) return;
    const TLowRate& p = FWork.StromNT[size_t(r)];
    // Date and both times report their changes one by one. Unguarded, the first would make
    // LowEdited write the old times of the other fields into the newly selected rate.
    FLoading = true;
    dtpLowStart->setDate(DateTimeToQDateTime(p.Start).date());
    edtLowPrice->SetValue(p.Price);
    edtLowPrice->setModified(false);
    // Minutes split into hour and minute: 1350 gives 22:30.
    tmeLowFrom->setTime(QTime(p.From / 60, p.From % 60));
    tmeLowTo->setTime(QTime(p.To / 60, p.To % 60));
    FLoading = false;
}

// Stores the fields in the selected rate and renews its row. The times go back into minutes, 22:30
// into 22 * 60 + 30 = 1350; seconds do not count.
void TTariffDialog::LowEdited() {
    if (FLoading) return;
    const int r = tblLow->currentRow();
    if (r < 0 || r >= int(FWork.StromNT.size())) return;
    TLowRate& p = FWork.StromNT[size_t(r)];
    p.Start = FromQDate(dtpLowStart->date());
    Typed(edtLowPrice, p.Price);
    p.From = tmeLowFrom->time().hour() * 60 + tmeLowFrom->time().minute();
    p.To = tmeLowTo->time().hour() * 60 + tmeLowTo->time().minute();
    const QStringList cells{DateText(p.Start), Number(p.Price, 4), TariffTimeText(p.From),
                            TariffTimeText(p.To)};
    for (int c = 0; c < 4; ++c)
        if (QTableWidgetItem* item = tblLow->item(r, c)) item->setText(cells[c]);
}

void TTariffDialog::btnAddLowClick() {
    TLowRate p;
    if (!FWork.StromNT.empty()) {
        p = FWork.StromNT.back();
        p.Start = IncMonth(p.Start, 1);
    } else {
        p.Start = StartOfTheMonth(Date());
        // The proposal runs over midnight, from 1320 to 360 minutes. A start greater than the end
        // is a normal case here.
        p.From = 22 * 60;
        p.To = 6 * 60;
    }
    p.Key.clear();
    // Appended at the end, one month after the last rate, so an ordered list stays ordered until a
    // date is edited.
    FWork.StromNT.push_back(p);
    FillLow(int(FWork.StromNT.size()) - 1);
    dtpLowStart->setFocus();
}

void TTariffDialog::btnRemoveLowClick() {
    const int r = tblLow->currentRow();
    if (r < 0 || r >= int(FWork.StromNT.size())) return;
    FWork.StromNT.erase(FWork.StromNT.begin() + r);
    FillLow(r);
    // As with the periods, the remove button may have been disabled by now.
    tblLow->setFocus();
}

// OK and Abbrechen both arrive here, but only acceptance is checked. The flag starts as false, so
// an exception from unreadable text, which skips the assignment, leaves the window open just as a
// failed check does.
void TTariffDialog::done(int r) {
    if (r == QDialog::Accepted) {
        bool close = false;
        ShowingErrors([&] { close = FormCloseQuery(); });
        if (!close) return;
    }
    QDialog::done(r);
}

// First the fields on display are checked, then stored, then the order of every list, so the order
// is judged on what the user sees. At the first failure the message is given with the focus on the
// field concerned, and false keeps the window open.
bool TTariffDialog::FormCloseQuery() {
    // These fields cover the periods selected now. The others came in through Typed, which lets no
    // typed value outside the range into a period.
    for (TFloatRangeEdit* e : {edtPrice, edtBase, edtZustandszahl, edtBrennwert, edtLowPrice})
        if (!InRange(e)) return false;
    // Takes in what no event has delivered yet: Enter presses OK before the key is released and
    // without leaving the field.
    PeriodEdited();
    LowEdited();
    // Brings the offending period on screen before the message. The order matters: changing the
    // choice refills the table and selects row 0, so the row must be set after it.
    auto falling = [this](int item, int row, TDateTime before, TDateTime at) {
        cbxTariff->setCurrentIndex(item);
        tblPeriods->setCurrentCell(row, 0);
        dtpStart->setFocus();
        ErrorDialog(QStringLiteral("Die Zeiträume müssen mit steigendem Datum aufeinander folgen: "
                                   "%1 folgt auf %2.")
                        .arg(DateText(at), DateText(before)));
        return false;
    };
    // The numbers are the items' indexes in the choice box, as List() reads them. Lists that are
    // not on display are tested too, since an error may have been left in one before switching.
    const std::pair<int, std::vector<TTariffPeriod>*> lists[] = {
        {0, &FWork.Strom}, {1, &FWork.Gas}, {2, &FWork.Wasser}};
    for (const auto& [item, list] : lists)
        if (const int r = RowOfFalling(*list); r >= 0)
            return falling(item, r, (*list)[size_t(r - 1)].Start, (*list)[size_t(r)].Start);
    // Index 3 + sensor - 1 leads back to the sensor's item. Its entry already exists, so choosing
    // it adds nothing to the container this loop runs over.
    for (const auto& [sensor, list] : FWork.Sensors)
        if (const int r = RowOfFalling(list); r >= 0)
            return falling(kSensorItems + sensor - 1, r, list[size_t(r - 1)].Start,
                           list[size_t(r)].Start);
    if (const int r = RowOfFalling(FWork.StromNT); r >= 0) {
        // The low rate box is visible only under the general electricity item, so that has to be
        // chosen before row and field can be shown.
        cbxTariff->setCurrentIndex(0);
        tblLow->setCurrentCell(r, 0);
        dtpLowStart->setFocus();
        ErrorDialog(QStringLiteral("Die Zeiträume des Niedertarifs müssen mit steigendem Datum "
                                   "aufeinander folgen: %1 folgt auf %2.")
                        .arg(DateText(FWork.StromNT[size_t(r)].Start),
                             DateText(FWork.StromNT[size_t(r - 1)].Start)));
        return false;
    }
    // Only equal times are refused, such as 22:00 to 22:00; 22:00 to 06:00 passes. This needs no
    // comparison between rows and therefore looks at each rate by itself.
    for (size_t r = 0; r < FWork.StromNT.size(); ++r)
        if (FWork.StromNT[r].From == FWork.StromNT[r].To) {
            cbxTariff->setCurrentIndex(0);
            tblLow->setCurrentCell(int(r), 0);
            tmeLowTo->setFocus();
            ErrorDialog(
                QStringLiteral("Beginn und Ende des Niedertarifs dürfen nicht gleich sein."));
            return false;
        }
    return true;
}
