// A whole import in the program, driven as a person would: F5, the file in the chooser, OK in
// the options window; the month file's bytes are checked afterwards.
#include "import/ImportDlg.h"
#include "import/core/ImportOptions.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SeamTest.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Dialog answers are queued before the action that opens the dialogs, because the dialogs run
// inside that action. The queue is used up in the order it was filled, so a test pushes its
// answers in the order in which the windows appear.
class ImportFlowTest : public MainWindowTest {
protected:
    QString ImportPath(const char* name, const QByteArray& bytes) {
        const QString path = Home() + QStringLiteral("/Documents/") + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        testutil::WriteFile(path, bytes);
        return path;
    }
    QByteArray MonthBytes(const char* name) const {
        return testutil::ReadFile(DataFolder() + QLatin1Char('/') + QLatin1String(name));
    }
    // The chooser takes this name; the options window is checked and closed with OK.
    void AnswerChooser(const QString& path, QString* proposed = nullptr) {
        // The lambda runs after AnswerChooser has returned, so it captures by copy. For proposed
        // only the pointer is copied: the string it points to must live until the dialog has been
        // answered.
        ModalSeam::Push([=](QDialog* d) {
            auto* box = d->findChild<QComboBox*>(QStringLiteral("cbSelectedFile"));
            if (!box) return int(QDialog::Rejected);
            // Has to be read before setEditText replaces the proposed name.
            if (proposed) *proposed = box->currentText();
            box->setEditText(path);
            return ModalSeam::Click(d, QStringLiteral("btbOK"));
        });
    }
    void PressF5(TfrmMain& w) {
        QApplication::setActiveWindow(&w); // the dialogs shown before took the focus
        QTest::keyClick(&w, Qt::Key_F5);
        QApplication::processEvents();
    }
};

const QByteArray SlkExport = "EM1000\r\nExport\r\nZeit\tAdr\tWert\tSpitze\r\n"
                             "01.03.2024 00:00\t3\t0.125\t0.50\r\n"
                             "01.03.2024 00:00\t4\t9.000\t9.00\r\n"
                             "01.03.2024 00:15\t3\t0.250\t0.75\r\n";

} // namespace

