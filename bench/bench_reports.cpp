// What the user feels, against bare code doing the same work in the same run: the program's
// start-up to the first month shown, a month step, the three reports of a year through their
// menu commands until the last page is generated and the preview has painted, the time until
// their first page is shown, and the year's booking list printed to a PDF. The bare sides (barejournal, barereports) read the same rows
// with the SQLite API, format the same texts plainly and keep a report's pages as unlaid texts
// with the program's band heights, painting page 1 only; the ratio table says under each line
// what its bare side does, and each bare report's pages are checked against the program's.
// Memory is measured in fresh processes of this program.
#include <benchmark/benchmark.h>

#include "barejournal.h"
#include "barereports.h"
#include "benchstore.h"

#include "app/appwindows.h"
#include "base/datetime.h"
#include "base/formatsettings.h"
#include "base/programfolder.h"
#include "journal/qd1u1.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "printing/report.h"
#include "reports/previewframe.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "session/sharedstate.h"
#include "ui/guard.h"
#include "ui/updown.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using namespace bench;

QStringList &errorMessages()
{
    static QStringList messages;
    return messages;
}

void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void describe(const char *benchmark, const char *what)
{
    RatioReporter::descriptions()[benchmark] = what;
}

// The program's windows, made as the program makes them at its start: today in May 2016, so the
// journal and the period stand on that month.
void createProgram()
{
    SetErrorSinkForTesting([](const QString &text) { errorMessages() << text; });
    SetTodayForTesting(QDate(2016, 5, 22));
    SetProgramFolderForTesting(store().folder);
    errorMessages().clear();
    CreateAppWindows();
    MainForm->show();
    processEvents();
    if (!errorMessages().isEmpty())
        qFatal("start-up failed: %s", qPrintable(errorMessages().join(QLatin1Char('|'))));
}

// The program kept running for the benchmarks after the start-up's.
void startProgram()
{
    if (!MainForm)
        createProgram();
}

// ---- start-up -------------------------------------------------------------------------------

void BM_StartUp_Program(benchmark::State &state)
{
    if (MainForm)
        DestroyAppWindows();
    for (auto _ : state) {
        createProgram();
        state.PauseTiming();
        DestroyAppWindows();
        processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUp_Program)->Unit(benchmark::kMillisecond);

void BM_StartUp_Bare(benchmark::State &state)
{
    describe("BM_StartUp_Bare", "opens the store, reads the account names, shows the month's rows from one SELECT "
                                "(rowids from the date index, then the rows in rowid order) in a QTableView over a "
                                "lean model of a vector of rows");
    int rows = 0;
    for (auto _ : state) {
        auto window = std::make_unique<bare::JournalWindow>(store().path, MonthFrom, MonthTo);
        processEvents();
        rows = window->rows();
        state.PauseTiming();
        window.reset();
        processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StartUp_Bare)->Unit(benchmark::kMillisecond);

// A measure in a process of its own (see measure() below); its figures in kB.
std::vector<qint64> ChildKb(const QString &what)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure=") + what});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the measuring process failed: %s", child.readAllStandardError().constData());
    std::vector<qint64> values;
    for (const QByteArray &value : child.readAllStandardOutput().trimmed().split(' '))
        values.push_back(value.toLongLong());
    return values;
}

