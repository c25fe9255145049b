// The database import window on generated files, driven through its controls.
#include "import/ImportMdb.h"
#include "MdbTestSupport.h"
#include "controls/ModalSeam.h"
#include "controls/MsgBoxes.h"
#include "import/core/MdbImport.h"
#include "tests/support/SeamTest.h"
#include "tests/support/TestUtil.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace jetdb;

namespace {

TDateTime At(int month, int day, int h, int m) {
    return EncodeDateTime(2024, month, day, h, m);
}

// Sensor 7 holds rows of February, March and April; Sensor5 of March only.
std::vector<TTable> EnergyDb() {
    return {SensorNamesTable({{5, QStringLiteral("Strom Küche")}, {7, QStringLiteral("Gas")}}),
            SensorTable(5, {{At(3, 2, 10, 0), 1, 2}, {At(3, 2, 10, 5), 3, 4}}),
            SensorTable(7, {{At(2, 29, 23, 45), 9, 9},
                            {At(3, 1, 0, 0), 125, 0.5},
                            {At(3, 1, 0, 15), 2.5, 126.25},
                            {At(4, 1, 0, 0), 7, 7},
                            {At(3, 1, 0, 30), 0, 1e-3}})};
}

class ImportMdb : public ::testing::Test {
protected:
    void SetUp() override {
        UseBuiltReader();
        ModalSeam::Reset();
        ModalSeam::Arm();
        Db = WriteDb(Dir, QStringLiteral("ep.mdb"), EnergyDb());
    }
    void TearDown() override {
        EXPECT_EQ(ModalSeam::Unexpected(), 0)
            << ModalSeam::Log().join(QLatin1Char('\n')).toStdString();
        ModalSeam::Reset();
    }
    // Selects the sensor row of the grid, as a click would.
    static void PickSensor(TImportMdbDialog* d, int row) {
        d->DBGridSensor->setCurrentIndex(d->DataSource2->index(row, 0));
    }
    static TImportMdbDialog* Of(QDialog* d) { return DialogAs<TImportMdbDialog>(d); }
    bool LogHas(const QString& text) const {
        for (const QString& l : ModalSeam::Log())
            if (l.contains(text)) return true;
        return false;
    }

    QTemporaryDir Dir;
    QString Db;
    TImportMdbDialog Dlg;
};

} // namespace

TEST_F(ImportMdb, TakesTheDisplayedMonthUnderTheWindowsSensor) {
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        EXPECT_EQ(dlg->laHinweis->text(),
                  QStringLiteral("Importiere Daten für Sensor 3, März 2024"));
        EXPECT_EQ(dlg->DataSource2->rowCount(), 2);
        EXPECT_EQ(dlg->DataSource2->index(1, 1).data().toString(), QStringLiteral("Gas"));
        PickSensor(dlg, 1);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        EXPECT_EQ(dlg->DataSource1->rowCount(), 5);
        EXPECT_EQ(dlg->DataSource1->index(2, 0).data().toString(),
                  QStringLiteral("01.03.2024 00:15"));
        EXPECT_EQ(dlg->DataSource1->index(2, 2).data().toString(), QStringLiteral("126,25"));
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    QString name = Db;
    TZArray data;
    ASSERT_TRUE(Dlg.Execute(name, 3, At(3, 10, 12, 0), data));
    EXPECT_EQ(name, Db);
    ASSERT_EQ(data.size(), 3u);
    const TDateTime times[] = {At(3, 1, 0, 0), At(3, 1, 0, 15), At(3, 1, 0, 30)};
    for (size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(int(data[i].Nr), 3);
        EXPECT_EQ(int(data[i].Iv), 15);
        EXPECT_EQ(TDateTime(data[i].Zeit), times[i]);
    }
    EXPECT_EQ(float(data[0].E), 125.0f); // taken over as stored, no unit or scale
    EXPECT_EQ(float(data[1].P), 126.25f);
}