// The month already holds a reading at 12:00, later than both imported ones, so a correct merge
// puts the new readings in front of it and keeps it. The second half imports the same file again
// and expects a refusal.
TEST_F(ImportFlowTest, SlkFileByF5IntoTheMonthFile) {
    const TZData kept = Reading(EncodeDateTime(2024, 3, 1, 12, 0), 3, 1.0f, 2.0f, 15);
    WriteMonth(QStringLiteral("EM03-202403.dat"), {kept});
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    ASSERT_EQ(w.Doc->MLen(), 1);
    const QString path = ImportPath("export.slk", SlkExport);
    // Starts on another page so that the later check for index 0 shows that the import switched
    // pages.
    w.PageControl->setCurrentIndex(2);

    AnswerChooser(path);
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = DialogAs<TImportDialog>(d);
        if (!dlg) return int(QDialog::Rejected);
        EXPECT_TRUE(dlg->rbTab->isChecked());
        EXPECT_TRUE(dlg->rbNoQuote->isChecked());
        EXPECT_TRUE(dlg->rbPunkt->isChecked());
        EXPECT_EQ(dlg->seLine->value(), 4);
        EXPECT_EQ(dlg->edAdr->text(), QStringLiteral("3"));
        // The peak column has to be chosen here; the expected peaks 0.5 and 0.75 come from the
        // fourth column.
        dlg->seSpCol->setValue(4);
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    PressF5(w);
    // An answer still pending means a dialog did not appear. The size check that follows also
    // guards the access to the first log entry.
    ASSERT_EQ(ModalSeam::Pending(), 0);
    ASSERT_EQ(ModalSeam::Log().size(), 2);
    EXPECT_TRUE(ModalSeam::Log()[0].startsWith(
        QString::fromUtf8("Import-Datei für Sensor 3, März 2024 auswählen")));

    // The expected file has the two lines of sensor 3, at 00:00 and 00:15, followed by the kept
    // reading. The last argument, 15, matches the minutes between the two times.
    const QByteArray want =
        MonthFile({Reading(EncodeDateTime(2024, 3, 1, 0, 0), 3, 0.125f, 0.5f, 15),
                   Reading(EncodeDateTime(2024, 3, 1, 0, 15), 3, 0.25f, 0.75f, 15), kept});
    EXPECT_EQ(MonthBytes("EM03-202403.dat"), want);
    EXPECT_EQ(w.Doc->MLen(), 3); // read back from the file
    EXPECT_EQ(w.PageControl->currentIndex(), 0);
    EXPECT_EQ(w.ImpName, path);
    // Separator, quote and decimal character stay; first line and columns of an slk do not.
    EXPECT_EQ(w.ColSep, QLatin1Char('\t'));
    EXPECT_EQ(w.QuoteChar.unicode(), 0);
    EXPECT_EQ(w.FirstLine, 1);
    EXPECT_EQ(w.Columns, (TDatColOrder{1, 2, 3, 4}));

    // The same file again: the chooser proposes it, the import is refused, the file stays.
    QString proposed;
    AnswerChooser(path, &proposed);
    // The options are accepted unchanged this time, and the second click closes the message about
    // the refusal.
    ModalSeam::PushClick(QStringLiteral("OKBtn"));
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    PressF5(w);
    EXPECT_EQ(proposed, path);
    // The log is not reset between the two runs: two entries from the first, then chooser, options
    // window and message make five, so the message is at index 4.
    ASSERT_EQ(ModalSeam::Log().size(), 5);
    EXPECT_TRUE(
        ModalSeam::Log()[4].contains(QStringLiteral("Diese Daten wurden bereits importiert!")));
    EXPECT_EQ(MonthBytes("EM03-202403.dat"), want);
    EXPECT_EQ(w.Doc->MLen(), 3);
}

// March is on display, but the file begins on 29 February. Answering yes moves the display to
// February, and only that month's readings are stored. The file also has a quote character, a
// decimal comma and just three columns.
TEST_F(ImportFlowTest, CsvOfAnotherMonthMovesTheDisplay) {
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 9); // a gas meter
    const QString path = ImportPath("gas.csv", "Zeit;Adr;Verbrauch\n"
                                               "\"29.02.2024 23:30\";\"9\";\"1,5\"\n"
                                               "\"29.02.2024 23:45\";\"9\";\"0,5\"\n"
                                               "\"01.03.2024 00:00\";\"9\";\"2,0\"\n");
    AnswerChooser(path);
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = DialogAs<TImportDialog>(d);
        if (!dlg) return int(QDialog::Rejected);
        // Clicks near the left edge, on the button's circle, because a radio button ignores clicks
        // beyond its circle and text and the widget may be wider than both.
        QTest::mouseClick(dlg->rbKomma, Qt::LeftButton, {}, QPoint(6, dlg->rbKomma->height() / 2));
        dlg->seLine->setValue(2);
        EXPECT_EQ(dlg->seSpCol->value(), 0); // no fourth column
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    // Answers the question about moving the display, which comes after the options window and is
    // therefore log entry 2.
    ModalSeam::PushClick(QStringLiteral("btnYes"));
    PressF5(w);
    ASSERT_EQ(ModalSeam::Log().size(), 3);
    EXPECT_TRUE(ModalSeam::Log()[2].contains(
        QStringLiteral("von 29.02.2024 23:30:00 bis 01.03.2024 00:00:00.")));
    EXPECT_EQ(w.cbxMonth->currentIndex(), 1); // February on display
    // For this sensor the fourth value is a running total: it starts at 0, and the second reading
    // gets 0 + 1.5 = 1.5. The line of 1 March is left out because it lies outside the month now on
    // display.
    const QByteArray want =
        MonthFile({Reading(EncodeDateTime(2024, 2, 29, 23, 30), 9, 1.5f, 0, 15),
                   Reading(EncodeDateTime(2024, 2, 29, 23, 45), 9, 0.5f, 1.5f, 15)});
    EXPECT_EQ(MonthBytes("EM09-202402.dat"), want);
    // The reading of 1 March must not be put into its own month's file either.
    EXPECT_TRUE(MonthBytes("EM09-202403.dat").isEmpty());
    EXPECT_EQ(w.FirstLine, 2); // remembered for files that are not slk
    EXPECT_EQ(w.Columns, (TDatColOrder{1, 2, 3, 0}));
    EXPECT_EQ(w.DecSep, QLatin1Char(','));
}

