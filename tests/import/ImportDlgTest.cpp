// The import options window on its real widgets, answered through the modal seam.
#include "import/ImportDlg.h"
#include "controls/Indicators.h"
#include "controls/ModalSeam.h"
#include "import/core/TextImport.h"
#include "tests/support/KeyTest.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <functional>

namespace {

// Drives the options window as a user would and checks what it shows and what it hands back. A
// test writes a small file and queues a function with the modal seam; Execute then loads the file,
// and the function inspects and changes the widgets while the window is up. Its return value
// closes the window as accepted or rejected. The settings go in by reference and serve as both the
// opening state and the result, so tests compare them after the call. The function has to be
// queued before Execute, which does not return until the window is answered.
struct Settings {
    QChar delim = QLatin1Char(';'), quote = QChar(0), dec = QLatin1Char('.');
    int fline = 1, tmKorr = 0;
    TDatColOrder cols = {1, 2, 3, 4};
    bool operator==(const Settings&) const = default;
};

// GoogleTest builds the fixture anew for each test, so folder and window are not shared between
// tests. Within a test the window outlives Execute and can be looked at after closing or opened
// again.
class ImportDlgTest : public SeamTest {
protected:
    // The name is the same on each call, so a test works with one file at a time and can rely on
    // the path ending in "/daten.csv".
    QString File(const QByteArray& bytes) {
        const QString path = dir.filePath(QStringLiteral("daten.csv"));
        testutil::WriteFile(path, bytes);
        return path;
    }

    // Opens the window on the file; inspect runs while it is shown and returns the result.
    bool Run(const QString& path, Settings& s, std::function<int(TImportDialog&)> inspect) {
        // The captures by reference hold because the function runs inside the Execute call below,
        // before this method returns. It passes on the fixture's own window, which has the
        // concrete type the tests need to reach the widgets.
        ModalSeam::Push([&](QDialog*) { return inspect(dlg); });
        return dlg.Execute(path, s.delim, s.quote, s.dec, s.fline, s.tmKorr, s.cols);
    }

    // Clicks near the left edge, on the round indicator. A radio button reacts only on its
    // indicator and label, so a click in the middle of a wide one could miss.
    static void Click(QRadioButton* rb) {
        QTest::mouseClick(rb, Qt::LeftButton, {}, QPoint(6, rb->height() / 2));
    }

    QTemporaryDir dir;
    TImportDialog dlg;
};

} // namespace

// Neither '|' nor '#' has a button of its own, so both open under the "other" choice with the
// character in the edit field. The long path is shortened at the front, keeping the file name
// visible.
TEST_F(ImportDlgTest, OtherSeparatorOpensAsAndere) {
    Settings s;
    s.delim = QLatin1Char('|');
    s.quote = QLatin1Char('#');
    const QString path = File("01.03.2024 00:00|3|1.5|2\n");
    ASSERT_TRUE(Run(path, s, [](TImportDialog& d) {
        EXPECT_TRUE(d.rbOtherDel->isChecked());
        EXPECT_EQ(d.edDelim->text(), QStringLiteral("|"));
        EXPECT_TRUE(d.edDelim->isVisible());
        EXPECT_TRUE(d.rbOtherQuote->isChecked());
        EXPECT_EQ(d.edQuote->text(), QStringLiteral("#"));
        EXPECT_EQ(d.edEn->text(), QStringLiteral("1.5"));
        EXPECT_LE(d.edFilename->text().size(), 36); // the temporary folder is longer
        EXPECT_TRUE(d.edFilename->text().endsWith(QStringLiteral("/daten.csv")));
        return ModalSeam::Click(&d, QStringLiteral("OKBtn"));
    }));
    EXPECT_EQ(s.delim, QLatin1Char('|'));
    EXPECT_EQ(s.quote, QLatin1Char('#'));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Import ASCII-Data"));
}