void BM_StartUpPeakMemory(benchmark::State &state)
{
    qint64 program = 0, bare = 0, before = 0, after = 0;
    for (auto _ : state) {
        program = ChildKb(QStringLiteral("program")).at(0);
        bare = ChildKb(QStringLiteral("bare")).at(0);
        const std::vector<qint64> report = ChildKb(QStringLiteral("report-closed"));
        before = report.at(0);
        after = report.at(1);
    }
    state.counters["program_MB"] = program / 1024.0;
    state.counters["bare_MB"] = bare / 1024.0;
    state.counters["before_report_MB"] = before / 1024.0;
    state.counters["after_report_MB"] = after / 1024.0;
    char line[200];
    std::snprintf(line, sizeof line, "%10.1f MB / %10.1f MB    = %6.2f x", program / 1024.0, bare / 1024.0,
                  double(program) / double(std::max<qint64>(1, bare)));
    RatioReporter::extraLines()["StartUpPeakMemory"] = line;
    std::snprintf(line, sizeof line, "%10.1f MB / %10.1f MB    = %6.2f x (after / before)", after / 1024.0,
                  before / 1024.0, double(after) / double(std::max<qint64>(1, before)));
    RatioReporter::extraLines()["MemoryAfterReportClosed"] = line;
}
BENCHMARK(BM_StartUpPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- a month step ---------------------------------------------------------------------------

void BM_MonthChange_Program(benchmark::State &state)
{
    startProgram();
    bool up = true;
    for (auto _ : state) {
        MainForm->UpDown2Click(up ? UpDownButton::Up : UpDownButton::Down);
        processEvents();
        up = !up;
    }
    if (!errorMessages().isEmpty())
        state.SkipWithError(qPrintable(errorMessages().join(QLatin1Char('|'))));
    state.counters["rows"] = MainForm->KTRechnungen1.recordCount();
}
BENCHMARK(BM_MonthChange_Program)->Unit(benchmark::kMillisecond);

void BM_MonthChange_Bare(benchmark::State &state)
{
    describe("BM_MonthChange_Bare", "the other month's rows from the same prepared SELECT into the lean model, "
                                    "the view repainted");
    bare::JournalWindow window(store().path, MonthFrom, MonthTo);
    processEvents();
    bool up = true;
    for (auto _ : state) {
        if (up)
            window.showPeriod(NextMonthFrom, NextMonthTo);
        else
            window.showPeriod(MonthFrom, MonthTo);
        processEvents();
        up = !up;
    }
    state.counters["rows"] = window.rows();
}
BENCHMARK(BM_MonthChange_Bare)->Unit(benchmark::kMillisecond);

// ---- the reports ----------------------------------------------------------------------------

void setMonth()
{
    KontoIndex = 0;
    PeriodFrom = MonthFrom;
    PeriodTo = MonthTo;
}

void setYear()
{
    KontoIndex = 0;
    PeriodFrom = YearFrom;
    PeriodTo = YearTo;
}

// A report as the user asks for it, and its bare counterpart.
struct ReportCase
{
    const char *name;
    void (TMainForm::*command)();
    ReportWindow *(*window)();
    void (*setPeriod)();
    bare::Pages (*bare)(sqlite3 *db, bool measuring);
};

// The rate the program reads from an empty settings file.
constexpr int DefaultTaxPercent = 20;

const ReportCase BookingList{"BookingListYear", &TMainForm::Rechnugen1Click,
                             [] { return static_cast<ReportWindow *>(PreviewForm1); }, setYear,
                             [](sqlite3 *db, bool m) { return bare::BookingList(db, YearFrom, YearTo, m); }};
const ReportCase Statement{"StatementYear", &TMainForm::EARechnung1Click,
                           [] { return static_cast<ReportWindow *>(PreviewForm2); }, setYear,
                           [](sqlite3 *db, bool m) { return bare::Statement(db, YearFrom, YearTo, m); }};
// The input-tax statement of the year that holds the period's end.
const ReportCase InputTax{"InputTaxYear", &TMainForm::Jahr1Click,
                          [] { return static_cast<ReportWindow *>(PreviewForm3); }, setMonth,
                          [](sqlite3 *db, bool m) {
                              return bare::InputTax(db, YearFrom, YearTo, DefaultTaxPercent, m);
                          }};

// What the program's run showed, for the check of the bare pages against it.
struct ShownPages
{
    int count = 0;
    QStringList first, last;
};

std::map<std::string, ShownPages> &programPages()
{
    static std::map<std::string, ShownPages> pages;
    return pages;
}

// Runs one menu command through the guard until the preview has painted; fails the benchmark
// when it showed an error or produced no page.
bool runCommand(benchmark::State &state, const ReportCase &report)
{
    errorMessages().clear();
    RunGuarded([&report] { (MainForm->*report.command)(); });
    processEvents();
    if (!errorMessages().isEmpty()) {
        state.SkipWithError(qPrintable(errorMessages().join(QLatin1Char('|'))));
        return false;
    }
    const PageStore *pages = report.window()->QRPreview1->store();
    if (!pages || pages->pageCount() < 1) {
        state.SkipWithError("the report produced no page");
        return false;
    }
    return true;
}

void measureProgram(benchmark::State &state, const ReportCase &report)
{
    startProgram();
    report.setPeriod();
    ReportWindow *window = report.window();
    for (auto _ : state) {
        if (!runCommand(state, report))
            break;
        state.PauseTiming();
        const PageStore *pages = window->QRPreview1->store();
        programPages()[report.name] = {pages->pageCount(), pages->pageTexts(1), pages->pageTexts(pages->pageCount())};
        state.counters["pages"] = pages->pageCount();
        window->close();
        processEvents();
        state.ResumeTiming();
    }
    setMonth();
}

// The place where the bare texts first part from the program's, or nothing when they agree; the
// page footer's date and time are the moment of each side's page and agree when both are one.
std::optional<QString> firstDifference(const QStringList &program, const QStringList &bare)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$"));
    for (qsizetype i = 0; i < std::max(program.size(), bare.size()); ++i) {
        const QString p = program.value(i, QStringLiteral("(none)"));
        const QString b = bare.value(i, QStringLiteral("(none)"));
        if (p != b && !(stamp.match(p).hasMatch() && stamp.match(b).hasMatch()))
            return QStringLiteral("text %1: program \"%2\", bare \"%3\"").arg(i + 1).arg(p, b);
    }
    return std::nullopt;
}

