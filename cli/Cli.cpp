// What the tool's commands share: the output streams, the exit codes and the option parser.
#include "Cli.h"

#include "platform/DateFormat.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>

namespace {

// The Add methods declare the options under these long names and Sensor, Month and Parse read them
// back under the same ones; a short form such as -s is found under its long name too.
const QString kSensor = QStringLiteral("sensor");
const QString kMonth = QStringLiteral("month");
const QString kHelp = QStringLiteral("help");

// Flushed after each write, so that data and messages keep the order of the calls when both
// streams end in the same place.
void Write(FILE* to, const QByteArray& bytes) {
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
    std::fflush(to);
}

// "-s, --sensor=N" as GNU help lists an option.
QString OptionColumn(const QCommandLineOption& o) {
    QString shortName, longName;
    // One character makes a short name, more make a long one; of several of a kind the last is
    // shown.
    for (const QString& n : o.names()) (n.size() == 1 ? shortName : longName) = n;
    // Four blanks take the place of "-s, ", so the long names stay in line.
    QString text = shortName.isEmpty() ? QStringLiteral("    ")
                                       : QLatin1Char('-') + shortName + QStringLiteral(", ");
    text += QStringLiteral("--") + longName;
    if (!o.valueName().isEmpty()) text += QLatin1Char('=') + o.valueName();
    return text;
}

} // namespace

void WriteOut(const QByteArray& bytes) {
    Write(stdout, bytes);
}

namespace {

// One pair for the whole process; a second ShowPathAs replaces the first.
QString gShownPath, gShownAs;

QString Shown(QString text) {
    // Replacing an empty text would insert gShownAs between all characters, hence the test.
    if (!gShownPath.isEmpty()) text.replace(gShownPath, gShownAs);
    return text;
}

} // namespace

void ShowPathAs(const QString& path, const QString& shown) {
    gShownPath = path;
    gShownAs = shown;
}

void PrintLine(const QString& line) {
    Write(stdout, (Shown(line) + QLatin1Char('\n')).toUtf8());
}

void PrintError(const QString& message) {
    Write(stderr, (QStringLiteral("strovia-cli: ") + Shown(message) + QLatin1Char('\n')).toUtf8());
}

bool TInputSpool::Take(QString& fileName, QString& error) {
    if (fileName != QLatin1String("-")) return true;
    QTemporaryFile tmp(QDir::tempPath() + QStringLiteral("/strovia-eingabe-XXXXXX"));
    // The file must outlive tmp, which is local to this method; the spool's destructor removes it
    // instead.
    tmp.setAutoRemove(false);
    QFile in;
    if (!tmp.open() || !in.open(stdin, QIODevice::ReadOnly)) {
        error = QStringLiteral("Die Standardeingabe konnte nicht zwischengespeichert werden: %1")
                    .arg(tmp.errorString());
        return false;
    }
    // Set before the copying starts, so that the destructor also removes a file whose copy broke
    // off.
    FPath = tmp.fileName();
    for (;;) {
        // At most 1 MiB at a time, so the size of the input does not decide the memory needed.
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty()) break;
        if (tmp.write(chunk) != chunk.size()) {
            error =
                QStringLiteral("Die Standardeingabe konnte nicht zwischengespeichert werden: %1")
                    .arg(tmp.errorString());
            return false;
        }
    }
    // Buffered bytes may meet a full disk only here, so this comes before the name is handed out.
    // Until then fileName is still "-".
    if (!tmp.flush()) {
        error = tmp.errorString();
        return false;
    }
    fileName = FPath;
    ShowPathAs(FPath, QStringLiteral("Standardeingabe"));
    return true;
}

TInputSpool::~TInputSpool() {
    // FPath is empty unless Take made a file, so a file the user named is never removed.
    if (!FPath.isEmpty()) QFile::remove(FPath);
}

int Fail(const QString& message) {
    PrintError(message);
    return ecFailed;
}

int EndWith(const QString& message, int exitCode) {
    // Splitting an empty message would give one empty line and print the bare tool name; --help
    // ends with such a message.
    if (!message.isEmpty())
        for (const QString& line : message.split(QLatin1Char('\n'))) PrintError(line);
    return exitCode;
}

TCommandParser::TCommandParser(const QString& command, const QString& synopsis,
                               const QString& description)
    : FCommand(command), FSynopsis(synopsis), FDescription(description) {
    AddOption(
        QCommandLineOption({QStringLiteral("h"), kHelp}, QStringLiteral("diese Hilfe zeigen")));
}

void TCommandParser::AddOption(const QCommandLineOption& option) {
    // Kept a second time because HelpText lists the options in the order they were added; one
    // given to FParser alone would work but be missing from the help.
    FOptions.push_back(option);
    FParser.addOption(option);
}

void TCommandParser::AddSensorOption() {
    AddOption(QCommandLineOption({QStringLiteral("s"), kSensor},
                                 QStringLiteral("1-8 Strom, 9-16 Gas, 17-23 Wasser"),
                                 QStringLiteral("N")));
}

void TCommandParser::AddMonthOption(const QString& description) {
    AddOption(
        QCommandLineOption({QStringLiteral("m"), kMonth}, description, QStringLiteral("JJJJ-MM")));
}