TEST_F(ImportDlgTest, EmptyAndereFieldsTakeDefaults) {
    Settings s;
    const QString path = File("a;b\n");
    ASSERT_TRUE(Run(path, s, [](TImportDialog& d) {
        EXPECT_TRUE(d.rbSemi->isChecked());
        EXPECT_FALSE(d.edDelim->isVisible());
        // The edit field is still empty here because ';' has its own button; choosing "other"
        // fills in the comma, and likewise the apostrophe for the quote below.
        Click(d.rbOtherDel);
        EXPECT_EQ(d.edDelim->text(), QStringLiteral(","));
        EXPECT_TRUE(d.edDelim->isVisible());
        Click(d.rbOtherQuote);
        EXPECT_EQ(d.edQuote->text(), QStringLiteral("'"));
        // Typing later changes nothing until "andere" is chosen again.
        d.edDelim->setText(QStringLiteral("x"));
        return ModalSeam::Click(&d, QStringLiteral("OKBtn"));
    }));
    EXPECT_EQ(s.delim, QLatin1Char(','));
    EXPECT_EQ(s.quote, QLatin1Char('\''));
}

TEST_F(ImportDlgTest, SampleLineIsTheLastLoadedOne) {
    QByteArray bytes;
    for (int i = 1; i <= 40; ++i) bytes += "01.03.2024 00:00;" + QByteArray::number(i) + ";1;2\r\n";
    Settings s;
    s.fline = 20;
    ASSERT_FALSE(Run(File(bytes), s, [](TImportDialog& d) {
        EXPECT_EQ(d.mePreview->document()->blockCount(), TImportDialog::PreviewLines);
        EXPECT_EQ(d.seLine->value(), 20);
        EXPECT_EQ(d.edAdr->text(), QStringLiteral("9"));
        EXPECT_EQ(d.edTm->text(), QStringLiteral("01.03.2024 00:00"));
        d.seLine->setValue(2);
        EXPECT_EQ(d.edAdr->text(), QStringLiteral("2"));
        return ModalSeam::Click(&d, QStringLiteral("CancelBtn"));
    }));
}

TEST_F(ImportDlgTest, RelabellingByAddress) {
    struct Case {
        const char* line;
        const char* delta;
        const char* gesamt;
    } cases[] = {
        {"t;12;1;2", "Verbrauch", "Zählerstand"},
        {"t;3;1;2", "Energie", "Spitze"},
        {"t;abc;1;2", "Energie:", "Spitze:"}, // text: the labels stay
    };
    for (const Case& c : cases) {
        // A new window for each case: the text address expects the untouched labels with their
        // colons, which an earlier case would have replaced.
        TImportDialog fresh;
        Settings s;
        const QString path = File(c.line);
        // Queued by hand because the fixture's helper is tied to its own window.
        ModalSeam::Push([&](QDialog*) {
            EXPECT_EQ(testutil::Shown(fresh.laDelta->text()), QString::fromUtf8(c.delta)) << c.line;
            EXPECT_EQ(testutil::Shown(fresh.laGesamt->text()), QString::fromUtf8(c.gesamt))
                << c.line;
            return int(QDialog::Rejected);
        });
        fresh.Execute(path, s.delim, s.quote, s.dec, s.fline, s.tmKorr, s.cols);
    }
}

// The line has three fields, so energy column 5 and peak column 4 do not exist. Energy falls back
// to column 1 and peak to 0, which hides its lamp. Column 1 holds "t", hence the red lamp for
// energy, while the address "3" stays green.
TEST_F(ImportDlgTest, ShortSampleLineResetsColumns) {
    Settings s;
    s.cols = {1, 2, 5, 4};
    ASSERT_TRUE(Run(File("t;3;0.5\n"), s, [](TImportDialog& d) {
        EXPECT_EQ(d.seSpCol->value(), 0);
        EXPECT_FALSE(d.siSp->isVisible());
        EXPECT_EQ(d.seEnCol->value(), 1);
        EXPECT_EQ(d.edEn->text(), QStringLiteral("t"));
        EXPECT_TRUE(d.siEn->isVisible());
        EXPECT_TRUE(d.siEn->Indicate()); // "t" is no number: red
        EXPECT_TRUE(d.siAdr->isVisible());
        EXPECT_FALSE(d.siAdr->Indicate());
        return ModalSeam::Click(&d, QStringLiteral("OKBtn"));
    }));
    // The corrected columns are returned on OK although nobody touched the spin boxes.
    EXPECT_EQ(s.cols, (TDatColOrder{1, 2, 1, 0}));
}

