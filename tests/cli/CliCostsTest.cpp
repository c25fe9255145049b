// costs run as a process: the JSON of a month with a price change, gas in kWh, days without a
// tariff, --all, the text form, and the refusals.
#include "CliFixture.h"

#include "app/CostDisplay.h"
#include "app/PaintBox.h"
#include "logic/Costs.h"
#include "store/MonthStore.h"
#include "tests/output/OutputTestUtil.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// Checks the costs command, the window's cost fields and the cost page of the reports against one
// small price list. The tests write this list to the ini file, March() stores the readings, and
// Costs() runs the tool as a process. Prices change on 16 March, so a month splits into two
// periods, and water has no tariff before that day. A line holds the first day, the price per kWh
// (per m³ for water) and the monthly base price; gas adds two factors that turn m³ into kWh. A
// line applies until the next one of its kind begins.
const char* const kTariffs = "[Tarife]\n"
                             "Strom1=2024-01-01;0.30;12.00\n"
                             "Strom2=2024-03-16;0.40;15.00\n"
                             "Gas1=2024-01-01;0.10;15.00;0.95;11.2\n"
                             "Gas2=2024-03-16;0.12;15.00;0.95;10.0\n"
                             "Wasser1=2024-03-16;4.50;8.00\n";

// Numbers to the last bits of their sums, everything else exactly.
::testing::AssertionResult Same(const QJsonValue& got, const QJsonValue& want, const QString& at) {
    // Numbers may differ by 1e-9, because sums of binary fractions need not hit a decimal such as
    // 49.181 exactly. A value of another type fails here too, and is printed as 0.
    if (want.isDouble()) {
        if (got.isDouble() && std::abs(got.toDouble() - want.toDouble()) <= 1e-9)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << at.toStdString() << ": " << got.toDouble() << " != " << want.toDouble();
    }
    if (want.isObject()) {
        // A value that is no object turns into an empty one here, so its keys differ from the
        // wanted ones. keys() comes sorted, so this check says nothing about the order in the
        // output; the month test looks at the raw text for that.
        const QJsonObject g = got.toObject(), w = want.toObject();
        if (g.keys() != w.keys())
            return ::testing::AssertionFailure() << at.toStdString() << ": keys "
                                                 << g.keys().join(QLatin1Char(',')).toStdString();
        // The path grows with each level, as in $.sensors[1].periods[0].kwh, so a failure names
        // the exact spot. The first difference ends the comparison.
        for (const QString& k : w.keys())
            if (auto r = Same(g.value(k), w.value(k), at + QLatin1Char('.') + k); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (want.isArray()) {
        const QJsonArray g = got.toArray(), w = want.toArray();
        // The sizes are compared first, so an extra sensor or period fails instead of being passed
        // over.
        if (g.size() != w.size())
            return ::testing::AssertionFailure()
                   << at.toStdString() << ": " << g.size() << " entries";
        for (int i = 0; i < w.size(); ++i)
            if (auto r = Same(g.at(i), w.at(i), at + QStringLiteral("[%1]").arg(i)); !r) return r;
        return ::testing::AssertionSuccess();
    }
    // Strings, booleans and null must be equal. For the message the value is put into an array,
    // since a QJsonDocument takes an array or an object as its root.
    if (got == want) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << at.toStdString() << ": " << QJsonDocument(QJsonArray{got}).toJson().toStdString();
}

// Builds one expected entry of "periods". Its "to" is exclusive: a period that ends with 15 March
// has 2024-03-16 here. Gas needs a "kwh" as well, which the test inserts afterwards.
QJsonObject Line(const char* from, const char* to, const char* rate, double consumption,
                 double price, double cost) {
    return {{QStringLiteral("from"), QLatin1String(from)},
            {QStringLiteral("to"), QLatin1String(to)},
            {QStringLiteral("rate"), QLatin1String(rate)},
            {QStringLiteral("consumption"), consumption},
            {QStringLiteral("price"), price},
            {QStringLiteral("cost"), cost}};
}

class CliCostsTest : public CliTest {
protected:
    // March 2024 every 6 hours, 0.25 each: the 1st to the 15th get 15.25, the rest 15.75.
    void March(int sensor) {
        TZArray r;
        // 124 is 31 days of 4 readings. A reading at 00:00 counts for the day before, so 1 to 15
        // March take i = 0 to 60, which is 61 readings or 15.25, and the remaining 63 make 15.75.
        // The very first one, at 1 March 00:00, still counts within March. 0.25 is exact in
        // binary, so these sums are exact too.
        for (int i = 0; i < 124; ++i)
            r.push_back(Reading(EncodeDate(2024, 3, 1) + i * 0.25, sensor, 0.25f, 0, 360));
        WriteMonth(GetDataFileName(sensor, EncodeDate(2024, 3, 1)), r);
    }
    // Takes the list by value, so putting "costs" in front leaves the caller's arguments as they
    // were.
    TCliRun Costs(QStringList args) {
        args.prepend(QStringLiteral("costs"));
        return Cli(args);
    }
};

TEST_F(CliCostsTest, MonthAsJson) {
    WriteIni(QLatin1String(kTariffs));
    March(1);
    March(9);
    const TCliRun run = Costs(
        {QStringLiteral("--all"), QStringLiteral("--month=2024-03"), QStringLiteral("--json")});
    ASSERT_EQ(run.Code, 0) << run.Err.constData();
    // Nothing on standard error means that each line of the price list was understood; a malformed
    // one would be named there.
    EXPECT_TRUE(run.Err.isEmpty()) << run.Err.constData();
    // The keys in the order of the documented form.
    EXPECT_TRUE(
        run.Out.startsWith("{\"from\":\"2024-03-01\",\"to\":\"2024-04-01\",\"sensors\":[{"
                           "\"sensor\":1,\"kind\":\"Strom\",\"unit\":\"kWh\",\"consumption\":31,"
                           "\"energy_cost\":"))
        << run.Out.constData();
    EXPECT_TRUE(
        run.Out.contains("\"periods\":[{\"from\":\"2024-03-01\",\"to\":\"2024-03-16\",\"rate\":"
                         "\"Strom1\",\"consumption\":15.25,\"price\":0.3,\"cost\":"));
    // The base price is shared out by days: 15 days at 12.00 and 16 days at 15.00 a month, 420 /
    // 31 = 13.548 in all.
    const double base = (15 * 12.0 + 16 * 15.0) / 31;
    QJsonObject strom{{QStringLiteral("sensor"), 1},
                      {QStringLiteral("kind"), QStringLiteral("Strom")},
                      {QStringLiteral("unit"), QStringLiteral("kWh")},
                      {QStringLiteral("consumption"), 31.0},
                      {QStringLiteral("energy_cost"), 10.875},
                      {QStringLiteral("base_cost"), base},
                      {QStringLiteral("total"), 10.875 + base},
                      {QStringLiteral("periods"),
                       QJsonArray{Line("2024-03-01", "2024-03-16", "Strom1", 15.25, 0.30, 4.575),
                                  Line("2024-03-16", "2024-04-01", "Strom2", 15.75, 0.40, 6.3)}}};
    // Gas is priced per kWh: 15.25 m³ * 0.95 * 11.2 = 162.26 kWh, at 0.10 that is 16.226.
    // Consumption stays in m³.
    QJsonObject gas1 = Line("2024-03-01", "2024-03-16", "Gas1", 15.25, 0.10, 16.226);
    gas1.insert(QStringLiteral("kwh"), 162.26);
    // The second period has its own factor: 15.75 * 0.95 * 10.0 = 149.625 kWh, at 0.12 that is
    // 17.955.
    QJsonObject gas2 = Line("2024-03-16", "2024-04-01", "Gas2", 15.75, 0.12, 17.955);
    gas2.insert(QStringLiteral("kwh"), 149.625);
    QJsonObject gas{{QStringLiteral("sensor"), 9},
                    {QStringLiteral("kind"), QStringLiteral("Gas")},
                    {QStringLiteral("unit"), QStringLiteral("m³")},
                    {QStringLiteral("consumption"), 31.0},
                    {QStringLiteral("kwh"), 311.885},
                    {QStringLiteral("energy_cost"), 34.181},
                    {QStringLiteral("base_cost"), 15.0},
                    {QStringLiteral("total"), 49.181},
                    {QStringLiteral("periods"), QJsonArray{gas1, gas2}}};
    // Same() compares the array's size, so this also states that --all lists sensors 1 and 9 and
    // no other, although the price list has water too.
    const QJsonObject want{{QStringLiteral("from"), QStringLiteral("2024-03-01")},
                           {QStringLiteral("to"), QStringLiteral("2024-04-01")},
                           {QStringLiteral("sensors"), QJsonArray{strom, gas}}};
    EXPECT_TRUE(Same(QJsonDocument::fromJson(run.Out).object(), want, QStringLiteral("$")));
}

TEST_F(CliCostsTest, DaysWithoutTariffMakeTheTotalUnknown) {
    WriteIni(QLatin1String(kTariffs));
    March(17);
    const TCliRun run = Costs({QStringLiteral("--sensor=17"), QStringLiteral("--from=2024-03-14"),
                               QStringLiteral("--to=2024-03-18"), QStringLiteral("--json")});
    ASSERT_EQ(run.Code, 0) << run.Err.constData();
    const QJsonObject s = QJsonDocument::fromJson(run.Out)
                              .object()
                              .value(QStringLiteral("sensors"))
                              .toArray()
                              .at(0)
                              .toObject();
    // A sum that left out two days would look complete, so total is null, while the parts that
    // could be priced are still given.
    EXPECT_TRUE(s.value(QStringLiteral("total")).isNull());
    // --to is exclusive, so the span is 14 to 17 March, and water has a price from the 16th on.
    EXPECT_EQ(s.value(QStringLiteral("unpriced_days")).toArray(),
              (QJsonArray{QStringLiteral("2024-03-14"), QStringLiteral("2024-03-15")}));
    // 16 and 17 March: 8 readings at 4.50 per m³, and two days of 8.00/31.
    EXPECT_NEAR(s.value(QStringLiteral("consumption")).toDouble(), 4 * 4 * 0.25, 1e-9);
    // Consumption above covers all four days, 4 m³; the cost covers the two priced ones, 2 m³ at
    // 4.50.
    EXPECT_NEAR(s.value(QStringLiteral("energy_cost")).toDouble(), 2 * 4.5, 1e-9);
    EXPECT_NEAR(s.value(QStringLiteral("base_cost")).toDouble(), 16.0 / 31, 1e-9);
}

TEST_F(CliCostsTest, TextInGermanWithCents) {
    // The list ends with a newline, so the added line still belongs to [Tarife]. Its month 99
    // makes it invalid.
    WriteIni(QLatin1String(kTariffs) + QLatin1String("Strom9=2024-99-01;0.1;1\n"));
    March(1);
    const TCliRun run = Costs({QStringLiteral("--sensor=1"), QStringLiteral("--month=2024-03")});
    ASSERT_EQ(run.Code, 0) << run.Err.constData();
    const QString out = QString::fromUtf8(run.Out);
    // The text names the last day, 31.03., where the JSON gives the exclusive end 2024-04-01.
    EXPECT_TRUE(
        out.startsWith(QStringLiteral("Kosten vom 01.03.2024 bis 31.03.2024\nSensor 1 (Strom)\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Strom2: 15,750 kWh zu 0,4000 € = 6,30 €")));
    // Each amount is rounded from its exact value: 10.875 gives 10,88 and 13.548 gives 13,55, but
    // their sum 24.423 gives 24,42 and not 24,43. Adding the rounded parts would break this line.
    EXPECT_TRUE(out.contains(
        QStringLiteral("  Arbeitspreis: 10,88 €\n  Grundpreis: 13,55 €\n  Kosten: 24,42 €\n")))
        << out.toStdString();
    // The malformed line, named on standard error, costs nothing else.
    EXPECT_TRUE(QString::fromUtf8(run.Err).contains(QStringLiteral("Strom9=2024-99-01;0.1;1")));
}

TEST_F(CliCostsTest, Refusals) {
    WriteIni(QLatin1String(kTariffs));
    March(1);
    // Code 1 means that the arguments are fine but no tariff applies to any day asked for. Code 2
    // means that the arguments are wrong: a sensor or span is missing, two choices exclude each
    // other, the span is empty, or a date or year has the wrong form.
    struct Case {
        QStringList args;
        int code;
    } cases[] = {
        {{QStringLiteral("--sensor=1"), QStringLiteral("--year=2023")}, 1}, // before every period
        {{QStringLiteral("--sensor=20"), QStringLiteral("--from=2024-03-01"),
          QStringLiteral("--to=2024-03-16")},
         1}, // water starts on the 16th, --to is exclusive
        {{QStringLiteral("--sensor=1")}, 2},
        {{QStringLiteral("--month=2024-03")}, 2},
        {{QStringLiteral("--all"), QStringLiteral("--sensor=1"), QStringLiteral("--month=2024-03")},
         2},
        {{QStringLiteral("--sensor=1"), QStringLiteral("--month=2024-03"),
          QStringLiteral("--year=2024")},
         2},
        {{QStringLiteral("--sensor=1"), QStringLiteral("--from=2024-03-05")}, 2},
        {{QStringLiteral("--sensor=1"), QStringLiteral("--from=2024-03-05"),
          QStringLiteral("--to=2024-03-05")},
         2},
        {{QStringLiteral("--sensor=1"), QStringLiteral("--from=05.03.2024"),
          QStringLiteral("--to=2024-03-09")},
         2},
        {{QStringLiteral("--sensor=1"), QStringLiteral("--year=24")}, 2},
    };
    for (const Case& c : cases) {
        const TCliRun run = Costs(c.args);
        EXPECT_EQ(run.Code, c.code) << c.args.join(QLatin1Char(' ')).toStdString();
        // A refusal leaves standard output empty and explains itself on standard error, so a
        // script reading the output never takes a message for figures.
        EXPECT_TRUE(run.Out.isEmpty());
        EXPECT_FALSE(run.Err.isEmpty());
    }
    const TCliRun none = Costs({QStringLiteral("--sensor=1"), QStringLiteral("--year=2023")});
    EXPECT_TRUE(QString::fromUtf8(none.Err).contains(QStringLiteral("Kein Tarif gilt")));
}

// 15-minute readings of varied size through March, a price change on the 16th and a night
// rate: the window's figures for a span are the tool's.
TEST_F(CliCostsTest, PagesShowTheToolsFigures) {
    // The settings and the month files have to be in place before StartShown(), because the window
    // takes its sensor and span from them. The night rate crosses midnight, 22:00 to 06:00, so the
    // two sides must also agree on which readings are cheaper.
    WriteIni(
        QStringLiteral("[Config]\nSensor=1\nFrom=15.03.2024 00:01:00\nTo=17.03.2024 00:00:00\n") +
        QLatin1String(kTariffs) + QStringLiteral("StromNT1=2024-01-01;0.22;22:00;06:00\n"));
    for (int sensor : {1, 9}) {
        TZArray r;
        // 31 * 96 quarter hours fill March. The sizes go through 0.01 to 0.07 in steps of seven,
        // which does not divide the 96 readings of a day, so the days differ and a shifted span
        // would change the sum.
        for (int i = 0; i < 31 * 96; ++i)
            r.push_back(Reading(EncodeDate(2024, 3, 1) + i * OneMinute * 15, sensor,
                                0.01f * float(1 + i % 7), 0, 15));
        WriteMonth(GetDataFileName(sensor, EncodeDate(2024, 3, 1)), r);
    }
    // Fetches the tool's figures for one sensor and span. EXPECT_EQ is used because a lambda that
    // returns a value cannot use ASSERT_EQ; after a failed run the returned object is simply
    // empty.
    auto tool = [this](int sensor, const QString& from, const QString& to) {
        const TCliRun run =
            Costs({QStringLiteral("--sensor=%1").arg(sensor), QStringLiteral("--from=") + from,
                   QStringLiteral("--to=") + to, QStringLiteral("--json")});
        EXPECT_EQ(run.Code, 0) << run.Err.constData();
        return QJsonDocument::fromJson(run.Out)
            .object()
            .value(QStringLiteral("sensors"))
            .toArray()
            .at(0)
            .toObject();
    };
    TfrmMain& w = StartShown();
    QApplication::setActiveWindow(&w);
    // Only the decimal separator is set, for the amounts that EuroText() formats with a comma as
    // the window does.
    TFormatSettings german;
    german.DecimalSeparator = QLatin1Char(',');
    // "Zeitverlauf" from 15 March 00:01 to 17 March 00:00: the readings of the tool's 15th and
    // 16th (the 00:00 reading closes the day before).
    const QJsonObject days = tool(1, QStringLiteral("2024-03-15"), QStringLiteral("2024-03-17"));
    // grab() renders the paint box at once, so the page has been painted before its cost label is
    // read.
    w.pbLeistung->grab();
    const double energy = days.value(QStringLiteral("energy_cost")).toDouble();
    // The span's figure is the energy cost alone. The base price belongs to a month, so it appears
    // in the total further down and is left out here.
    EXPECT_NEAR(RangeCost(w.Tariffs, 1, w.Doc->MData(), w.Doc->MLen(), w.Doc->ADt(), w.Doc->EDt())
                    .EnergyCost,
                energy, 1e-9);
    EXPECT_EQ(w.Costs->lblRangeCost->text(), QStringLiteral("Kosten: ") + EuroText(energy, german));
    EXPECT_TRUE(w.Costs->lblRangeCost->isVisibleTo(&w));

    const QJsonObject month = tool(1, QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01"));
    // The month's cost belongs to the table page, so that page is brought to the front before its
    // fields are read.
    w.PageControl->setCurrentWidget(w.tsTabelle);
    const double total = month.value(QStringLiteral("total")).toDouble();
    EXPECT_NEAR(MonthCost(w.Tariffs, 1, w.Doc->MData(), w.Doc->MLen()).Total(), total, 1e-9);
    EXPECT_EQ(w.Costs->edtMonthCost->text(), EuroText(total, german));
    // Electricity is already measured in kWh, so the extra field stays hidden until a gas sensor
    // is chosen.
    EXPECT_FALSE(w.Costs->edtMonthKwh->isVisibleTo(&w));

    // Gas: the month in kWh.
    w.edtSensor->setValue(9);
    const QJsonObject gas = tool(9, QStringLiteral("2024-03-01"), QStringLiteral("2024-04-01"));
    EXPECT_EQ(w.Costs->edtMonthCost->text(),
              EuroText(gas.value(QStringLiteral("total")).toDouble(), german));
    EXPECT_EQ(w.Costs->edtMonthKwh->text(),
              QString::number(gas.value(QStringLiteral("kwh")).toDouble(), 'f', 1)
                      .replace(QLatin1Char('.'), QLatin1Char(',')) +
                  QStringLiteral(" kWh"));
    EXPECT_TRUE(w.Costs->edtMonthKwh->isVisibleTo(&w));
}

TEST_F(CliCostsTest, MonthReportGetsACostPage) {
    WriteIni(QLatin1String(kTariffs));
    March(1);
    const QString pdf = Home() + QStringLiteral("/bericht.pdf");
    const TCliRun r =
        Cli({QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("1"),
             QStringLiteral("-m"), QStringLiteral("2024-03"), QStringLiteral("-o"), pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.constData();
    // Two pages as without costs, plus the cost page.
    EXPECT_EQ(outputtest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
    const QString text = outputtest::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Kosten März 2024")));
    // " +" allows any number of spaces, since text taken from a PDF pads the columns. The rows
    // show the last day of each period, 15.03., and not the exclusive end of the JSON.
    const QRegularExpression rows[] = {
        QRegularExpression(
            QStringLiteral("01.03.2024 – 15.03.2024 +Strom1 +15,250 kWh +0,3000 €/kWh +4,58 €")),
        QRegularExpression(
            QStringLiteral("16.03.2024 – 31.03.2024 +Strom2 +15,750 kWh +0,4000 €/kWh +6,30 €")),
        QRegularExpression(QStringLiteral("Grundpreis +13,55 €")),
        QRegularExpression(QStringLiteral("Summe +31,000 kWh +24,42 €"))};
    for (const QRegularExpression& re : rows)
        EXPECT_TRUE(re.match(text).hasMatch()) << re.pattern().toStdString() << "\n"
                                               << text.toStdString();

    // Without a tariff for the sensor the report keeps its two pages.
    WriteIni(QStringLiteral("[Tarife]\nGas1=2024-01-01;0.10;15.00;0.95;11.2\n"));
    ASSERT_EQ(Cli({QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("1"),
                   QStringLiteral("-m"), QStringLiteral("2024-03"), QStringLiteral("-o"), pdf})
                  .Code,
              0);
    EXPECT_EQ(outputtest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
}

// The year report gets the same cost page for the year: here only March has readings, so its
// rows are March's, and its total is the tool's `costs --year`.
TEST_F(CliCostsTest, YearReportGetsACostPage) {
    WriteIni(QLatin1String(kTariffs));
    March(1);
    const QString pdf = Home() + QStringLiteral("/jahr.pdf");
    const TCliRun r =
        Cli({QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("1"),
             QStringLiteral("--year"), QStringLiteral("2024"), QStringLiteral("-o"), pdf});
    ASSERT_EQ(r.Code, 0) << r.Err.constData();
    EXPECT_EQ(outputtest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
    const QString text = outputtest::PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Kosten 2024"))) << text.toStdString();
    // The same sum as in the month report: 10.875 for energy and 13.548 of base price. The months
    // without readings add no base price, or the year would cost far more.
    const QRegularExpression total(QStringLiteral("Summe +31,000 kWh +24,42 €"));
    EXPECT_TRUE(total.match(text).hasMatch()) << text.toStdString();
    const TCliRun costs =
        Costs({QStringLiteral("-s"), QStringLiteral("1"), QStringLiteral("--year"),
               QStringLiteral("2024"), QStringLiteral("--json")});
    ASSERT_EQ(costs.Code, 0) << costs.Err.constData();
    const QJsonObject sensor =
        QJsonDocument::fromJson(costs.Out)[QStringLiteral("sensors")][0].toObject();
    // 24.42 is the printed, rounded amount and the JSON holds about 24.4234, so half a cent of
    // tolerance is needed.
    EXPECT_NEAR(sensor[QStringLiteral("total")].toDouble(), 24.42, 0.005);

    // Without a tariff for the sensor the year report keeps its two pages.
    WriteIni(QStringLiteral("[Tarife]\nGas1=2024-01-01;0.10;15.00;0.95;11.2\n"));
    ASSERT_EQ(Cli({QStringLiteral("report"), QStringLiteral("-s"), QStringLiteral("1"),
                   QStringLiteral("--year"), QStringLiteral("2024"), QStringLiteral("-o"), pdf})
                  .Code,
              0);
    EXPECT_EQ(outputtest::PdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
}

} // namespace
