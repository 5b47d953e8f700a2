// What the user feels, against bare code doing the same work in the same run: the program's
// start-up to the first month shown, a month step, and the three reports of a year through their
// menu commands until the last page is generated and the preview has painted. The bare side is a
// plain Qt window with a QTableView filled from the month's SELECT, and for the reports the same
// rows read with the SQLite API, formatted with the same format functions and drawn into one
// QPicture per page. Peak memory of each start-up is measured in a fresh process of this program.
#include <benchmark/benchmark.h>

#include "benchstore.h"

#include "app/appwindows.h"
#include "base/datetime.h"
#include "base/formatsettings.h"
#include "journal/qd1u1.h"
#include "printing/pagestore.h"
#include "printing/previewcontrol.h"
#include "reports/qd1u4.h"
#include "reports/qd1u7.h"
#include "reports/qd1u8.h"
#include "session/sharedstate.h"
#include "ui/guard.h"
#include "ui/updown.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>
#include <unordered_map>
#include <vector>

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

QString TextAt(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

qint64 AmountAt(sqlite3_stmt *stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL ? 0 : sqlite3_column_int64(stmt, column);
}

QString DateAt(sqlite3_stmt *stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL ? QString() : DateToStr(sqlite3_column_double(stmt, column));
}

QString AmountTextAt(sqlite3_stmt *stmt, int column)
{
    return sqlite3_column_type(stmt, column) == SQLITE_NULL ? QString() : CurrencyFieldText(AmountAt(stmt, column));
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

// ---- the bare window -------------------------------------------------------------------------

// A plain window with a table view of the journal's columns, filled from the period's SELECT.
class BareWindow
{
public:
    BareWindow()
    {
        check(sqlite3_open_v2(store().path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr), m_db);
        check(sqlite3_prepare_v2(m_db, "SELECT ID, Fima, ArtRechnung, Rechnungsdatum, Zahlungseingang, "
                                       "\"Rechnungsbetrag Netto\", bar, netto FROM Rechnungen "
                                       "WHERE Zahlungseingang >= ? AND Zahlungseingang <= ? ORDER BY ID",
                                 -1, &m_select, nullptr), m_db);
        m_window = std::make_unique<QWidget>();
        m_window->resize(790, 500);
        auto *layout = new QVBoxLayout(m_window.get());
        m_view = new QTableView(m_window.get());
        m_view->verticalHeader()->setDefaultSectionSize(16);
        layout->addWidget(m_view);
        m_model.setColumnCount(7);
        m_model.setHorizontalHeaderLabels({QStringLiteral("Fima"), QStringLiteral("Konto"),
                                           QStringLiteral("Rechnungsdatum"), QStringLiteral("Zahlungseingang"),
                                           QStringLiteral("Betrag netto"), QStringLiteral("bar"),
                                           QStringLiteral("netto")});
        m_view->setModel(&m_model);
        query(MonthFrom, MonthTo);
        m_window->show();
        processEvents();
    }
    ~BareWindow()
    {
        m_window.reset();
        sqlite3_finalize(m_select);
        sqlite3_close(m_db);
    }

    void query(qint64 from, qint64 to)
    {
        sqlite3_reset(m_select);
        sqlite3_bind_int64(m_select, 1, from);
        sqlite3_bind_int64(m_select, 2, to);
        m_model.setRowCount(0);
        int row = 0;
        while (sqlite3_step(m_select) == SQLITE_ROW) {
            QList<QStandardItem *> items;
            items << new QStandardItem(TextAt(m_select, 1))
                  << new QStandardItem(QString::number(sqlite3_column_int(m_select, 2)))
                  << new QStandardItem(DateAt(m_select, 3)) << new QStandardItem(DateAt(m_select, 4))
                  << new QStandardItem(AmountTextAt(m_select, 5))
                  << new QStandardItem(sqlite3_column_int(m_select, 6) ? QStringLiteral("X") : QString())
                  << new QStandardItem(sqlite3_column_int(m_select, 7) ? QStringLiteral("X") : QString());
            m_model.appendRow(items);
            ++row;
        }
        m_rows = row;
        m_view->scrollToTop();
    }
    int rows() const { return m_rows; }

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_select = nullptr;
    std::unique_ptr<QWidget> m_window;
    QTableView *m_view = nullptr;
    QStandardItemModel m_model;
    int m_rows = 0;
};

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
    int rows = 0;
    for (auto _ : state) {
        auto window = std::make_unique<BareWindow>();
        rows = window->rows();
        state.PauseTiming();
        window.reset();
        processEvents();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StartUp_Bare)->Unit(benchmark::kMillisecond);

// Each side's start-up in a process of its own, for its peak memory; and the program's memory
// after a year's booking list was shown and its window closed.
qint64 ChildKb(const QString &what, qint64 *second = nullptr)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure=") + what});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the measuring process failed: %s", child.readAllStandardError().constData());
    const QList<QByteArray> values = child.readAllStandardOutput().trimmed().split(' ');
    if (second)
        *second = values.value(1).toLongLong();
    return values.value(0).toLongLong();
}