TEST_F(ImportDlgTest, DecimalSeparatorDecidesTheLamp) {
    Settings s;
    s.dec = QLatin1Char(',');
    ASSERT_TRUE(Run(File("t;3;0,125;1\n"), s, [](TImportDialog& d) {
        EXPECT_TRUE(d.rbKomma->isChecked());
        EXPECT_TRUE(d.siEn->isVisible());
        EXPECT_FALSE(d.siEn->Indicate()); // green
        // Changing the separator must judge the sample again at once: "0,125" is a number with a
        // comma but not with a point.
        Click(d.rbPunkt);
        EXPECT_TRUE(d.siEn->Indicate()); // red
        return ModalSeam::Click(&d, QStringLiteral("OKBtn"));
    }));
    EXPECT_EQ(s.dec, QLatin1Char('.'));
    // The closed window still judges by the last choice, the point. Blanks around a number are
    // allowed, blanks alone are not a number.
    EXPECT_FALSE(dlg.IsNumberText(QStringLiteral("   ")));
    EXPECT_TRUE(dlg.IsNumberText(QStringLiteral(" -1.5e3 ")));
    EXPECT_FALSE(dlg.IsNumberText(QStringLiteral("1.234,5")));
}

TEST_F(ImportDlgTest, CancelChangesNothing) {
    Settings s;
    s.fline = 3;
    // Line and columns start away from their defaults, so a cancel that reset the settings instead
    // of leaving them alone would fail as well.
    s.cols = {2, 1, 3, 0};
    const Settings before = s;
    EXPECT_FALSE(Run(File("a;b;c\n"), s, [](TImportDialog& d) {
        Click(d.rbTab);
        Click(d.rbQuote);
        Click(d.rbKomma);
        d.seLine->setValue(7);
        d.seTimeKorr->setValue(-3);
        d.seTmCol->setValue(4);
        return ModalSeam::Click(&d, QStringLiteral("CancelBtn"));
    }));
    EXPECT_EQ(s, before);
}

