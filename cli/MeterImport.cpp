// The readings of a recorded DSMR P1 stream written into their month files.
#include "MeterImport.h"

#include "meter/core/DsmrImport.h"
#include "meter/core/MonthWrite.h"
#include "platform/RegularFile.h"

#include <map>

// Reads a recorded stream into electricity and gas readings, reports dropped telegrams and falls
// of the register, and writes the readings of each sensor month by month. A month that fails does
// not stop the others; it only makes the result ecFailed. The two text functions choose between
// singular and plural and expect a count of at least 1, which ImportDsmr tests before it calls
// them.
QString DroppedFramesText(int dropped) {
    return dropped == 1
               ? QStringLiteral("1 Telegramm mit falscher Prüfsumme oder unlesbar verworfen.")
               : QStringLiteral("%1 Telegramme mit falscher Prüfsumme oder unlesbar verworfen.")
                     .arg(dropped);
}

QString RegisterFellText(int times) {
    return times == 1 ? QStringLiteral("Der Zählerstand ist gefallen (Zähler getauscht oder "
                                       "übergelaufen); dort beginnt eine neue Zählung.")
                      : QStringLiteral("Der Zählerstand ist %1-mal gefallen (Zähler getauscht "
                                       "oder übergelaufen); dort beginnt jeweils eine neue "
                                       "Zählung.")
                            .arg(times);
}

namespace {

// The readings by month, each month's in time order.
std::map<int, TZArray> ByMonth(const TZArray& readings) {
    std::map<int, TZArray> months;
    // The key numbers the months without a gap: December 2023 is 2023 * 12 + 12 - 1 = 24287 and
    // January 2024 is 24288, so the map runs through them in time order. Within a month the
    // readings keep the order they came in.
    for (const TZData& r : readings) months[YearOf(r.Zeit) * 12 + MonthOf(r.Zeit) - 1].push_back(r);
    return months;
}

// Returns false when at least one month failed. Without readings there is no month to write, and
// the result is true.
bool WriteSensor(const TCliContext& context, int sensor, const TZArray& readings) {
    bool ok = true;
    for (const auto& [key, block] : ByMonth(readings)) {
        const TResult<TMonthWritten> w = WriteMeterReadings(context.DataPath, sensor, block, true);
        if (!w) {
            PrintError(w.error());
            ok = false;
            continue;
        }
        // An unchanged file is no failure: the user is told, the count of readings taken is
        // printed as 0, and ok stays as it was.
        if (!w->Changed) PrintError(QLatin1String("Diese Daten wurden bereits importiert!"));
        // front() needs no test, because ByMonth creates a month only by adding a reading to it.
        PrintImported(sensor, StartOfTheMonth(block.front().Zeit), w->Changed ? w->Taken : 0,
                      w->InFile);
    }
    return ok;
}

} // namespace

int ImportDsmr(const TCliContext& context, const QString& file, const TMeterTarget& t) {
    if (const TStatus plain = ExpectRegularFile(file); !plain) return Fail(plain.error());
    const TResult<TDsmrReadings> got = ReadDsmrFile(file, t.Sensor, t.GasSensor, t.Interval);
    if (!got) return Fail(got.error());
    const TDsmrReadings& r = got.value();
    if (r.Dropped > 0) PrintError(DroppedFramesText(r.Dropped));
    if (r.Falls > 0) PrintError(RegisterFellText(r.Falls));
    // Only when both are empty is this an error; a single empty list passes through WriteSensor
    // without writing anything.
    if (r.Electricity.empty() && r.Gas.empty())
        return Fail(file + QStringLiteral(": keine DSMR-Telegramme mit Zeitstempel über mindestens "
                                          "ein ganzes Intervall gefunden"));
    bool ok = WriteSensor(context, t.Sensor, r.Electricity);
    // WriteSensor stands to the left of &&, so the gas readings are written even when the
    // electricity failed; the other way round they would be skipped.
    if (t.GasSensor > 0) ok = WriteSensor(context, t.GasSensor, r.Gas) && ok;
    return ok ? ecOk : ecFailed;
}
