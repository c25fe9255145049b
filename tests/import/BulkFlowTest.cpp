// The bulk import in the program: Shift+F5, the file in the chooser, OK in the options window,
// the progress, the summary; the month on display shows what its file holds afterwards.
#include "import/BulkImportDlg.h"
#include "import/ImportDlg.h"
#include "tests/support/MainWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Drives the bulk import through the main window, from the key press to the summary, and checks
// the month files and the month on display afterwards. The dialogs are modal, so each test first
// queues its answers with ModalSeam, in the order chooser, options, summary, and only then presses
// the key; the answers run while the dialogs are open. The expectations after the key press rely
// on the import having ended by then. What the summary shows is copied inside its own answer,
// before OK closes the dialog.
class BulkFlowTest : public MainWindowTest {
protected:
    QString ImportPath(const QByteArray& bytes) {
        const QString path = Home() + QStringLiteral("/Documents/export.slk");
        testutil::WriteFile(path, bytes);
        return path;
    }
    // The path is captured by value, since the answer runs after this call has returned. A dialog
    // without the file box is rejected, so a wrong dialog ends there and the later expectations
    // fail.
    void AnswerChooser(const QString& path) {
        ModalSeam::Push([=](QDialog* d) {
            auto* box = d->findChild<QComboBox*>(QStringLiteral("cbSelectedFile"));
            if (!box) return int(QDialog::Rejected);
            box->setEditText(path);
            return ModalSeam::Click(d, QStringLiteral("btbOK"));
        });
    }
    // Qt matches shortcuts against the active window, so the window is activated before the key
    // goes out. Events still posted after it are worked off before the caller looks at the
    // results.
    void PressShiftF5(TfrmMain& w) {
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, Qt::Key_F5, Qt::ShiftModifier);
        QApplication::processEvents();
    }
};

const QByteArray TwoSensors = "EM1000\r\nExport\r\nZeit\tAdr\tWert\tSpitze\r\n"
                              "29.02.2024 23:45\t3\t0.500\t1.00\r\n"
                              "29.02.2024 23:45\t12\t0.010\t0.00\r\n"
                              "01.03.2024 00:00\t3\t0.125\t0.50\r\n"
                              "01.03.2024 00:00\t12\t0.020\t0.00\r\n"
                              "01.03.2024 00:15\t3\t0.250\t0.75\r\n";

} // namespace

TEST_F(BulkFlowTest, ShiftF5ImportsEverySensorShowsTheSummaryAndReloadsTheMonth) {
    // Noon lies after sensor 3's last imported line in March, 00:15, so the import has to leave
    // this reading in place.
    const TZData kept = Reading(EncodeDateTime(2024, 3, 1, 12, 0), 3, 1.0f, 2.0f, 15);
    WriteMonth(QStringLiteral("EM03-202403.dat"), {kept});
    WriteMonth(QStringLiteral("EM12-202402.dat"), {}); // replaced by a damaged one below
    testutil::WriteFile(DataFolder() + QStringLiteral("/EM12-202402.dat"), "kaputt");
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    ASSERT_EQ(w.Doc->MLen(), 1);
    const QString path = ImportPath(TwoSensors);

    AnswerChooser(path);
    ModalSeam::PushClick(QStringLiteral("OKBtn")); // options as proposed for an slk file
    QStringList rows;
    QString label;
    ModalSeam::Push([&](QDialog* d) {
        auto* s = qobject_cast<TBulkSummaryDialog*>(d);
        if (!s) return int(QDialog::Rejected);
        label = s->lblSummary->text();
        for (int r = 0; r < s->tvSummary->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < s->tvSummary->columnCount(); ++c)
                cells << s->tvSummary->item(r, c)->text();
            rows << cells.join(QLatin1Char('|'));
        }
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    PressShiftF5(w);
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_EQ(ModalSeam::Unexpected(), 0);
    EXPECT_TRUE(ModalSeam::Log()[0].startsWith(
        QString::fromUtf8("Import-Datei für alle Sensoren auswählen")));

    const QString bad = DataFolder() + QStringLiteral("/EM12-202402.dat");
    // The columns are sensor, month, taken, replaced, records, total and the reason for skipping.
    // Sensor 3 in March has two lines plus the kept reading, hence 3 records and 0.125 + 0.250 +
    // 1.0 = 1.375 kWh. The damaged file's row still counts its line as taken but has 0 records and
    // no total.
    EXPECT_EQ(rows, (QStringList{
                        QStringLiteral("3|02.2024|1|0|1|0,500 kWh|"),
                        QStringLiteral("3|03.2024|2|0|3|1,375 kWh|"),
                        QString::fromUtf8("12|02.2024|1|0|0||") + NotMonthFileText(bad),
                        QString::fromUtf8("12|03.2024|1|0|1|0,020 m³|"),
                    }));
    EXPECT_TRUE(label.contains(QStringLiteral("3 von 4 Monatsdateien geschrieben.")));
    EXPECT_EQ(testutil::ReadFile(bad), QByteArray("kaputt"));
    // The month on display is read again from its file.
    ASSERT_EQ(w.Doc->MLen(), 3);
    EXPECT_FLOAT_EQ(w.Doc->MData()[0].Data.E, 0.125f);
    EXPECT_FLOAT_EQ(w.Doc->MData()[2].Data.E, 1.0f);
    EXPECT_EQ(w.ImpName, path);
}

TEST_F(BulkFlowTest, AbbrechenInTheProgressWindowStopsBeforeAnyFileIsWritten) {
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    const QString path = ImportPath(TwoSensors);
    AnswerChooser(path);
    ModalSeam::PushClick(QStringLiteral("OKBtn"));
    QString label;
    // -1 tells a summary that never appeared from one without rows.
    int rows = -1;
    ModalSeam::Push([&](QDialog* d) {
        auto* s = qobject_cast<TBulkSummaryDialog*>(d);
        if (!s) return int(QDialog::Rejected);
        label = s->lblSummary->text();
        rows = s->tvSummary->rowCount();
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    // The user presses "Abbrechen" as soon as the progress window shows.
    bool pressed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* pw = w.findChild<QDialog*>(QStringLiteral("ProgressWindow"));
        if (pressed || !pw || !pw->isVisible()) return;
        pressed = true;
        QTest::mouseClick(pw->findChild<QPushButton*>(QStringLiteral("Button")), Qt::LeftButton);
    });
    // With an interval of 0 the timer fires whenever the event loop has nothing else to do. It
    // must be started before the key press, as that call returns only after the import has ended.
    poll.start(0);
    PressShiftF5(w);
    poll.stop();
    EXPECT_TRUE(pressed);
    ASSERT_EQ(ModalSeam::Pending(), 0);
    EXPECT_TRUE(label.contains(QStringLiteral("Abbruch durch den Benutzer!")));
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(QDir(DataFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(w.Doc->MLen(), 0);
}