void BM_StartUpPeakMemory(benchmark::State &state)
{
    qint64 program = 0, bare = 0, before = 0, after = 0;
    for (auto _ : state) {
        program = ChildKb(QStringLiteral("program"));
        bare = ChildKb(QStringLiteral("bare"));
        before = ChildKb(QStringLiteral("report"), &after);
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
    BareWindow window;
    bool up = true;
    for (auto _ : state) {
        if (up)
            window.query(NextMonthFrom, NextMonthTo);
        else
            window.query(MonthFrom, MonthTo);
        processEvents();
        up = !up;
    }
    state.counters["rows"] = window.rows();
}
BENCHMARK(BM_MonthChange_Bare)->Unit(benchmark::kMillisecond);

// ---- the reports ----------------------------------------------------------------------------

// Runs one menu command through the guard until the preview has painted; fails the benchmark
// when it showed an error or produced no page.
bool runCommand(benchmark::State &state, void (TMainForm::*command)(), PreviewControl *preview)
{
    errorMessages().clear();
    RunGuarded([command] { (MainForm->*command)(); });
    processEvents();
    if (!errorMessages().isEmpty()) {
        state.SkipWithError(qPrintable(errorMessages().join(QLatin1Char('|'))));
        return false;
    }
    if (!preview->store() || preview->store()->pageCount() < 1) {
        state.SkipWithError("the report produced no page");
        return false;
    }
    return true;
}

template<typename Window>
void measureReport(benchmark::State &state, void (TMainForm::*command)(), Window *window, void (*setPeriod)())
{
    startProgram();
    setPeriod();
    int pages = 0;
    for (auto _ : state) {
        if (!runCommand(state, command, window->QRPreview1))
            break;
        pages = window->QRPreview1->store()->pageCount();
        state.PauseTiming();
        window->close();
        processEvents();
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}

QFont Arial(qreal size, bool bold = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// Pages drawn by hand: a QPicture each, lines at a fixed height, the page footer on each.
class BarePages
{
public:
    BarePages(double lineMm, double firstPageMm, double pageMm)
        : m_line(lineMm), m_first(firstPageMm), m_room(pageMm), m_font(Arial(10)), m_small(Arial(8))
    {
        begin();
    }

    struct Cell
    {
        double x, w;
        int align;
    };

    void line(const Cell *cells, const QString *texts, int count)
    {
        if (m_y + m_line > (m_pages.size() == 1 ? m_first : m_room)) {
            end();
            begin();
        }
        m_painter.setFont(m_font);
        for (int i = 0; i < count; ++i)
            m_painter.drawText(QRectF((10 + cells[i].x) * Px, (20 + m_y) * Px, cells[i].w * Px, m_line * Px),
                               cells[i].align | Qt::TextSingleLine, texts[i]);
        m_y += m_line;
    }
    int finish()
    {
        end();
        return int(m_pages.size());
    }

private:
    static constexpr double Px = 96.0 / 25.4;

    void begin()
    {
        m_pages.emplace_back(std::make_unique<QPicture>());
        m_painter.begin(m_pages.back().get());
        m_y = 0;
    }
    void end()
    {
        m_painter.setFont(m_small);
        const double y = 277 * Px;
        m_painter.drawText(QRectF(10 * Px, y, 15.35 * Px, 4.5 * Px), 0, QStringLiteral("gedruckt:"));
        m_painter.drawText(QRectF(31.17 * Px, y, 20.11 * Px, 4.5 * Px), Qt::TextDontClip,
                           DateTimeToStr(QDateTime::currentDateTime()));
        m_painter.drawText(QRectF(69.27 * Px, y, 15.35 * Px, 4.5 * Px), 0, QStringLiteral("Seite:"));
        m_painter.drawText(QRectF(90 * Px, y, 13.76 * Px, 4.5 * Px), 0, QString::number(m_pages.size()));
        m_painter.end();
    }

    double m_line, m_first, m_room;
    double m_y = 0;
    QFont m_font, m_small;
    QPainter m_painter;
    std::vector<std::unique_ptr<QPicture>> m_pages;
};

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

sqlite3 *openReadOnly()
{
    sqlite3 *db = nullptr;
    check(sqlite3_open_v2(store().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), db);
    return db;
}

// The bare side of a report: its pages drawn straight from the store, read-only.
void measureBare(benchmark::State &state, int (*drawPages)(sqlite3 *))
{
    sqlite3 *db = openReadOnly();
    int pages = 0;
    for (auto _ : state)
        pages = drawPages(db);
    state.counters["pages"] = pages;
    sqlite3_close(db);
}

// 1. The booking list of a year, all accounts.
int BareBookingList(sqlite3 *db)
{
    static const BarePages::Cell cells[] = {{0, 80, Qt::AlignLeft}, {81, 30, Qt::AlignLeft},
                                            {113, 20, Qt::AlignRight}, {138, 20, Qt::AlignRight},
                                            {159, 20, Qt::AlignRight}};
    BarePages pages(5.29, 236, 254);
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT r.Fima, a.Art, r.Rechnungsdatum, r.Zahlungseingang, "
                                 "r.\"Rechnungsbetrag Netto\" FROM Rechnungen r LEFT JOIN Art a ON a.ID = r.ArtRechnung "
                                 "WHERE r.Zahlungseingang >= ? AND r.Zahlungseingang <= ? ORDER BY r.ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 1, YearFrom);
    sqlite3_bind_int64(stmt, 2, YearTo);
    qint64 total = 0;
    QString texts[5];
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        texts[0] = TextAt(stmt, 0);
        texts[1] = TextAt(stmt, 1);
        texts[2] = DateAt(stmt, 2);
        texts[3] = DateAt(stmt, 3);
        texts[4] = AmountTextAt(stmt, 4);
        total += sqlite3_column_int64(stmt, 4);
        pages.line(cells, texts, 5);
    }
    sqlite3_finalize(stmt);
    texts[0] = QStringLiteral("Summe: ") + MoneyText(total);
    pages.line(cells + 4, texts, 1);
    return pages.finish();
}

void BM_BookingListYear_Program(benchmark::State &state)
{
    startProgram(); // the windows exist from here on
    measureReport(state, &TMainForm::Rechnugen1Click, PreviewForm1, setYear);
    setMonth();
}
BENCHMARK(BM_BookingListYear_Program)->Unit(benchmark::kMillisecond);

void BM_BookingListYear_Bare(benchmark::State &state)
{
    measureBare(state, BareBookingList);
}
BENCHMARK(BM_BookingListYear_Bare)->Unit(benchmark::kMillisecond);

// 2. The E/A statement of a year: one pass over the year's bookings, one line per account.
int BareStatement(sqlite3 *db)
{
    static const BarePages::Cell cells[] = {{0, 63.5, Qt::AlignLeft}, {66.15, 33.07, Qt::AlignRight},
                                            {105.83, 33.07, Qt::AlignRight}};
    std::unordered_map<qint32, qint64> sums;
    qint64 sumIn = 0, sumOut = 0;
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT ArtRechnung, \"Rechnungsbetrag Netto\" FROM Rechnungen "
                                 "WHERE Zahlungseingang >= ? AND Zahlungseingang <= ? ORDER BY ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 1, YearFrom);
    sqlite3_bind_int64(stmt, 2, YearTo);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const qint64 amount = sqlite3_column_int64(stmt, 1);
        const bool hasAccount = sqlite3_column_type(stmt, 0) != SQLITE_NULL;
        const qint32 account = sqlite3_column_int(stmt, 0);
        (hasAccount && account == 1 ? sumIn : sumOut) += amount;
        if (hasAccount)
            sums[account] += amount;
    }
    sqlite3_finalize(stmt);
    BarePages pages(6.09, 236, 254);
    QString texts[3];
    check(sqlite3_prepare_v2(db, "SELECT ID, Art FROM Art ORDER BY ID", -1, &stmt, nullptr), db);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const qint32 id = sqlite3_column_int(stmt, 0);
        const auto found = sums.find(id);
        const qint64 sum = found != sums.end() ? found->second : 0;
        texts[0] = TextAt(stmt, 1);
        texts[1] = id == 1 ? CurrencyFieldText(sum) : QString();
        texts[2] = id == 1 ? QString() : CurrencyFieldText(sum);
        pages.line(cells, texts, 3);
    }
    sqlite3_finalize(stmt);
    texts[0] = QStringLiteral("Summen Einnahmen/Ausgaben:");
    texts[1] = MoneyText(sumIn);
    texts[2] = MoneyText(sumOut);
    pages.line(cells, texts, 3);
    texts[1] = MoneyText(sumIn - sumOut);
    pages.line(cells, texts, 2);
    return pages.finish();
}