void checkAgainstProgram(const ReportCase &report, const bare::Pages &pages)
{
    const auto shown = programPages().find(report.name);
    if (shown == programPages().end())
        return;
    const int count = int(pages.pages().size());
    QString verdict;
    if (shown->second.count != count) {
        verdict = QStringLiteral("pages differ: program %1, bare %2").arg(shown->second.count).arg(count);
    } else if (const auto first = firstDifference(shown->second.first, pages.texts(1))) {
        verdict = QStringLiteral("page 1 differs at ") + *first;
    } else if (const auto last = firstDifference(shown->second.last, pages.texts(count))) {
        verdict = QStringLiteral("last page differs at ") + *last;
    } else {
        verdict = QStringLiteral("the same %1 pages, page 1 and the last with the same texts").arg(count);
    }
    RatioReporter::extraLines()[std::string(report.name) + " bare pages"] = verdict.toStdString();
}

sqlite3 *openReadOnly()
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    return db;
}

void measureBare(benchmark::State &state, const ReportCase &report, bool measuring)
{
    sqlite3 *db = openReadOnly();
    bare::PreviewWindow window;
    std::optional<bare::Pages> pages;
    for (auto _ : state) {
        pages.emplace(report.bare(db, measuring));
        window.show(&*pages);
        processEvents();
        state.PauseTiming();
        state.counters["pages"] = double(pages->pages().size());
        if (!measuring)
            checkAgainstProgram(report, *pages);
        window.close();
        pages.reset();
        // What the pages took goes back to the system, as the program's report window gives it
        // back when it closes: each showing starts from the same memory on both sides.
        malloc_trim(0);
        processEvents();
        state.ResumeTiming();
    }
    sqlite3_close(db);
}

// 1. The booking list of a year, all accounts.
void BM_BookingListYear_Program(benchmark::State &state)
{
    measureProgram(state, BookingList);
}
BENCHMARK(BM_BookingListYear_Program)->Unit(benchmark::kMillisecond);

