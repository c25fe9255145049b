// The window shows numbers and dates in the forms of the format settings, one form per locale:
// the range pickers, the scale, the sum, the costs and the charts' descriptions alike.
#include "logic/Navigation.h"
#include "platform/FormatSettings.h"
#include "tests/support/MainWindowFixture.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace {

class ShownFormsTest : public MainWindowTest {
protected:
    void TearDown() override {
        Stop();
        QLocale::setDefault(FOldLocale);
        SetFormatSettings(GermanFormatSettings());
        MainWindowTest::TearDown();
    }
    // The program under this locale: its format settings, and Qt's own for the date edits.
    void Under(const char* name) {
        const QLocale locale(QString::fromLatin1(name));
        QLocale::setDefault(locale);
        SetFormatSettings(FormatSettingsFromLocale(locale));
    }
    template <class T> QString Text(const char* name) {
        auto* w = W->findChild<T*>(QString::fromLatin1(name));
        return w ? w->text() : QStringLiteral("(none)");
    }

    QLocale FOldLocale;
};

TEST_F(ShownFormsTest, TheWindowShowsTheFormsOfTheLocale) {
    const TDateTime d = EncodeDateTime(2024, 3, 5, 10, 0);
    std::vector<TZData> r;
    for (int i = 0; i < 4; ++i) r.push_back(Reading(d + i * 15 * OneMinute, 3, 0.375f, 4.0f));
    WriteMonth(QStringLiteral("EM03-202403.dat"), r);
    const struct {
        const char *locale, *date, *scale, *sum, *cost, *range;
    } cases[] = {
        {"C", "5 Mar 2024", "2.5", "1.50", "Kosten: 0.45 €",
         "5 Mar 2024 00:00:00 bis 6 Mar 2024 00:00:00, Summe 1.50 kWh"},
        {"de_DE", "05.03.2024", "2,5", "1,50", "Kosten: 0,45 €",
         "05.03.2024 00:00 bis 06.03.2024 00:00, Summe 1,50 kWh"},
        {"en_US", "3/5/2024", "2.5", "1.50", "Kosten: 0.45 €",
         "3/5/2024 12:00 AM bis 3/6/2024 12:00 AM, Summe 1.50 kWh"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Under(c.locale);
        // The settings file's ISO dates and "." are read under every locale.
        WriteIni(QStringLiteral("[Config]\nSensor=3\nRange=2.5\nFrom=2024-03-05 00:00:00\n"
                                "To=2024-03-06 00:00:00\n[Tarife]\nStrom1=2024-01-01;0.3;12\n"));
        StartShown();
        EXPECT_EQ(Text<QDateEdit>("dtpDAnfang"), QString::fromUtf8(c.date));
        EXPECT_EQ(Text<QLineEdit>("edtYRange"), QString::fromUtf8(c.scale));
        EXPECT_EQ(Text<QLineEdit>("edtSum"), QString::fromUtf8(c.sum));
        EXPECT_EQ(Text<QLabel>("lblRangeCost"), QString::fromUtf8(c.cost));
        EXPECT_EQ(W->findChild<QWidget*>(QStringLiteral("pbLeistung"))->accessibleDescription(),
                  QStringLiteral("Leistung, Sensor 3 (Strom), ") + QString::fromUtf8(c.range));
        // The month as the month box names it, in every locale.
        EXPECT_EQ(ChartDescription(QStringLiteral("Verbrauch"), 3, dmStrom, EncodeDate(2024, 3, 1),
                                   EncodeDate(2024, 3, 1) - 1, 1.5, QStringLiteral("kWh")),
                  QString::fromUtf8("Verbrauch, Sensor 3 (Strom), März 2024, Summe ") +
                      QString::fromUtf8(c.sum) + QStringLiteral(" kWh"));
        Stop();
    }
}

} // namespace
