// A month step in the main window: "ein Monat vor" clicked until the page is painted, with
// 5-minute readings in a 1920 x 1080 window, on each of the three pages (Zeitverlauf,
// Verbrauch, Messwerte-Tabelle), beside reading the bytes of the two month files the step
// loads plus one paint of the page as it stands (rendered with all its children).
// Goal: ratio (step / read and paint) at most 2 on each page.
#include "app/SzMain.h"
#include "bench/BenchApp.h"
#include "controls/ModalSeam.h"
#include "store/MonthStore.h"
#include "tests/support/MonthData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>

namespace {

constexpr int kSensor = 1;
constexpr int kYear = 2025;
constexpr int kSteps = 11; // January to December, each step loading a month and the next

// Counts the paints a widget receives, to know that a step reached the screen.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++Paints;
        return QObject::eventFilter(o, e);
    }
};

struct TWindowBench {
    QTemporaryDir dir;
    QString data = dir.filePath(QStringLiteral("home/Documents/Strovia"));
    QByteArray oldHome = qgetenv("HOME");
    std::unique_ptr<TfrmMain> w;

    TWindowBench() {
        BenchApp();
        QDir().mkpath(data);
        qputenv("HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        for (int m = 1; m <= 13; ++m) Write(EncodeDate(kYear, 1, 1), m - 1);
        const QString ini = dir.filePath(QStringLiteral("strovia.ini"));
        QFile f(ini);
        if (f.open(QIODevice::WriteOnly))
            f.write(QStringLiteral("[Config]\nPath=%1\nSensor=%2\nFrom=01.01.%3 00:00:00\n"
                                   "To=01.02.%3 00:00:00\n")
                        .arg(data)
                        .arg(kSensor)
                        .arg(kYear)
                        .toUtf8());
        f.close();
        ModalSeam::Reset();
        ModalSeam::Arm();
        TStartInfo start;
        start.ProgramFile = QStringLiteral("/opt/strovia/strovia");
        start.SettingsFile = ini;
        start.DataFolder = data;
        w = std::make_unique<TfrmMain>(start);
        w->resize(1920, 1080);
        w->show();
        w->FormActivate();
        QApplication::processEvents();
    }
    ~TWindowBench() {
        w.reset();
        ModalSeam::Reset();
        qputenv("HOME", oldHome);
    }

    void Write(TDateTime first, int months) const {
        const TDateTime month = IncMonth(first, months);
        const int n = DaysInMonth(month) * 288;
        TZArray records;
        records.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            const double kw = 1.5 + std::sin(i * 0.05) + 0.5 * std::sin(i * 0.37);
            records.push_back(
                testdata::Reading(month + i * 5 * OneMinute, kSensor, float(kw / 12), 0.0f, 5));
        }
        QFile f(data + QLatin1Char('/') + GetDataFileName(kSensor, month));
        if (f.open(QIODevice::WriteOnly)) f.write(testdata::MonthFile(records));
        f.close();
        // Written long before it is read, as month files are.
        if (f.open(QIODevice::ReadWrite))
            f.setFileTime(QDateTime::currentDateTime().addDays(-1),
                          QFileDevice::FileModificationTime);
    }

    // The bytes of the files of month and the next.
    void ReadRaw(TDateTime month) const {
        for (int k = 0; k < 2; ++k) {
            QFile f(data + QLatin1Char('/') + GetDataFileName(kSensor, IncMonth(month, k)));
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QByteArray bytes = f.readAll();
            benchmark::DoNotOptimize(bytes.constData());
        }
    }
};

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point a) {
    return std::chrono::duration<double>(Clock::now() - a).count();
}

void Step(benchmark::State& state, QWidget* TfrmMain::*page) {
    static TWindowBench b;
    TfrmMain& w = *b.w;
    w.PageControl->setCurrentWidget(w.*page);
    QWidget* shown = w.PageControl->currentWidget();
    QImage image(shown->size(), QImage::Format_ARGB32_Premultiplied);
    TPaintCounter paints;
    shown->installEventFilter(&paints);
    double step = 1e9, floor = 1e9;
    for (auto _ : state) {
        state.PauseTiming();
        w.btnFirstMonthClick();
        QApplication::processEvents();
        state.ResumeTiming();
        for (int k = 0; k < kSteps; ++k) {
            const int before = paints.Paints;
            const auto a = Clock::now();
            w.btnNextMonth->click();
            QApplication::processEvents();
            const double s = Since(a);
            state.PauseTiming();
            step = std::min(step, s);
            if (paints.Paints == before) state.SkipWithError("the step painted nothing");
            // The floor: the files' bytes and the page as it stands painted once, with all
            // its children.
            const auto c = Clock::now();
            b.ReadRaw(EncodeDate(kYear, k + 2, 1));
            {
                QPainter p(&image);
                shown->render(&p);
            }
            floor = std::min(floor, Since(c));
            state.ResumeTiming();
        }
    }
    shown->removeEventFilter(&paints);
    if (ModalSeam::Unexpected() > 0) state.SkipWithError("a question came up");
    state.counters["step_ms"] = step * 1e3;
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["ratio"] = step / floor;
}

void BM_MonthStepPower(benchmark::State& state) {
    Step(state, &TfrmMain::tsDiagramm);
}
void BM_MonthStepConsumption(benchmark::State& state) {
    Step(state, &TfrmMain::tsVerbrauch);
}
void BM_MonthStepTable(benchmark::State& state) {
    Step(state, &TfrmMain::tsTabelle);
}
BENCHMARK(BM_MonthStepPower)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MonthStepConsumption)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MonthStepTable)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