void BM_BookingListYear_Bare(benchmark::State &state)
{
    describe("BM_BookingListYear_Bare", "the year's rows with their account names from one SELECT (LEFT JOIN; "
                                        "rowids from the date index, then the rows in rowid order), texts formatted, "
                                        "laid into unlaid pages, page 1 painted");
    measureBare(state, BookingList, false);
}
BENCHMARK(BM_BookingListYear_Bare)->Unit(benchmark::kMillisecond);

void BM_BookingListYear_BareMeasuring(benchmark::State &state)
{
    describe("BM_BookingListYear_BareMeasuring", "the same, and every text's width measured as it is placed");
    measureBare(state, BookingList, true);
}
BENCHMARK(BM_BookingListYear_BareMeasuring)->Unit(benchmark::kMillisecond);

// 2. The E/A statement of a year: one line per account.
void BM_StatementYear_Program(benchmark::State &state)
{
    measureProgram(state, Statement);
}
BENCHMARK(BM_StatementYear_Program)->Unit(benchmark::kMillisecond);

void BM_StatementYear_Bare(benchmark::State &state)
{
    describe("BM_StatementYear_Bare", "the year's sums per account from one GROUP BY query over the rowids the "
                                      "date index gives, the accounts read, laid into unlaid pages, page 1 painted");
    measureBare(state, Statement, false);
}
BENCHMARK(BM_StatementYear_Bare)->Unit(benchmark::kMillisecond);

void BM_StatementYear_BareMeasuring(benchmark::State &state)
{
    describe("BM_StatementYear_BareMeasuring", "the same, and every text's width measured as it is placed");
    measureBare(state, Statement, true);
}
BENCHMARK(BM_StatementYear_BareMeasuring)->Unit(benchmark::kMillisecond);

// 3. The input-tax statement of a year: each account with its bookings, then the totals.
void BM_InputTaxYear_Program(benchmark::State &state)
{
    measureProgram(state, InputTax);
}
BENCHMARK(BM_InputTaxYear_Program)->Unit(benchmark::kMillisecond);

void BM_InputTaxYear_Bare(benchmark::State &state)
{
    describe("BM_InputTaxYear_Bare", "the year's gross bookings from one SELECT (rowids from the date index, then "
                                     "the rows in rowid order), texts formatted and kept by account, each account's "
                                     "laid into unlaid pages with its sum, page 1 painted");
    measureBare(state, InputTax, false);
}
BENCHMARK(BM_InputTaxYear_Bare)->Unit(benchmark::kMillisecond);

void BM_InputTaxYear_BareMeasuring(benchmark::State &state)
{
    describe("BM_InputTaxYear_BareMeasuring", "the same, and every text's width measured as it is placed");
    measureBare(state, InputTax, true);
}
BENCHMARK(BM_InputTaxYear_BareMeasuring)->Unit(benchmark::kMillisecond);

