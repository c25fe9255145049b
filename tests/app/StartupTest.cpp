// Start-up, the settings file and the month file named on the command line.
#include "app/SzMain.h"
#include "controls/NumberEd.h"
#include "platform/SpecialFolders.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/SystemSupport.h"

#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <cmath>

namespace {

// Starts and stops the main window and checks what it takes from the settings file and the command
// line, and what it writes back. A typical test writes the file, calls Start, inspects the window,
// calls Stop, which saves, and then reads the file as raw text. Message boxes are answered through
// ModalSeam: the answer has to be queued before the step that opens the box, and the log is read
// afterwards. Files named on the command line may change the sensor and the start of the range;
// refused ones must change nothing.
QStringList KeysInOrder(const QString& ini) {
    QStringList keys;
    // Splits at both kinds of line end. Section lines are kept whole, other lines are cut at their
    // first equals sign, and lines without one are dropped.
    for (const QString& line : ini.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (line.startsWith(QLatin1Char('[')))
            keys << line;
        else if (line.contains(QLatin1Char('=')))
            keys << line.section(QLatin1Char('='), 0, 0);
    }
    return keys;
}

// Takes the first line with this key in any section. The anchor at the line start keeps Range from
// matching GRange. The key goes into the pattern unescaped, so it must be a plain name. A missing
// key and an empty value both give an empty string.
QString ValueOf(const QString& ini, const QString& key) {
    const QRegularExpression re(QStringLiteral("^") + key + QStringLiteral("=(.*)$"),
                                QRegularExpression::MultilineOption);
    return re.match(ini).captured(1).trimmed();
}

class StartupTest : public MainWindowTest {
protected:
    // Each file named on the command line is refused with its message; start-up goes on.
    void ExpectRefused(const std::vector<std::pair<const char*, const char*>>& cases);
};

TEST_F(StartupTest, FirstStartOnACleanHomeTakesTheDefaultsAndWritesThemOnExit) {
    // Taken before the start, so the end of the default range cannot be earlier than this, apart
    // from a second for rounding.
    const TDateTime before = Now();
    TfrmMain& w = Start();
    EXPECT_EQ(w.Doc->DataPath(), DataFolder());
    EXPECT_TRUE(QDir(DataFolder()).exists());
    EXPECT_EQ(w.IniName, IniPath());
    EXPECT_EQ(w.Sensor(), 1);
    EXPECT_EQ(w.Doc->dm(), dmStrom);
    EXPECT_TRUE(w.rbS->isChecked());
    EXPECT_NEAR(w.Doc->EDt() - w.Doc->ADt(), 1.0, 1e-6);
    EXPECT_GE(w.Doc->EDt(), before - OneSecond);
    EXPECT_DOUBLE_EQ(w.Chart->edtYRange->Value(), 1.0);
    EXPECT_EQ(w.Chart->lblUnit1->text(), QStringLiteral("kW"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Strovia"));
    // Starting alone writes nothing; the file appears with Stop.
    EXPECT_FALSE(QFile::exists(IniPath()));
    Stop();

    const QString ini = ReadIni();
    // The order of sections and keys is part of the check. There is no [Tarife] section, as the
    // default tariffs produce no lines.
    EXPECT_EQ(KeysInOrder(ini), (QStringList{QStringLiteral("[Config]"),
                                             QStringLiteral("Path"),
                                             QStringLiteral("Import"),
                                             QStringLiteral("MdbFile"),
                                             QStringLiteral("Export"),
                                             QStringLiteral("Sensor"),
                                             QStringLiteral("Range"),
                                             QStringLiteral("GRange"),
                                             QStringLiteral("WRange"),
                                             QStringLiteral("From"),
                                             QStringLiteral("To"),
                                             QStringLiteral("[Export]"),
                                             QStringLiteral("Separator"),
                                             QStringLiteral("Colwidth"),
                                             QStringLiteral("Fill"),
                                             QStringLiteral("Enclose"),
                                             QStringLiteral("[Import]"),
                                             QStringLiteral("ColSeparator"),
                                             QStringLiteral("QuoteCharacter"),
                                             QStringLiteral("DecSeparator"),
                                             QStringLiteral("FirstLine"),
                                             QStringLiteral("Columns"),
                                             QStringLiteral("[Check]"),
                                             QStringLiteral("MaxPower"),
                                             QStringLiteral("MaxGasFlow"),
                                             QStringLiteral("MaxWaterFlow"),
                                             QStringLiteral("[Meter]"),
                                             QStringLiteral("Iv")}));
    // Characters are stored as their codes, 44 for the comma, 59 for the semicolon and 34 for the
    // double quote, and switches as 0 or 1.
    const std::pair<const char*, const char*> values[] = {
        {"Sensor", "1"},        {"Range", "1,0"},
        {"GRange", "100,0"},    {"WRange", "10,0"},
        {"Separator", "44"},    {"Colwidth", "20"},
        {"Fill", "0"},          {"Enclose", "1"},
        {"ColSeparator", "59"}, {"QuoteCharacter", "34"},
        {"DecSeparator", "44"}, {"FirstLine", "1"},
        {"Columns", "1,2,3,4,"}};
    for (const auto& [key, value] : values)
        EXPECT_EQ(ValueOf(ini, QLatin1String(key)), QLatin1String(value)) << key;
    EXPECT_EQ(ValueOf(ini, QStringLiteral("Path")), DataFolder());
    // The value depends on the clock, so only its shape is checked: German date order with
    // seconds.
    EXPECT_TRUE(ValueOf(ini, QStringLiteral("From"))
                    .contains(QRegularExpression(
                        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"))))
        << ValueOf(ini, QStringLiteral("From")).toStdString();
}

TEST_F(StartupTest, TheNextStartFindsTheSettingsAgain) {
    TfrmMain& w = Start();
    const QString data = Home() + QStringLiteral("/Messdaten");
    w.Doc->SetDataPath(data);
    // Sensor 12 lies in the second group of eight, so the next start must come up in dmGas without
    // the mode being a setting of its own.
    w.edtSensor->setValue(12);
    w.SRg = 2.5;
    w.GRg = 150;
    w.WRg = 0.5;
    w.Doc->SetRange(EncodeDateTime(2024, 3, 5, 10, 17), EncodeDateTime(2024, 3, 6, 11, 0));
    w.ImpName = QStringLiteral("/tmp/a b.csv");
    w.ColSep = QLatin1Char('\t');
    // A null character stands for no quoting and must come back as such, not as the default double
    // quote.
    w.QuoteChar = QChar();
    w.Columns = {3, 1, 2, 0};
    w.Sep = QLatin1Char(';');
    w.Fill = true;
    w.Enclose = false;
    Stop();

    TfrmMain& v = Start();
    EXPECT_EQ(v.Doc->DataPath(), data);
    EXPECT_EQ(v.Sensor(), 12);
    EXPECT_EQ(v.Doc->dm(), dmGas);
    EXPECT_TRUE(v.rbG->isChecked());
    EXPECT_DOUBLE_EQ(v.SRg, 2.5);
    EXPECT_DOUBLE_EQ(v.GRg, 150);
    EXPECT_DOUBLE_EQ(v.WRg, 0.5);
    // The scale box shows the scale of the current mode: GRg with 150, not SRg with 2.5.
    EXPECT_DOUBLE_EQ(v.Chart->edtYRange->Value(), 150);
    EXPECT_NEAR(v.Doc->ADt(), EncodeDateTime(2024, 3, 5, 10, 17), OneSecond);
    EXPECT_NEAR(v.Doc->EDt(), EncodeDateTime(2024, 3, 6, 11, 0), OneSecond);
    // The time mark starts at the beginning of the restored range.
    EXPECT_DOUBLE_EQ(v.FDt, v.Doc->ADt());
    EXPECT_EQ(v.ImpName, QStringLiteral("/tmp/a b.csv"));
    EXPECT_EQ(v.ColSep, QLatin1Char('\t'));
    EXPECT_EQ(v.QuoteChar, QChar());
    EXPECT_EQ(v.Columns, (TDatColOrder{3, 1, 2, 0}));
    EXPECT_EQ(v.Sep, QLatin1Char(';'));
    EXPECT_TRUE(v.Fill);
    EXPECT_FALSE(v.Enclose);
}

struct BadSetting {
    const char* line; // in [Config] unless it names its section
    // Runs while the window is open, between Start and Stop.
    std::function<void(TfrmMain&)> check;
};

TEST_F(StartupTest, UnreadableValuesTakeTheirDefaults) {
    const BadSetting cases[] = {
        {"[Config]\nRange=abc", [](TfrmMain& w) { EXPECT_DOUBLE_EQ(w.SRg, 1.0); }},
        {"[Config]\nRange=2.5.0", [](TfrmMain& w) { EXPECT_DOUBLE_EQ(w.SRg, 1.0); }},
        {"[Config]\nRange=1000,5", [](TfrmMain& w) { EXPECT_DOUBLE_EQ(w.SRg, 1.0); }},
        {"[Config]\nGRange=", [](TfrmMain& w) { EXPECT_DOUBLE_EQ(w.GRg, 100.0); }},
        {"[Config]\nSensor=sieben", [](TfrmMain& w) { EXPECT_EQ(w.Sensor(), 1); }},
        // Outside the selector's range: the default, not the nearest sensor.
        {"[Config]\nSensor=99", [](TfrmMain& w) { EXPECT_EQ(w.Sensor(), 1); }},
        {"[Config]\nFrom=gestern\nTo=31.02.2024 10:00:00",
         [](TfrmMain& w) {
             // Neither date can be read, so To becomes the current time and From one day before
             // it. The clock is read again here, after the start, hence the five seconds of slack.
             EXPECT_NEAR(w.Doc->EDt(), Now(), 5 * OneSecond);
             EXPECT_NEAR(w.Doc->EDt() - w.Doc->ADt(), 1.0, 5 * OneSecond);
         }},
        {"[Import]\nColumns=4,3,,x",
         [](TfrmMain& w) {
             // Each place falls back by itself: 4 and 3 are read, while the empty third and the
             // unreadable fourth take their defaults 3 and 4.
             EXPECT_EQ(w.Columns, (TDatColOrder{4, 3, 3, 4}));
         }},
        {"[Import]\nColumns=2",
         [](TfrmMain& w) {
             // A list that is too short is filled up with the defaults of the missing places.
             EXPECT_EQ(w.Columns, (TDatColOrder{2, 2, 3, 4}));
         }},
        {"[Import]\nColumns=$A, 0x3,-1 ,+2",
         [](TfrmMain& w) {
             // Hexadecimal is read with either prefix, spaces around a number and a plus sign are
             // allowed, and -1 is out of range, so the third place takes its default 3.
             EXPECT_EQ(w.Columns, (TDatColOrder{10, 3, 3, 2}));
         }},
        {"[Import]\nFirstLine=eins\nColSeparator=;",
         [](TfrmMain& w) {
             EXPECT_EQ(w.FirstLine, 1);
             // The key expects a code, so the bare semicolon is unreadable; the result is the
             // default, which is the same character.
             EXPECT_EQ(w.ColSep, QLatin1Char(';'));
         }},
        {"[Export]\nFill=ja\nEnclose=0\nSeparator=9",
         [](TfrmMain& w) {
             // Fill falls back because "ja" is no number. Enclose and Separator are readable and
             // differ from their defaults, so one bad line does not spoil the others.
             EXPECT_FALSE(w.Fill);
             EXPECT_FALSE(w.Enclose);
             EXPECT_EQ(w.Sep, QLatin1Char('\t'));
         }},
        {"\x01\x02 kein INI [[[\n=\n[Config\nPath", [](TfrmMain& w) {
             // Broken section lines and a key without a value must not stop the start; everything
             // takes its default.
             EXPECT_EQ(w.Sensor(), 1);
             EXPECT_EQ(w.Doc->DataPath(), HomeFolder() + QStringLiteral("/Documents/Strovia"));
         }}};
    for (const BadSetting& c : cases) {
        SCOPED_TRACE(c.line);
        // The Stop of the previous pass has saved a complete file, so each case writes its own
        // before starting.
        WriteIni(QString::fromUtf8(c.line));
        c.check(Start());
        Stop();
    }
}

TEST_F(StartupTest, ARangeThatIsNoNumberIsWrittenBackAsTheDefault) {
    WriteIni(QStringLiteral("[Config]\nRange=viel\n"));
    Start();
    Stop();
    // Unlike an unreachable data folder, an unreadable number is not kept: saving replaces it.
    EXPECT_EQ(ValueOf(ReadIni(), QStringLiteral("Range")), QStringLiteral("1,0"));
}

// A folder on a disk that is not mounted is not forgotten: the documents folder stands in, the
// user is told once, and the configured folder is written back at exit.
TEST_F(StartupTest, ADataFolderThatCannotBeCreatedFallsBackToTheDocuments) {
    const QString documents = Home() + QStringLiteral("/Documents");
    QDir().mkpath(documents);
    // A file in the middle of the configured path makes the folder impossible to create.
    testutil::WriteFile(documents + QStringLiteral("/Datei"), "x");
    const QString configured = documents + QStringLiteral("/Datei/Daten");
    WriteIni(QStringLiteral("[Config]\nPath=") + configured + QStringLiteral("\n"));
    // The message opens during Start, so its answer has to be waiting already.
    ModalSeam::PushResult(QDialog::Accepted);
    EXPECT_EQ(Start().Doc->DataPath(), documents);
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    EXPECT_TRUE(ModalSeam::Log().first().contains(QStringLiteral("Das Datenverzeichnis ") +
                                                  configured +
                                                  QStringLiteral(" ist nicht erreichbar.")))
        << ModalSeam::Log().first().toStdString();
    EXPECT_TRUE(ModalSeam::Log().first().contains(QStringLiteral("Stattdessen wird ") + documents +
                                                  QStringLiteral(" verwendet")));
    Stop();
    // The window worked with the documents folder, yet the file still names the configured one, so
    // the next start tries it again.
    EXPECT_EQ(ValueOf(ReadIni(), QStringLiteral("Path")), configured);
}

TEST_F(StartupTest, AReadOnlySettingsFolderStartsWithDefaultsAndReportsTheFailedWrite) {
    const QString folder = Home() + QStringLiteral("/.config/Tarnwick");
    QDir().mkpath(folder);
    // Without the write right on the folder, the file can be neither created nor replaced in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Rights that ignore the modes (root) are stopped by a folder where the file should be.
    if (QFileInfo(folder).isWritable()) QDir().mkpath(IniPath());
    TfrmMain& w = Start();
    EXPECT_EQ(w.Sensor(), 1);
    // Queued only now, because the box is expected at Stop, when saving fails. The single log
    // entry checked below also shows that the start itself raised no message.
    ModalSeam::PushResult(QDialog::Accepted);
    Stop();
    ASSERT_EQ(ModalSeam::Log().size(), 1);
    EXPECT_TRUE(ModalSeam::Log().first().contains(QStringLiteral("nicht gespeichert")));
    // Gives the rights back, so the folder can be used and removed afterwards.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(StartupTest, ASettingsFolderThatCannotBeMadeMovesTheFileToTheProgramFolder) {
    QDir().mkpath(Home() + QStringLiteral("/.config"));
    testutil::WriteFile(Home() + QStringLiteral("/.config/Tarnwick"), "kein Ordner");
    const QString prg = Home() + QStringLiteral("/bin");
    QDir().mkpath(prg);
    // The window is built directly because this test must choose ProgramFile: its folder is where
    // the settings file moves to.
    TStartInfo start;
    start.ProgramFile = prg + QStringLiteral("/strovia");
    W = std::make_unique<TfrmMain>(start);
    EXPECT_EQ(W->IniName, prg + QStringLiteral("/strovia.ini"));
    EXPECT_EQ(W->Sensor(), 1);
    // Differs from the default sensor 1, so the value found in the file must come from this save.
    W->edtSensor->setValue(7);
    Stop();
    EXPECT_EQ(ValueOf(QString::fromUtf8(testutil::ReadFile(prg + QStringLiteral("/strovia.ini"))),
                      QStringLiteral("Sensor")),
              QStringLiteral("7"));
}

TEST_F(StartupTest, ABareMonthFileNameOfSensor5IsLookedUpInTheDataFolder) {
    // Sets a range of six hours in January. The file's first reading should move its start and
    // leave the length alone.
    WriteIni(QStringLiteral("[Config]\nFrom=01.01.2024 00:00:00\nTo=01.01.2024 06:00:00\n"));
    const TDateTime first = EncodeDateTime(2024, 3, 5, 10, 15);
    WriteMonth(QStringLiteral("EM05-202403.dat"),
               {Reading(first, 5), Reading(first + 15 * OneMinute, 5)});
    TfrmMain& w = Start({QStringLiteral("EM05-202403.dat")});
    EXPECT_EQ(w.Sensor(), 5);
    EXPECT_NEAR(w.Doc->ADt(), first, 1e-9);
    // The start becomes 10:15 on 5 March and the six hours are kept, so the end is 16:15.
    EXPECT_NEAR(w.Doc->EDt(), first + 6 * OneHour, 1e-9);
    EXPECT_NEAR(w.FDt, first, 1e-9);
    // Naming the file only sets sensor and range; its readings are not taken into the document
    // here.
    EXPECT_TRUE(w.Doc->MData().empty());
}

TEST_F(StartupTest, AFileOutsideTheDataFolderGivesOnlyItsSensorAndStart) {
    const QString outside = Home() + QStringLiteral("/anderswo.dat");
    const TDateTime first = EncodeDateTime(2023, 11, 2, 8, 0);
    testutil::WriteFile(outside, MonthFile({Reading(first, 19)}));
    // The second argument names nothing that exists and must not cause a message; only the first
    // one counts.
    TfrmMain& w = Start({outside, QStringLiteral("ignoriert")});
    EXPECT_EQ(w.Sensor(), 19);
    // The mode follows from the sensor: 19 lies in the third group.
    EXPECT_EQ(w.Doc->dm(), dmWasser);
    EXPECT_NEAR(w.Doc->ADt(), first, 1e-9);
}

// Expects the settings of kSensor3 to be in place, since it checks that sensor 3 and the start on
// 1 January survive the refused file.
void StartupTest::ExpectRefused(const std::vector<std::pair<const char*, const char*>>& cases) {
    for (const auto& [arg, message] : cases) {
        SCOPED_TRACE(arg);
        // Clears the log of the previous case, so the count of one below covers this start alone.
        // Arming and queuing come before Start, which opens the box.
        ModalSeam::Reset();
        ModalSeam::Arm();
        ModalSeam::PushResult(QDialog::Accepted);
        TfrmMain& w = Start({QLatin1String(arg)});
        ASSERT_EQ(ModalSeam::Log().size(), 1);
        // The message ends with the full path, which also shows that a bare name is looked up in
        // the data folder.
        EXPECT_TRUE(ModalSeam::Log().first().endsWith(QString::fromUtf8(message) + DataFolder() +
                                                      QLatin1Char('/') + QLatin1String(arg)))
            << ModalSeam::Log().first().toStdString();
        EXPECT_EQ(w.Sensor(), 3);
        EXPECT_NEAR(w.Doc->ADt(), EncodeDate(2024, 1, 1), 1e-9);
        Stop();
    }
}

// Sensor 3 is neither the default 1 nor the 4 used in the bad month files, so a value taken from
// the wrong place shows up.
const char kSensor3[] = "[Config]\nSensor=3\nFrom=01.01.2024 00:00:00\nTo=02.01.2024 00:00:00\n";

TEST_F(StartupTest, BadCommandLineFilesAreReportedAndStartUpGoesOn) {
    WriteIni(QString::fromUtf8(kSensor3));
    QDir().mkpath(DataFolder() + QStringLiteral("/Ordner.dat"));
    testutil::WriteFile(DataFolder() + QStringLiteral("/leer.dat"), QByteArray());
    // A month file with no readings has no sensor or time to offer and is refused like a damaged
    // one.
    testutil::WriteFile(DataFolder() + QStringLiteral("/kopf.dat"), MonthFile({}));
    // The first reading has no valid time although the second is fine. The file must be refused,
    // not searched for the next usable reading.
    testutil::WriteFile(DataFolder() + QStringLiteral("/zeit.dat"),
                        MonthFile({Reading(std::nan(""), 4), Reading(EncodeDate(2024, 1, 1), 4)}));
    // A time of 1e12 days is a finite number but far beyond any calendar date.
    testutil::WriteFile(DataFolder() + QStringLiteral("/fern.dat"), MonthFile({Reading(1e12, 4)}));
    testutil::WriteFile(DataFolder() + QStringLiteral("/fremd.dat"),
                        "em1000 data file" + QByteArray(20, '\1'));
    ExpectRefused({{"fehlt.dat", "Datei nicht gefunden: "},
                   {"Ordner.dat", "Keine gewöhnliche Datei: "},
                   {"leer.dat", "Falsches Datenformat: "},
                   {"kopf.dat", "Falsches Datenformat: "},
                   {"fremd.dat", "Falsches Datenformat: "},
                   {"zeit.dat", "Falsches Datenformat: "},
                   {"fern.dat", "Falsches Datenformat: "}});
}

// Opening a FIFO that has no writer can block, so such a file has to be refused by its kind before
// it is read; otherwise the start could hang.
TEST_F(StartupTest, CommandLineFifoAndDeviceAreNoRegularFiles) {
    WriteIni(QString::fromUtf8(kSensor3));
    QDir().mkpath(DataFolder());
    const QString why = testutil::MakeFifo(DataFolder() + QStringLiteral("/fifo.dat"));
    // A system that cannot create a FIFO skips the test with the reason instead of failing.
    if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
    // The link itself sits in the data folder, but its target decides: a device is no regular
    // file.
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/null"), DataFolder() + QStringLiteral("/geraet.dat")));
    ExpectRefused(
        {{"fifo.dat", "Keine gewöhnliche Datei: "}, {"geraet.dat", "Keine gewöhnliche Datei: "}});
}

} // namespace

TEST_F(StartupTest, TheWindowOpensAtTheDesignSizeAndThePressedTimeMarkKeepsIt) {
    TfrmMain& w = StartShown();
    EXPECT_EQ(w.width(), 786);
    // If the layout needed more than the design width, Qt would force the window wider.
    EXPECT_LE(w.minimumSizeHint().width(), 786);
    QTest::mouseClick(w.Chart->btnFix, Qt::LeftButton);
    ASSERT_TRUE(w.Chart->btnFix->isChecked());
    // Layout changes caused by the click are handled in the event loop, so they must run before
    // the width is measured again.
    QApplication::processEvents();
    EXPECT_EQ(w.width(), 786);
    // The text shown while the button is pressed must fit into it, or it would be cut off.
    EXPECT_LE(w.Chart->btnFix->fontMetrics().horizontalAdvance(w.Chart->btnFix->text()),
              w.Chart->btnFix->width());
}