// The chooser lets the name of a missing file through, so the error comes as a message after it.
// The failed name must not be remembered, hence the check that ImpName stays empty.
TEST_F(ImportFlowTest, MissingFileIsReported) {
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    AnswerChooser(Home() + QStringLiteral("/Documents/fehlt.csv"));
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    w.itmCsv->trigger();
    ASSERT_EQ(ModalSeam::Log().size(), 2);
    EXPECT_TRUE(ModalSeam::Log()[1].contains(QStringLiteral("Datei nicht gefunden: ") + Home() +
                                             QStringLiteral("/Documents/fehlt.csv")));
    EXPECT_TRUE(w.ImpName.isEmpty());
}

// The month loads as empty although its file has content. Writing the import out from that empty
// month would destroy the stored reading, so the import must stop with an error and leave the file
// byte for byte as it was.
TEST_F(ImportFlowTest, AMonthFileItCouldNotReadIsNeverWrittenOver) {
    // One byte of the header damaged: the readings behind it are still there to be rescued.
    QByteArray damaged = MonthFile({Reading(EncodeDateTime(2024, 3, 1, 12, 0), 3, 1.0f, 2.0f)});
    damaged[15] = 'F';
    QDir().mkpath(DataFolder());
    const QString month = DataFolder() + QStringLiteral("/EM03-202403.dat");
    // The damaged file must be in place before StartIn, which loads the month.
    testutil::WriteFile(month, damaged);
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    EXPECT_EQ(w.Doc->MLen(), 0);
    AnswerChooser(ImportPath("export.slk", SlkExport));
    ModalSeam::PushClick(QStringLiteral("OKBtn"));
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    PressF5(w);
    ASSERT_EQ(ModalSeam::Pending(), 0);
    ASSERT_EQ(ModalSeam::Log().size(), 3);
    EXPECT_EQ(ModalSeam::Log()[2],
              QStringLiteral("Fehler|Die Datei %1 hat kein gültiges Monatsformat und wird nicht "
                             "überschrieben.")
                  .arg(month));
    EXPECT_EQ(MonthBytes("EM03-202403.dat"), damaged);
    // The refused readings must not stay in the document either, or the display would show data
    // that is not on disk.
    EXPECT_EQ(w.Doc->MLen(), 0);
}

// Calls ImportFile on the window directly, without chooser or options window, so the error message
// is the only dialog and the only log entry.
TEST_F(ImportFlowTest, FailedWriteIsReportedAndNothingStaysInMemory) {
    // A folder where the month file should be: it cannot be replaced.
    QDir().mkpath(DataFolder() + QStringLiteral("/EM03-202403.dat"));
    TfrmMain& w = StartIn("01.03.2024 00:00:00", 3);
    const QString path = ImportPath("export.slk", SlkExport);
    ModalSeam::PushClick(QStringLiteral("btnOK"));
    // QChar(0) means no quote character; 4 is the first data line and the 0 after it is tmKorr.
    EXPECT_FALSE(w.ImportFile(path, MakeImportOptions(QLatin1Char('\t'), QChar(0), QLatin1Char('.'),
                                                      4, 0, {1, 2, 3, 4})));
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    EXPECT_TRUE(ModalSeam::Log()[0].startsWith(QStringLiteral("Fehler|")));
    EXPECT_EQ(w.Doc->MLen(), 0); // the month was read back as it is on disk
    EXPECT_TRUE(QFileInfo(DataFolder() + QStringLiteral("/EM03-202403.dat")).isDir());
}
