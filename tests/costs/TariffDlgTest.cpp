// The "Tarife" window on the real widgets, opened from the menu of the main window: periods
// added, edited and removed, a falling date and a number out of range refused, Enter and
// Escape, the section written as the settings file holds it and read back; the pages' costs.
#include "app/TariffDlg.h"
#include "app/CostDisplay.h"
#include "app/PaintBox.h"
#include "controls/NumberEd.h"
#include "tests/support/KeyTest.h"
#include "tests/support/MainWindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>

namespace {

// Drives the tariff dialog through clicks and keys and checks the outcome in the settings file and
// in the main window. A test writes an ini file if it needs one, starts the main window and queues
// a handler with ModalSeam::Push; triggering the menu item opens the dialog, and the handler works
// on it and returns its result. Handlers and message box answers must be queued before the action
// that opens the window they are for. Most tests then compare Section() with the text below, which
// holds the section exactly as it is to be written: ISO dates, decimal points, periods numbered
// from 1.
const char* const kIssueSection = "[Tarife]\n"
                                  "Strom1=2024-01-01;0.3050;12.00\n"
                                  "Strom2=2024-03-16;0.3500;12.00\n"
                                  "StromNT1=2024-01-01;0.2500;22:00;06:00\n"
                                  "Gas1=2024-01-01;0.0980;15.00;0.9538;11.200\n"
                                  "Wasser1=2024-01-01;4.50;8.00\n"
                                  "Sensor2.1=2024-01-01;0.2600;9.50\n";

// Helpers over the main window fixture. They act on the dialog's real fields and tables, so the
// tests depend on its signals as a user's input would.
class TariffDlgTest : public MainWindowTest {
protected:
    // Types text over the field's contents, as a person selecting it first.
    static void Type(TFloatRangeEdit* e, const char* text) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(text));
    }
    // Clicks the button and then sets the date in the field that goes with it. This relies on the
    // new row being the current one after the click, as the date field edits the current row.
    static void Add(TTariffDialog* d, QPushButton* button, int y, int m, int day) {
        QTest::mouseClick(button, Qt::LeftButton);
        (button == d->btnAdd ? d->dtpStart : d->dtpLowStart)->setDate(QDate(y, m, day));
    }
    // The section of the settings file as it stands.
    QString Section() const {
        const QString ini = ReadIni();
        const qsizetype at = ini.indexOf(QStringLiteral("[Tarife]"));
        if (at < 0) return {};
        // The search starts at the section's own header, whose line break lies before it, so the
        // first hit is the next section. Without one, everything to the end of the file is taken;
        // otherwise end + 1 keeps the last line's break. A missing section gives an empty string.
        const qsizetype end = ini.indexOf(QStringLiteral("\n["), at);
        return ini.mid(at, end < 0 ? -1 : end + 1 - at);
    }
    // One string per row with the cells joined by a bar, as the user sees them. An item must exist
    // in all cells, since item() returns null for one never set.
    static QStringList Rows(QTableWidget* t) {
        QStringList rows;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c) cells << t->item(r, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    // Goes through the menu action and not the dialog class, so the connection between them is
    // tested too.
    void Open(TfrmMain& w) { w.itmTariffs->trigger(); }
};

TEST_F(TariffDlgTest, MenuItemWithAccessKey) {
    TfrmMain& w = Start();
    EXPECT_EQ(w.itmTariffs->text(), QStringLiteral("&Tarife .."));
    EXPECT_TRUE(w.mnuDaten->actions().contains(w.itmTariffs));
    // An access key used twice in one menu no longer triggers its item with a single press, so no
    // other entry may claim T, in either case.
    for (QAction* a : w.mnuDaten->actions()) {
        if (a == w.itmTariffs || a->isSeparator()) continue;
        EXPECT_FALSE(a->text().contains(QStringLiteral("&T"), Qt::CaseInsensitive))
            << a->text().toStdString();
    }
}