void BM_StatementYear_Program(benchmark::State &state)
{
    startProgram(); // the windows exist from here on
    measureReport(state, &TMainForm::EARechnung1Click, PreviewForm2, setYear);
    setMonth();
}
BENCHMARK(BM_StatementYear_Program)->Unit(benchmark::kMillisecond);

void BM_StatementYear_Bare(benchmark::State &state)
{
    measureBare(state, BareStatement);
}
BENCHMARK(BM_StatementYear_Bare)->Unit(benchmark::kMillisecond);

// 3. The input-tax statement of a year: the totals pass, then each account with its bookings.
int BareInputTax(sqlite3 *db)
{
    static const BarePages::Cell heading[] = {{0, 31.75, Qt::AlignLeft}, {31.75, 105.83, Qt::AlignLeft}};
    static const BarePages::Cell cells[] = {{0, 74.08, Qt::AlignLeft}, {79.38, 21.17, Qt::AlignLeft},
                                            {105.83, 21.17, Qt::AlignLeft}, {132.29, 21.17, Qt::AlignRight}};
    qint64 sumIn = 0, sumOut = 0;
    sqlite3_stmt *stmt = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT ArtRechnung, \"Rechnungsbetrag Netto\" FROM Rechnungen "
                                 "WHERE Zahlungseingang >= ? AND Zahlungseingang <= ? AND netto = 0 ORDER BY ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 1, YearFrom);
    sqlite3_bind_int64(stmt, 2, YearTo);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        (sqlite3_column_type(stmt, 0) != SQLITE_NULL && sqlite3_column_int(stmt, 0) == 1 ? sumIn : sumOut) +=
            sqlite3_column_int64(stmt, 1);
    sqlite3_finalize(stmt);
    BarePages pages(5.03, 250, 254);
    QString texts[4];
    sqlite3_stmt *accounts = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT ID, Art FROM Art ORDER BY ID", -1, &accounts, nullptr), db);
    check(sqlite3_prepare_v2(db, "SELECT Fima, Rechnungsdatum, Zahlungseingang, \"Rechnungsbetrag Netto\" "
                                 "FROM Rechnungen WHERE ArtRechnung = ? AND Zahlungseingang >= ? "
                                 "AND Zahlungseingang <= ? AND netto = 0 ORDER BY ID",
                             -1, &stmt, nullptr), db);
    sqlite3_bind_int64(stmt, 2, YearFrom);
    sqlite3_bind_int64(stmt, 3, YearTo);
    while (sqlite3_step(accounts) == SQLITE_ROW) {
        texts[0] = sqlite3_column_int(accounts, 0) == 1 ? QStringLiteral("Einnahmen:") : QStringLiteral("Ausgaben:");
        texts[1] = TextAt(accounts, 1);
        pages.line(heading, texts, 2);
        sqlite3_bind_int(stmt, 1, sqlite3_column_int(accounts, 0));
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            texts[0] = TextAt(stmt, 0);
            texts[1] = DateAt(stmt, 1);
            texts[2] = DateAt(stmt, 2);
            texts[3] = AmountTextAt(stmt, 3);
            pages.line(cells, texts, 4);
        }
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_finalize(accounts);
    const qint64 tax[] = {sumIn, sumOut, sumIn - sumOut};
    for (qint64 value : tax) {
        texts[3] = MoneyText(value);
        pages.line(cells + 3, texts + 3, 1);
    }
    return pages.finish();
}

void BM_InputTaxYear_Program(benchmark::State &state)
{
    // The year is the one that holds the period's end.
    startProgram(); // the windows exist from here on
    measureReport(state, &TMainForm::Jahr1Click, PreviewForm3, setMonth);
}
BENCHMARK(BM_InputTaxYear_Program)->Unit(benchmark::kMillisecond);

void BM_InputTaxYear_Bare(benchmark::State &state)
{
    measureBare(state, BareInputTax);
}
BENCHMARK(BM_InputTaxYear_Bare)->Unit(benchmark::kMillisecond);

// One measure in a process of its own; prints the figures in kB.
int measure(const QString &what)
{
    ResetPeakMemory();
    if (what == QLatin1String("bare")) {
        BareWindow window;
        std::printf("%lld\n", StatusKb("VmHWM"));
        return 0;
    }
    createProgram();
    if (what == QLatin1String("program")) {
        std::printf("%lld\n", StatusKb("VmHWM"));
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