// Help ends the command like an error, but with an empty message and ecOk, so callers need only
// one test. An unknown option beside --help is still a usage error, as parsing comes first.
TStatus TCommandParser::Parse(const QStringList& args) {
    if (!FParser.parse(args)) return Usage(FParser.errorText());
    if (FParser.isSet(kHelp)) {
        WriteOut(HelpText().toUtf8());
        return TError{QString(), ecOk};
    }
    return {};
}

TResult<QStringList> TCommandParser::TakeArguments(int count) {
    const QStringList given = FParser.positionalArguments();
    if (given.size() == count) return given;
    if (given.size() < count) return Usage(QStringLiteral("Es fehlt eine Angabe: ") + FSynopsis);
    // Names the first argument too many: with count 1 and "a b c" that is b.
    return Usage(QStringLiteral("Unerwartete Angabe: ") + given.at(count));
}

TResult<int> TCommandParser::Sensor() {
    if (!FParser.isSet(kSensor)) return Usage(QStringLiteral("Die Option --sensor fehlt."));
    const QString text = FParser.value(kSensor);
    bool ok = false;
    const int sensor = text.toInt(&ok);
    // ok is false for text such as "3a" or a number too large for int; 0 and 24 convert but fall
    // to the range test.
    if (ok && sensor >= 1 && sensor <= 23) return sensor;
    return Usage(QStringLiteral("Ungültiger Sensor: %1 (erlaubt sind 1 bis 23)").arg(text));
}

TResult<std::optional<TDateTime>> TCommandParser::Month(bool required) {
    if (!FParser.isSet(kMonth)) {
        if (required) return Usage(QStringLiteral("Die Option --month fehlt."));
        // A success holding no month, distinct from the failure above.
        return std::optional<TDateTime>();
    }
    const QString text = FParser.value(kMonth);
    static const QRegularExpression form(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(text);
    TDateTime month = 0;
    // The pattern allows at most 9999 and 99, which fit uint16_t; whether the month exists is left
    // to TryEncodeDate, so "2024-3" fails the pattern and "2024-13" the date.
    if (m.hasMatch() &&
        TryEncodeDate(uint16_t(m.captured(1).toInt()), uint16_t(m.captured(2).toInt()), 1, month))
        return std::optional<TDateTime>(month);
    return Usage(QStringLiteral("Ungültiger Monat: %1 (erwartet JJJJ-MM)").arg(text));
}

TResult<TSensorMonth> TCommandParser::ParseSensorMonth(const QStringList& args, int fileCount,
                                                       bool monthRequired) {
    // Parse must come first, as the other steps read what it stored; --help thus ends the command
    // before a missing file or sensor is reported.
    if (const TStatus parsed = Parse(args); !parsed) return parsed.failure();
    TResult<QStringList> files = TakeArguments(fileCount);
    if (!files) return files.failure();
    const TResult<int> sensor = Sensor();
    if (!sensor) return sensor.failure();
    const TResult<std::optional<TDateTime>> month = Month(monthRequired);
    if (!month) return month.failure();
    TSensorMonth out;
    out.Files = std::move(files).value();
    out.Sensor = sensor.value();
    // 0 stands in for a month not given, so MonthGiven is to be asked first.
    out.Month = month.value().value_or(0);
    out.MonthGiven = month.value().has_value();
    return out;
}

TError TCommandParser::Usage(const QString& message) const {
    const QString hint = FCommand.isEmpty()
                             ? QStringLiteral("Mehr dazu: strovia-cli --help")
                             : QStringLiteral("Mehr dazu: strovia-cli %1 --help").arg(FCommand);
    // The hint is a line of its own, which EndWith prints with the tool's name in front.
    return TError{message + QLatin1Char('\n') + hint, ecUsage};
}

QString TCommandParser::HelpText() const {
    const QString call = FCommand.isEmpty() ? FSynopsis : FCommand + QLatin1Char(' ') + FSynopsis;
    QString first = QStringLiteral("Aufruf: strovia-cli [--data VERZ] [--settings DATEI] ");
    // The fixed part has 53 characters, so a call of up to 26 stays on the line; a longer one
    // moves to the next, indented by nine.
    if (first.size() + call.size() > 79) // GNU help keeps to 79 columns
        first = first.trimmed() + QStringLiteral("\n         ");
    QString text =
        first + call + QStringLiteral("\n") + FDescription + QStringLiteral("\n\nOptionen:\n");
    for (const QCommandLineOption& o : FOptions) {
        const QString column = OptionColumn(o);
        // Descriptions start after 2 + 24 + 2 = 28 characters: "-s, --sensor=N" has 14 and is
        // padded by 10, while a column of 24 or more puts its description on the next line,
        // indented by 28.
        text += QStringLiteral("  ") + column.leftJustified(24) +
                (column.size() >= 24 ? QStringLiteral("\n") + QString(28, QLatin1Char(' '))
                                     : QStringLiteral("  ")) +
                o.description() + QLatin1Char('\n');
    }
    return text + FFooter;
}

QString MonthKey(TDateTime t) {
    return FormatDateTime(QStringLiteral("yyyy-mm"), t);
}

void PrintImported(int sensor, TDateTime month, int taken, int inFile) {
    // Each arg fills the lowest marker left; numbers and a month key bring in no percent sign that
    // a later one could take for a marker.
    PrintLine(QStringLiteral("Sensor %1, %2: %3 Messwerte übernommen, %4 in der Monatsdatei")
                  .arg(sensor)
                  .arg(MonthKey(month))
                  .arg(taken)
                  .arg(inFile));
}