TEST_F(ImportMdb, CollectingFollowsTheIntervalRule) {
    struct TCase {
        const char* Name;
        std::vector<TSensorRow> Rows;
        TDateTime Month;
        std::vector<int> Iv; // of the collected readings
    };
    const std::vector<TCase> cases{
        {"one row keeps 5", {{At(3, 1, 0, 0), 1, 1}}, At(3, 5, 0, 0), {5}},
        // A row of another month between the first two of the month sets Iv on the way.
        {"other month between",
         {{At(3, 1, 0, 0), 1, 1}, {At(4, 1, 0, 0), 1, 1}, {At(3, 1, 0, 10), 1, 1}},
         At(3, 5, 0, 0),
         {10, 10}},
        // The second added before the distance is taken: 4:59 minutes.
        {"before the first reading",
         {{At(3, 1, 1, 0), 1, 1}, {At(3, 1, 0, 55), 1, 1}, {At(3, 1, 1, 5), 1, 1}},
         At(3, 5, 0, 0),
         {4, 4, 4}},
        {"seconds dropped",
         {{At(3, 1, 0, 0), 1, 1}, {At(3, 1, 0, 0) + 599 * OneSecond, 1, 1}},
         At(3, 5, 0, 0),
         {10, 10}},
        {"no row of the month", {{At(4, 1, 0, 0), 1, 1}}, At(3, 5, 0, 0), {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = WriteDb(Dir, QStringLiteral("c.mdb"), {SensorTable(5, c.Rows)});
        const TMdbResult r = MdbReadTable(file, QStringLiteral("Sensor5"), SensorDataFields());
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
        const TZArray got = CollectMdbReadings(r.Table, 9, c.Month);
        std::vector<int> iv;
        for (const TZData& z : got) iv.push_back(z.Iv);
        EXPECT_EQ(iv, c.Iv);
    }
}

TEST_F(ImportMdb, OkBeforeShowingASensorAndAnEmptyMonthKeepTheWindowOpen) {
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        // Sensor5 has no rows in May.
        // A double click is a press, a release and the double click on the same cell.
        const QPoint cell = dlg->DBGridSensor->visualRect(dlg->DataSource2->index(0, 0)).center();
        QTest::mouseClick(dlg->DBGridSensor->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(dlg->DBGridSensor->viewport(), Qt::LeftButton, {}, cell);
        EXPECT_EQ(dlg->DataSource1->rowCount(), 2);
        QTest::mouseClick(dlg->OKBtn, Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
    });
    ModalSeam::PushResult(mrOk);
    ModalSeam::PushResult(mrOk);
    QString name = Db;
    TZArray data{TZData{}};
    EXPECT_FALSE(Dlg.Execute(name, 5, At(5, 1, 0, 0), data));
    EXPECT_EQ(data.size(), 1u);
    ASSERT_EQ(ModalSeam::Log().size(), 3);
    EXPECT_TRUE(ModalSeam::Log()[1].contains(QStringLiteral("Kein Sensor ausgewählt!")));
    EXPECT_TRUE(ModalSeam::Log()[2].contains(QStringLiteral("Keine passenden Daten gefunden!")));
}

TEST_F(ImportMdb, NoFileAndCancelledChooserShowsNothing) {
    ModalSeam::PushResult(QDialog::Rejected);
    QString name = Dir.filePath(QStringLiteral("gone.mdb"));
    TZArray data;
    EXPECT_FALSE(Dlg.Execute(name, 5, At(3, 1, 0, 0), data));
    EXPECT_EQ(name, Dir.filePath(QStringLiteral("gone.mdb")));
    ASSERT_EQ(ModalSeam::Log().size(), 1); // only the file chooser
}

TEST_F(ImportMdb, BadFilesAndTablesGiveErrorsAndTheWindowStaysUsable) {
    const QString garbage = Dir.filePath(QStringLiteral("garbage.mdb"));
    testutil::WriteFile(garbage, QByteArray(9000, '\x5a'));
    const QString noNames =
        WriteDb(Dir, QStringLiteral("nonames.mdb"), {SensorTable(5, {{At(3, 1, 0, 0), 1, 1}})});
    TTable wrongFields{QStringLiteral("Sensor5"),
                       {{QStringLiteral("Time_rounded"), TColType::DateTime},
                        {QStringLiteral("Data"), TColType::Double}},
                       {{At(3, 1, 0, 0), 1.0}}};
    const QString badSensor = WriteDb(
        Dir, QStringLiteral("badsensor.mdb"),
        {SensorNamesTable({{5, QStringLiteral("a")}, {0, QStringLiteral("b")}}), wrongFields});
    auto choose = [](const QString& file) {
        ModalSeam::Push([file](QDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            EXPECT_NE(edit, nullptr);
            if (!edit) return int(QDialog::Rejected);
            edit->setText(file);
            QMetaObject::invokeMethod(d, "accept");
            return d->result();
        });
    };

    ModalSeam::PushResult(mrOk); // the damaged file named in MdbName
    ModalSeam::Push([&](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        EXPECT_EQ(dlg->DataSource2->rowCount(), 0);
        QTest::mouseClick(dlg->btnSelectMdb, Qt::LeftButton); // no "Sensornames"
        EXPECT_EQ(dlg->edDbFile->text(), noNames);
        QTest::mouseClick(dlg->btnSelectMdb, Qt::LeftButton); // table without the fields
        PickSensor(dlg, 0);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        EXPECT_FALSE(dlg->DataSource1->IsOpen());
        PickSensor(dlg, 1); // sensor number 0
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        QTest::mouseClick(dlg->btnSelectMdb, Qt::LeftButton); // a good file at last
        PickSensor(dlg, 1);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        return ModalSeam::Click(d, QStringLiteral("OKBtn"));
    });
    choose(noNames);
    ModalSeam::PushResult(mrOk);
    choose(badSensor);
    ModalSeam::PushResult(mrOk);
    ModalSeam::PushResult(mrOk);
    choose(Db);

    QString name = garbage;
    TZArray data;
    EXPECT_TRUE(Dlg.Execute(name, 7, At(3, 1, 0, 0), data));
    EXPECT_EQ(name, Db);
    EXPECT_EQ(data.size(), 3u);
    EXPECT_TRUE(LogHas(QStringLiteral("keine lesbare MS-Access-Datenbank")));
    EXPECT_TRUE(LogHas(QStringLiteral("keine Tabelle \"Sensornames\"")));
    EXPECT_TRUE(LogHas(QStringLiteral("kein Feld \"Data_edit\"")));
    EXPECT_TRUE(LogHas(QStringLiteral("Ungültige Sensornummer \"0\"")));
}

TEST_F(ImportMdb, SensorNumbersThatNameATable) {
    struct TCase {
        TMdbValue V;
        bool Ok;
        int Number;
    };
    auto i = [](int64_t n) { return TMdbValue{mkInteger, n, 0, {}}; };
    auto f = [](double d) { return TMdbValue{mkFloat, 0, d, {}}; };
    auto t = [](const char* s) { return TMdbValue{mkText, 0, 0, QString::fromLatin1(s)}; };
    const std::vector<TCase> cases{
        {i(1), true, 1},      {i(65535), true, 65535}, {i(0), false, 0},
        {i(65536), false, 0}, {i(-5), false, 0},       {f(12.0), true, 12},
        {f(12.5), false, 0},  {t("17"), true, 17},     {t("5 OR 1=1"), false, 0},
        {t("5;"), false, 0},  {t(""), false, 0},       {TMdbValue{}, false, 0},
    };
    for (const TCase& c : cases) {
        uint16_t n = 0;
        EXPECT_EQ(SensorNumberOf(c.V, n), c.Ok) << c.V.Int << " " << c.V.Text.toStdString();
        if (c.Ok) {
            EXPECT_EQ(n, c.Number);
        }
    }
    EXPECT_EQ(SensorTableName(42), QStringLiteral("Sensor42"));
}

TEST_F(ImportMdb, RowsColumnsFitTheWindow) {
    ModalSeam::Push([](QDialog* d) {
        auto* dlg = Of(d);
        if (!dlg) return int(QDialog::Rejected);
        PickSensor(dlg, 1);
        QTest::mouseClick(dlg->btSelectSensor, Qt::LeftButton);
        QCoreApplication::processEvents();
        // Every caption and every row's text in view without scrolling sideways.
        const QHeaderView* h = dlg->DBGridData->horizontalHeader();
        const int view = dlg->DBGridData->viewport()->width();
        EXPECT_LE(h->length(), view);
        const QFontMetrics fm(dlg->DBGridData->font());
        for (int c = 0; c < 3; ++c) {
            EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c)) << c;
            for (int r = 0; r < dlg->DataSource1->rowCount(); ++r)
                EXPECT_GT(h->sectionSize(c),
                          fm.horizontalAdvance(dlg->DataSource1->index(r, c).data().toString()))
                    << r << ", " << c;
        }
        EXPECT_EQ(dlg->DataSource1->index(0, 0).data().toString(),
                  QStringLiteral("29.02.2024 23:45"));
        return ModalSeam::Click(d, QStringLiteral("CancelBtn"));
    });
    TZArray data;
    QString name = Db;
    EXPECT_FALSE(Dlg.Execute(name, 3, At(3, 1, 0, 0), data));
}