// Enter in the line number field accepts, but with the focus on Cancel it must press Cancel and
// not the OK button.
TEST_F(ImportDlgTest, EnterAndSpacePressTheFocusedButtonEnterOkElsewhere) {
    const keytest::TKeyCase cases[] = {
        {"", Qt::Key_Return, QDialog::Accepted},
        {"seLine", Qt::Key_Enter, QDialog::Accepted},
        {"CancelBtn", Qt::Key_Return, QDialog::Rejected},
        {"CancelBtn", Qt::Key_Space, QDialog::Rejected},
        {"OKBtn", Qt::Key_Space, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(keytest::Name(c));
        Settings s;
        // Execute reports only whether the window was accepted, so the expected dialog code is
        // reduced to the same yes or no.
        EXPECT_EQ(Run(File("a;b;c\n"), s,
                      [&](TImportDialog& d) {
                          return keytest::PressOn(&d, QString::fromLatin1(c.button), c.key);
                      }),
                  c.result == QDialog::Accepted);
    }
}

TEST_F(ImportDlgTest, OkReturnsEverySetting) {
    Settings s;
    s.delim = QLatin1Char('\t');
    ASSERT_TRUE(Run(File("a\tb\tc\td\te\n"), s, [](TImportDialog& d) {
        Click(d.rbQuote);
        Click(d.rbKomma);
        d.seLine->setValue(4);
        d.seTimeKorr->setValue(-20); // clamped
        d.seTmCol->setValue(2);
        // Column 0 is a valid choice for the address and must come back as 0, not be replaced as a
        // column beyond the line would be.
        d.seAdrCol->setValue(0);
        return ModalSeam::Click(&d, QStringLiteral("OKBtn"));
    }));
    // Starts from the defaults and names what differs; comparing the whole struct also catches a
    // setting that changed without being asked to. The time correction of -20 comes back as -12,
    // the lower limit.
    Settings want;
    want.delim = QLatin1Char('\t');
    want.quote = QLatin1Char('"');
    want.dec = QLatin1Char(',');
    want.fline = 4;
    want.tmKorr = -12;
    want.cols = {2, 0, 3, 4};
    EXPECT_EQ(s, want);
}

TEST_F(ImportDlgTest, EmptyAndUnreadableFiles) {
    Settings s;
    ASSERT_FALSE(Run(File(""), s, [](TImportDialog& d) {
        // A text document has at least one block even when it is empty, so 1 here means no lines.
        EXPECT_EQ(d.mePreview->document()->blockCount(), 1);
        EXPECT_TRUE(d.edTm->text().isEmpty());
        return int(QDialog::Rejected);
    }));
    // A folder cannot be read: an error box instead of the window.
    ModalSeam::Reset();
    ModalSeam::Arm();
    // This answers the error box. Execute must return false all the same, since accepting the box
    // does not accept an import.
    ModalSeam::PushResult(QDialog::Accepted);
    EXPECT_FALSE(dlg.Execute(dir.path(), s.delim, s.quote, s.dec, s.fline, s.tmKorr, s.cols));
    // One entry, the box: the options window itself was not opened.
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    EXPECT_TRUE(ModalSeam::Log()[0].contains(QStringLiteral("kann nicht gelesen werden")));
    EXPECT_EQ(ModalSeam::Unexpected(), 0);
}

TEST_F(ImportDlgTest, MegabyteLineIsShownCutAndReadWhole) {
    // A field of a megabyte: the window shows its head only, the import reads the line whole
    // and takes the values behind it.
    Settings s;
    // Columns 4 and 5 lie behind the long third field, so their values are right only if the line
    // is split in full and not just its visible head.
    s.cols = {1, 2, 4, 5};
    const QByteArray line = "01.03.2024 00:00;3;" + QByteArray(1024 * 1024, 'x') + ";1.5;7\n";
    const QString path = File(line + line);
    ASSERT_TRUE(Run(path, s, [](TImportDialog& d) {
        EXPECT_EQ(d.mePreview->document()->blockCount(), 2);
        EXPECT_LT(d.mePreview->document()->firstBlock().length(), 5000);
        EXPECT_EQ(d.edAdr->text(), QStringLiteral("3"));
        EXPECT_EQ(d.edEn->text(), QStringLiteral("1.5")); // the fields after the long one
        EXPECT_EQ(d.edSp->text(), QStringLiteral("7"));
        d.seSpCol->setValue(3);
        EXPECT_EQ(d.edSp->text(), QString(TImportDialog::ShownFieldChars, QLatin1Char('x')));
        EXPECT_TRUE(d.siSp->Indicate()); // no number: red
        // Back to the peak column, so that OK returns the columns the import below needs.
        d.seSpCol->setValue(5);
        return ModalSeam::Click(&d, QStringLiteral("OKBtn"));
    }));
    EXPECT_EQ(s.cols, (TDatColOrder{1, 2, 4, 5}));
    TDataArray mdata;
    int mlen = 0;
    TImportHost host;
    // Sensor and month match the file's lines, so neither line is left out as belonging elsewhere.
    host.Sensor = 3;
    host.DisplayStart = [] { return EncodeDate(2024, 3, 1); };
    const TResult<TImportResult> r =
        ImportFile(path, MakeImportOptions(s.delim, s.quote, s.dec, s.fline, s.tmKorr, s.cols),
                   host, mdata, mlen);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->Status, isImported);
    // Both lines carry the same time and both are kept.
    ASSERT_EQ(mlen, 2);
    EXPECT_FLOAT_EQ(mdata[0].Data.E, 1.5f);
    EXPECT_FLOAT_EQ(mdata[0].Data.P, 7.0f);
}

// Reused, the window opens on its first field (the chosen separator), not on the button its
// last use ended on.
TEST_F(ImportDlgTest, OpensOnItsFirstFieldEachTime) {
    Settings s;
    const QString path = File("01.03.2024 00:00;3;1.5;2\n");
    QWidget* first = nullptr;
    EXPECT_FALSE(Run(path, s, [&](TImportDialog& d) {
        first = d.focusWidget();
        // Leaves the focus on Cancel, where a reused window would open again if it did not set its
        // focus anew.
        d.CancelBtn->setFocus();
        return ModalSeam::Click(&d, QStringLiteral("CancelBtn"));
    }));
    // The settings choose ';', so the first field is that separator's button.
    EXPECT_EQ(first, dlg.rbSemi);
    QWidget* again = nullptr;
    EXPECT_FALSE(Run(path, s, [&](TImportDialog& d) {
        again = d.focusWidget();
        return int(QDialog::Rejected);
    }));
    EXPECT_EQ(again, dlg.rbSemi);
}