// How long the user waits for page 1: from the menu command until the preview has painted its
// first page, while the rest of the pages are still being generated behind it. The clock stops in
// a zero timer set from that paint, so it takes in the paint itself and at most one more row.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(PreviewControl *preview, QElapsedTimer &clock) : m_preview(preview), m_clock(clock)
    {
        m_preview->viewport()->installEventFilter(this);
    }
    ~FirstPaintWatch() override { m_preview->viewport()->removeEventFilter(this); }

    std::optional<qint64> nanoseconds() const { return m_nanoseconds; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const PageStore *pages = m_preview->store();
        if (!m_armed && event->type() == QEvent::Paint && pages && pages->pageCount() >= 1
            && m_preview->PageNumber() == 1) {
            m_armed = true;
            QTimer::singleShot(0, this, [this] { m_nanoseconds = m_clock.nsecsElapsed(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PreviewControl *m_preview;
    QElapsedTimer &m_clock;
    bool m_armed = false;
    std::optional<qint64> m_nanoseconds;
};

void measureFirstPage(benchmark::State &state, const ReportCase &report)
{
    startProgram();
    report.setPeriod();
    ReportWindow *window = report.window();
    double slowest = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        FirstPaintWatch watch(window->QRPreview1, clock);
        clock.start();
        if (!runCommand(state, report))
            break;
        if (!watch.nanoseconds()) {
            state.SkipWithError("the preview never painted page 1");
            break;
        }
        const double seconds = double(*watch.nanoseconds()) / 1e9;
        slowest = std::max(slowest, seconds);
        state.SetIterationTime(seconds);
        window->close();
        processEvents();
    }
    setMonth();
    char line[200];
    std::snprintf(line, sizeof line, "slowest of %lld: %10.3f ms", static_cast<long long>(state.iterations()),
                  slowest * 1e3);
    RatioReporter::extraLines()[std::string(report.name) + " first page shown"] = line;
}

void BM_BookingListYear_FirstPageShown(benchmark::State &state)
{
    measureFirstPage(state, BookingList);
}
BENCHMARK(BM_BookingListYear_FirstPageShown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StatementYear_FirstPageShown(benchmark::State &state)
{
    measureFirstPage(state, Statement);
}
BENCHMARK(BM_StatementYear_FirstPageShown)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InputTaxYear_FirstPageShown(benchmark::State &state)
{
    measureFirstPage(state, InputTax);
}
BENCHMARK(BM_InputTaxYear_FirstPageShown)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each report's memory: the peak during its second showing over the level before it, program
// and bare, each in a process of its own.
void BM_ReportPeakMemory(benchmark::State &state)
{
    for (auto _ : state) {
        for (const ReportCase *report : {&BookingList, &Statement, &InputTax}) {
            const std::vector<qint64> program = ChildKb(QStringLiteral("report-program:") + QLatin1String(report->name));
            const std::vector<qint64> bare = ChildKb(QStringLiteral("report-bare:") + QLatin1String(report->name));
            const double programMb = (program.at(1) - program.at(0)) / 1024.0;
            const double bareMb = (bare.at(1) - bare.at(0)) / 1024.0;
            char line[200];
            std::snprintf(line, sizeof line, "%+9.1f MB / %+9.1f MB    = %6.2f x (peak over the level before)",
                          programMb, bareMb, programMb / std::max(0.1, bareMb));
            RatioReporter::extraLines()[std::string(report->name) + " memory"] = line;
        }
    }
}
BENCHMARK(BM_ReportPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// 4. The year's booking list, shown, printed from its preview into a PDF file.
void BM_BookingListPdf_Program(benchmark::State &state)
{
    startProgram();
    setYear();
    const QString file = store().folder + QStringLiteral("program.pdf");
    for (auto _ : state) {
        state.PauseTiming();
        const bool shown = runCommand(state, BookingList);
        state.ResumeTiming();
        if (!shown)
            break;
        state.PauseTiming();
        PreviewForm1->QuickRep1->PrinterSettings.OutputFileName = file;
        state.ResumeTiming();
        PreviewForm1->Frame->SpeedButton10->click();
        processEvents();
        state.PauseTiming();
        if (!errorMessages().isEmpty())
            state.SkipWithError(qPrintable(errorMessages().join(QLatin1Char('|'))));
        state.counters["MB"] = QFileInfo(file).size() / 1048576.0;
        PreviewForm1->close();
        processEvents();
        state.ResumeTiming();
    }
    PreviewForm1->QuickRep1->PrinterSettings.OutputFileName.clear();
    setMonth();
}
BENCHMARK(BM_BookingListPdf_Program)->Unit(benchmark::kMillisecond);

void BM_BookingListPdf_Bare(benchmark::State &state)
{
    describe("BM_BookingListPdf_Bare", "the unlaid pages its preview holds, every page painted into a PDF file");
    sqlite3 *db = openReadOnly();
    const QString file = store().folder + QStringLiteral("bare.pdf");
    for (auto _ : state) {
        state.PauseTiming();
        const bare::Pages pages = BookingList.bare(db, false);
        state.ResumeTiming();
        bare::PrintToPdf(pages, file);
        state.PauseTiming();
        state.counters["MB"] = QFileInfo(file).size() / 1048576.0;
        state.ResumeTiming();
    }
    sqlite3_close(db);
}
BENCHMARK(BM_BookingListPdf_Bare)->Unit(benchmark::kMillisecond);

const ReportCase &reportNamed(const QString &name)
{
    for (const ReportCase *report : {&BookingList, &Statement, &InputTax})
        if (name == QLatin1String(report->name))
            return *report;
    qFatal("no report %s", qPrintable(name));
}

// One measure in a process of its own; prints its figures in kB.
int measure(const QString &what)
{
    ResetPeakMemory();
    if (what == QLatin1String("bare")) {
        bare::JournalWindow window(store().path, MonthFrom, MonthTo);
        processEvents();
        std::printf("%lld\n", StatusKb("VmHWM"));
        return 0;
    }
    if (what.startsWith(QLatin1String("report-bare:"))) {
        const ReportCase &report = reportNamed(what.section(QLatin1Char(':'), 1));
        sqlite3 *db = openReadOnly();
        bare::PreviewWindow window;
        auto show = [&] {
            const bare::Pages pages = report.bare(db, false);
            window.show(&pages);
            processEvents();
            const qint64 peak = StatusKb("VmHWM");
            window.close();
            processEvents();
            return peak;
        };
        // Once before, so that fonts and caches are in place as in the program's run; and what
        // that showing freed goes back to the system, as the program's window gives it back when
        // it closes.
        show();
        malloc_trim(0);
        const qint64 before = StatusKb("VmRSS");
        ResetPeakMemory();
        std::printf("%lld %lld\n", before, show());
        sqlite3_close(db);
        return 0;
    }
    createProgram();
    if (what == QLatin1String("program")) {
        std::printf("%lld\n", StatusKb("VmHWM"));
    } else if (what.startsWith(QLatin1String("report-program:"))) {
        const ReportCase &report = reportNamed(what.section(QLatin1Char(':'), 1));
        report.setPeriod();
        auto show = [&report] {
            RunGuarded([&report] { (MainForm->*report.command)(); });
            processEvents();
            const qint64 peak = StatusKb("VmHWM");
            report.window()->close();
            processEvents();
            return peak;
        };
        show(); // once before, as on the bare side
        const qint64 before = StatusKb("VmRSS");
        ResetPeakMemory();
        std::printf("%lld %lld\n", before, show());
    } else {
        const qint64 before = StatusKb("VmRSS");
        setYear();
        RunGuarded([] { MainForm->Rechnugen1Click(); });
        processEvents();
        PreviewForm1->close();
        processEvents();
        std::printf("%lld %lld\n", before, StatusKb("VmRSS"));
    }
    std::fflush(stdout);
    DestroyAppWindows();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on what it cannot do would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg || type == QtCriticalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    QApplication app(argc, argv);
    InitFormats(QLocale(QLocale::German, QLocale::Germany));
    store();
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--measure=", 10) == 0)
            return measure(QString::fromLatin1(argv[i] + 10));
    // The ratios go with the console output only; another format keeps the library's reporter.
    bool otherFormat = false;
    bool colour = isatty(fileno(stdout)) != 0;
    for (int i = 1; i < argc; ++i) {
        otherFormat = otherFormat || std::strncmp(argv[i], "--benchmark_format", 18) == 0;
        if (std::strcmp(argv[i], "--benchmark_color=false") == 0)
            colour = false;
    }
    benchmark::Initialize(&argc, argv);
    if (otherFormat) {
        benchmark::RunSpecifiedBenchmarks();
    } else {
        RatioReporter reporter(colour ? benchmark::ConsoleReporter::OO_ColorTabular
                                      : benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    }
    benchmark::Shutdown();
    if (MainForm)
        DestroyAppWindows();
    SetErrorSinkForTesting({});
    return 0;
}