TEST_F(TariffDlgTest, PeriodsTypedInAreWrittenAsTheSectionAndReadBack) {
    WriteIni(QStringLiteral("[Config]\nSensor=1\n"));
    TfrmMain& w = StartShown();
    ModalSeam::Push([](QDialog* dlg) {
        auto* d = DialogAs<TTariffDialog>(dlg);
        // A different dialog is closed at once; going on would use a null pointer.
        if (!d) return int(QDialog::Rejected);
        EXPECT_EQ(d->cbxTariff->currentIndex(), 0);
        Add(d, d->btnAdd, 2024, 1, 1);
        Type(d->edtPrice, "0,305");
        Type(d->edtBase, "12");
        // The base price is not typed for this period: the 12,00 expected in its row below comes
        // from the copy.
        Add(d, d->btnAdd, 2024, 3, 16); // a copy of the first, from its next month on
        Type(d->edtPrice, "0,35");
        Add(d, d->btnAddLow, 2024, 1, 1); // 22:00 to 06:00 to begin with
        Type(d->edtLowPrice, "0,25");
        EXPECT_EQ(Rows(d->tblPeriods), (QStringList{QStringLiteral("01.01.2024|0,3050|12,00"),
                                                    QStringLiteral("16.03.2024|0,3500|12,00")}));
        EXPECT_EQ(Rows(d->tblLow), QStringList{QStringLiteral("01.01.2024|0,2500|22:00|06:00")});

        // The choices are electricity, gas, water and then the sensors from index 3. Switching has
        // to keep what was entered for the one left, because OK writes them all together.
        d->cbxTariff->setCurrentIndex(1);
        // The gas factors appear for gas alone, and the low rate group is hidden there.
        EXPECT_TRUE(d->edtBrennwert->isVisibleTo(d));
        EXPECT_FALSE(d->gbLow->isVisibleTo(d));
        Add(d, d->btnAdd, 2024, 1, 1);
        Type(d->edtPrice, "0,098");
        Type(d->edtBase, "15");
        Type(d->edtZustandszahl, "0,9538");
        Type(d->edtBrennwert, "11,2");
        d->cbxTariff->setCurrentIndex(2);
        EXPECT_FALSE(d->edtBrennwert->isVisibleTo(d));
        Add(d, d->btnAdd, 2024, 1, 1);
        Type(d->edtPrice, "4,5");
        Type(d->edtBase, "8");
        d->cbxTariff->setCurrentIndex(3 + 1); // sensor 2
        EXPECT_TRUE(d->lblHint->text().contains(QStringLiteral("Sensor 2")));
        Add(d, d->btnAdd, 2024, 1, 1);
        Type(d->edtPrice, "0,26");
        // Enter in the field still being typed in is OK, and takes what it holds.
        Type(d->edtBase, "9,5");
        // No change of focus comes before Enter, so the dialog has to take over the 9,5 from the
        // field itself. It has then closed by its own doing, and the handler passes on the result
        // it set.
        QTest::keyClick(d->edtBase, Qt::Key_Return);
        return d->result();
    });
    Open(w);
    // Shows that the handler was used. Had the dialog not opened, none of the checks inside would
    // have run, and none could have failed.
    EXPECT_EQ(ModalSeam::Pending(), 0);
    EXPECT_EQ(Section(), QLatin1String(kIssueSection));
    EXPECT_EQ(w.Tariffs.Strom.size(), 2u);

    // Opened again on sensor 2, the window shows its own periods, then electricity's.
    w.edtSensor->setValue(2);
    ModalSeam::Push([](QDialog* dlg) {
        auto* d = DialogAs<TTariffDialog>(dlg);
        if (!d) return int(QDialog::Rejected);
        EXPECT_EQ(d->cbxTariff->currentText(), QStringLiteral("Sensor 2 (Strom)"));
        EXPECT_EQ(Rows(d->tblPeriods), QStringList{QStringLiteral("01.01.2024|0,2600|9,50")});
        d->cbxTariff->setCurrentIndex(1);
        EXPECT_EQ(Rows(d->tblPeriods),
                  QStringList{QStringLiteral("01.01.2024|0,0980|15,00|0,9538|11,200")});
        return keytest::PressOn(d, QString(), Qt::Key_Escape);
    });
    Open(w);
    EXPECT_EQ(Section(), QLatin1String(kIssueSection));
}

// Removes the first period, adds one dated before the remaining one, has OK refuse it, corrects
// the date and saves.
TEST_F(TariffDlgTest, RemoveAndAFallingDateRefused) {
    WriteIni(QStringLiteral("[Config]\nSensor=1\n") + QLatin1String(kIssueSection));
    TfrmMain& w = StartShown();
    ModalSeam::Push([](QDialog* dlg) {
        auto* d = DialogAs<TTariffDialog>(dlg);
        if (!d) return int(QDialog::Rejected);
        d->tblPeriods->setCurrentCell(0, 0);
        QTest::mouseClick(d->btnRemove, Qt::LeftButton);
        EXPECT_EQ(Rows(d->tblPeriods), QStringList{QStringLiteral("16.03.2024|0,3500|12,00")});
        Add(d, d->btnAdd, 2024, 2, 1); // before 16 March
        // Queued before the click, because the click itself brings up the message box that this
        // answers.
        ModalSeam::PushResult(QDialog::Accepted);
        QTest::mouseClick(d->OKBtn, Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(ModalSeam::Log().last().contains(
            QStringLiteral("steigendem Datum aufeinander folgen: 01.02.2024 folgt auf 16.03.2024")))
            << ModalSeam::Log().last().toStdString();
        // The refused period is selected, so the date set next goes to that row and not to the one
        // before.
        EXPECT_EQ(d->tblPeriods->currentRow(), 1);
        d->dtpStart->setDate(QDate(2024, 4, 1));
        return keytest::PressOn(d, QStringLiteral("OKBtn"), Qt::Key_Return);
    });
    Open(w);
    // The keys are numbered anew by position: what was Strom2 is now Strom1. The new period
    // carries the copied 0.3500 and 12.00.
    EXPECT_TRUE(Section().startsWith(QStringLiteral(
        "[Tarife]\nStrom1=2024-03-16;0.3500;12.00\nStrom2=2024-04-01;0.3500;12.00\nStromNT1=")))
        << Section().toStdString();
}

TEST_F(TariffDlgTest, EnterPressesTheFocusedButtonEscapeCancels) {
    WriteIni(QStringLiteral("[Config]\nSensor=1\n") + QLatin1String(kIssueSection));
    TfrmMain& w = StartShown();
    ModalSeam::Push([](QDialog* dlg) {
        auto* d = DialogAs<TTariffDialog>(dlg);
        if (!d) return int(QDialog::Rejected);
        // The dialog is used further after this press, so Enter on btnAdd must work that button
        // and not accept the dialog.
        EXPECT_EQ(keytest::PressOn(d, QStringLiteral("btnAdd"), Qt::Key_Return), -98);
        EXPECT_EQ(d->tblPeriods->rowCount(), 3);
        // A new period is proposed one month after the last one: 16 March becomes 16 April.
        EXPECT_EQ(d->dtpStart->date(), QDate(2024, 4, 16));
        EXPECT_EQ(keytest::PressOn(d, QStringLiteral("btnRemove"), Qt::Key_Return), -98);
        EXPECT_EQ(d->tblPeriods->rowCount(), 2);
        EXPECT_EQ(keytest::PressOn(d, QStringLiteral("btnRemove"), Qt::Key_Return), -98);
        EXPECT_EQ(d->tblPeriods->rowCount(), 1);
        return keytest::PressOn(d, QString(), Qt::Key_Escape);
    });
    Open(w);
    // One period was added and two were removed before Escape; none of it may reach the file.
    EXPECT_EQ(Section(), QLatin1String(kIssueSection));
    ModalSeam::Push([](QDialog* dlg) {
        auto* d = DialogAs<TTariffDialog>(dlg);
        if (!d) return int(QDialog::Rejected);
        // Enter with the focus on the cancel button must cancel as well, and not trigger OK as the
        // default.
        return keytest::PressOn(d, QStringLiteral("CancelBtn"), Qt::Key_Return);
    });
    Open(w);
    EXPECT_EQ(w.Tariffs.Strom.size(), 2u);
}

TEST_F(TariffDlgTest, NumberOutOfRangeRefusedInGerman) {
    TfrmMain& w = StartShown();
    ModalSeam::Push([](QDialog* dlg) {
        auto* d = DialogAs<TTariffDialog>(dlg);
        if (!d) return int(QDialog::Rejected);
        Add(d, d->btnAdd, 2024, 1, 1);
        Type(d->edtPrice, "200");
        ModalSeam::PushResult(QDialog::Accepted);
        // Enter in the field asks for OK, which has to check the 200 first. The dialog stays open
        // with the message, and the range in it has the field's four decimals.
        QTest::keyClick(d->edtPrice, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(ModalSeam::Log().last().contains(
            QStringLiteral("Fehler: Bereichsüberschreitung (0,0000 .. 100,0000)")))
            << ModalSeam::Log().last().toStdString();
        return keytest::PressOn(d, QString(), Qt::Key_Escape);
    });
    Open(w);
    // No section at all, not even an empty one, since nothing was accepted.
    EXPECT_TRUE(Section().isEmpty());
}

TEST_F(TariffDlgTest, MalformedLineNamedOnceAtStart) {
    WriteIni(QStringLiteral("[Config]\nSensor=1\n[Tarife]\nStrom1=2024-01-01;0.30;12.00\n"
                            "Strom2=2024-02-30;0.30;12.00\n"));
    // Must come before Start(), as the message appears while the main window is starting.
    ModalSeam::PushResult(QDialog::Accepted);
    TfrmMain& w = Start();
    // Exactly one message, however many times the tariffs are read on the way. The good Strom1
    // beside the malformed line is still loaded.
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    EXPECT_TRUE(ModalSeam::Log().first().contains(QStringLiteral("Strom2=2024-02-30;0.30;12.00")));
    EXPECT_EQ(w.Tariffs.Strom.size(), 1u);
}

TEST_F(TariffDlgTest, PagesShowTheNewCostsAtOnce) {
    // 97 readings of 0.25 kWh from 10 March 00:00 to 11 March 00:00, every 15 minutes: all
    // counted to the 10th (the last one closes it).
    TZArray r;
    for (int i = 0; i < 97; ++i)
        r.push_back(Reading(EncodeDate(2024, 3, 10) + i * 15 * OneMinute, 1, 0.25f, 0, 15));
    WriteMonth(QStringLiteral("EM01-202403.dat"), r);
    WriteIni(
        QStringLiteral("[Config]\nSensor=1\nFrom=10.03.2024 00:01:00\nTo=11.03.2024 00:00:00\n"));
    TfrmMain& w = StartShown();
    w.PageControl->setCurrentWidget(w.tsTabelle);
    // Without tariffs the cost fields are hidden; the dialog's OK has to bring them up with no
    // other action in between.
    EXPECT_FALSE(w.Costs->edtMonthCost->isVisibleTo(&w));
    ModalSeam::Push([](QDialog* dlg) {
        auto* d = DialogAs<TTariffDialog>(dlg);
        if (!d) return int(QDialog::Rejected);
        Add(d, d->btnAdd, 2024, 1, 1);
        Type(d->edtPrice, "0,5");
        // 31 makes the base price of one March day exactly 1.
        Type(d->edtBase, "31");
        return keytest::PressOn(d, QStringLiteral("OKBtn"), Qt::Key_Return);
    });
    w.itmTariffs->trigger();
    // 97 readings at 0.50 and the Grundpreis of one day (31/31).
    EXPECT_TRUE(w.Costs->edtMonthCost->isVisibleTo(&w));
    // 97 × 0.25 = 24.25 kWh at 0.50 is 12.125, plus 1 for the day: 13.125, rounded up to 13,13.
    EXPECT_EQ(w.Costs->edtMonthCost->text(), QStringLiteral("13,13 €"));
    EXPECT_TRUE(w.Costs->edtDayCost->isVisibleTo(&w));
    // A month without readings shows no cost at all.
    w.btnNextMonthClick();
    EXPECT_FALSE(w.Costs->edtMonthCost->isVisibleTo(&w));
    EXPECT_FALSE(w.Costs->edtDayCost->isVisibleTo(&w));
    w.btnPriorMonthClick();
    EXPECT_EQ(w.Costs->edtMonthCost->text(), QStringLiteral("13,13 €"));
    w.PageControl->setCurrentWidget(w.tsDiagramm);
    // Makes the chart paint at once, without waiting for the event loop, so that the label is read
    // after a repaint.
    w.pbLeistung->grab();
    // The range starts at 00:01 and so leaves out the reading of 00:00: 96 × 0.25 = 24 kWh at
    // 0.50. A range carries no base price, hence 12,00 and not 13,00.
    EXPECT_EQ(w.Costs->lblRangeCost->text(), QStringLiteral("Kosten: 12,00 €"));
}

} // namespace
