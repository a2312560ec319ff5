// Importing a 10,000-row statement (read, find the table, parse, write in one
// transaction) in CSV (CP949), XLSX and XLS, each beside a bare read of the
// same file by its format's library: Qt's CP949 decoder with a split into
// fields, liborcus into a sheet that only counts cells, FreeXL reading every
// cell. The files are made by tests/fixtures/statements/make_statements.py.
#include <benchmark/benchmark.h>
#include <freexl.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include "own_card_store.h"
#include "statement_importer.h"

namespace {

using namespace quendra;
// The number of rows the fixture script is asked for, and the exact count each import must add.
constexpr int kRows = 10000;

// The fixture files are made once per process, on the first call, into a directory that lives
// until exit.
const QTemporaryDir& files() {
    static QTemporaryDir dir;
    // A function-local static initialiser runs exactly once, however many benchmarks call files().
    static const bool made = [] {
        // Any non-zero exit code counts as failure, including QProcess's negative codes when
        // python3 cannot be started or crashes.
        const int rc = QProcess::execute(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(QUENDRA_SOURCE_DIR "/tests/fixtures/statements/make_statements.py"),
             QStringLiteral("--large"), QString::number(kRows), dir.path()});
        return rc == 0;
    }();
    // Only warns, on every call; importEach and BM_BareXlsFreeXL check for the file themselves.
    if (!made) std::fprintf(stderr, "the statements could not be made\n");
    return dir;
}

// For example, "xlsx" gives statement_large.xlsx in the fixture directory.
QString statement(const char* extension) {
    return files().filePath(QStringLiteral("statement_large.") + QLatin1String(extension));
}

// Times reading the file and committing its rows. Each import is undone with timing paused, so
// every pass imports into the same card and the undo is not measured.
void importEach(benchmark::State& state, const char* extension) {
    const QString path = statement(extension);
    if (!QFile::exists(path)) {
        state.SkipWithError("no statement file");
        return;
    }
    // A fresh store in its own temporary directory per benchmark, removed when the function
    // returns.
    QTemporaryDir dir;
    OwnCardStore store(dir.path());
    StatementImporter importer(store);
    const OwnCard card = store.addCard(QStringLiteral("KB_00100_00"), QStringLiteral("카드"));
    for (auto _ : state) {
        // The file is read inside the timed loop, so decoding and finding the table are part of
        // each import's time; {} passes default options.
        const StatementPreview preview = StatementImporter::readFile(path, {});
        const StatementImport done = importer.commit(card.id, preview);
        // Any count other than kRows stops the benchmark with an error rather than a bare time.
        if (done.rowsAdded != kRows) state.SkipWithError("rows went missing");
        state.PauseTiming();
        store.undoImport(done.id);
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void BM_ImportCsvCp949(benchmark::State& state) {
    importEach(state, "csv");
}
void BM_ImportXlsx(benchmark::State& state) {
    importEach(state, "xlsx");
}
void BM_ImportXls(benchmark::State& state) {
    importEach(state, "xls");
}

// Only the store's part: 10,000 parsed rows written in one transaction.
void BM_StoreWrite(benchmark::State& state) {
    // Parsed once, before the loop, so the loop measures only the commit and its paused undo.
    const StatementPreview preview = StatementImporter::readFile(statement("csv"), {});
    QTemporaryDir dir;
    OwnCardStore store(dir.path());
    StatementImporter importer(store);
    const OwnCard card = store.addCard(QStringLiteral("KB_00100_00"), QStringLiteral("카드"));
    for (auto _ : state) {
        const StatementImport done = importer.commit(card.id, preview);
        state.PauseTiming();
        store.undoImport(done.id);
        state.ResumeTiming();
    }
}

// This is the yardstick for the CSV import: it decodes the whole file from CP949 and splits each
// line on commas, with no quoting rules.
void BM_BareCsvCp949(benchmark::State& state) {
    for (auto _ : state) {
        QFile file(statement("csv"));
        file.open(QIODevice::ReadOnly);
        QStringDecoder decoder("CP949");
        const QString text = decoder(file.readAll());
        qsizetype fields = 0;
        // The field total goes to DoNotOptimize so the split cannot be dropped.
        for (const QStringView line : QStringView(text).split(u'\n'))
            fields += line.split(u',').size();
        benchmark::DoNotOptimize(fields);
    }
}

namespace ss = orcus::spreadsheet;

// Keeps no strings. Every call that returns a string index gets the next number, so indices stay
// distinct.
class CountingStrings : public ss::iface::import_shared_strings {
public:
    size_t append(std::string_view) override { return count++; }
    size_t add(std::string_view) override { return count++; }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
    void append_segment(std::string_view) override {}
    size_t commit_segments() override { return count++; }
    size_t count = 0;
};

// Counts every cell value liborcus hands over, whatever its type; formats and fills are ignored.
class CountingSheet : public ss::iface::import_sheet {
public:
    void set_auto(ss::row_t, ss::col_t, std::string_view) override { ++cells; }
    void set_string(ss::row_t, ss::col_t, ss::string_id_t) override { ++cells; }
    void set_value(ss::row_t, ss::col_t, double) override { ++cells; }
    void set_bool(ss::row_t, ss::col_t, bool) override { ++cells; }
    void set_date_time(ss::row_t, ss::col_t, int, int, int, int, int, double) override { ++cells; }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    // Reports the largest sheet an xlsx workbook can hold, 1,048,576 rows by 16,384 columns, so no
    // cell address falls outside it.
    ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }
    size_t cells = 0;
};

// "B12" as liborcus asks for it; the row numbers must be right.
class A1Address : public ss::iface::import_reference_resolver {
public:
    // Letters build a base-26 column where A is 1, digits a decimal row, and both become
    // zero-based. For example, "B12" gives column 2 and row 12, so (1, 11). "AA3" gives column
    // 1×26+1 = 27, so (26, 2). The sheet is always 0.
    ss::src_address_t resolve_address(std::string_view text) override {
        ss::src_address_t at{0, 0, 0};
        size_t i = 0;
        for (; i < text.size() && text[i] >= 'A' && text[i] <= 'Z'; ++i)
            at.column = at.column * 26 + (text[i] - 'A' + 1);
        for (; i < text.size(); ++i) at.row = at.row * 10 + (text[i] - '0');
        at.row -= 1;
        at.column -= 1;
        return at;
    }
    // "A1:C3" resolves each side. Without a colon, substr(0, npos) is the whole text, so both ends
    // are the same cell.
    ss::src_range_t resolve_range(std::string_view text) override {
        const size_t colon = text.find(':');
        return {resolve_address(text.substr(0, colon)),
                resolve_address(colon == text.npos ? text : text.substr(colon + 1))};
    }
};

// Hands liborcus the same resolver, string pool and sheet for every request, so cells of all
// sheets add into one count.
class CountingFactory : public ss::iface::import_factory {
public:
    ss::iface::import_reference_resolver* get_reference_resolver(
        ss::formula_ref_context_t) override {
        return &addresses;
    }
    ss::iface::import_shared_strings* get_shared_strings() override { return &strings; }
    ss::iface::import_sheet* append_sheet(ss::sheet_t, std::string_view) override { return &sheet; }
    ss::iface::import_sheet* get_sheet(std::string_view) override { return &sheet; }
    ss::iface::import_sheet* get_sheet(ss::sheet_t) override { return &sheet; }
    void finalize() override {}
    A1Address addresses;
    CountingStrings strings;
    CountingSheet sheet;
};

void BM_BareXlsxOrcus(benchmark::State& state) {
    // The file is opened once. Each pass reads all bytes and seeks back to the start for the next
    // one, so reading the file is part of the timed work.
    QFile file(statement("xlsx"));
    file.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        const QByteArray bytes = file.readAll();
        file.seek(0);
        // A new factory per pass, so cell counts start at zero.
        CountingFactory factory;
        orcus::orcus_xlsx filter(&factory);
        filter.read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
        benchmark::DoNotOptimize(factory.sheet.cells);
    }
}

void BM_BareXlsFreeXL(benchmark::State& state) {
    // The file name in the local 8-bit encoding that FreeXL takes.
    const QByteArray path = QFile::encodeName(statement("xls"));
    if (!QFile::exists(statement("xls"))) {
        state.SkipWithError("no statement file");
        return;
    }
    for (auto _ : state) {
        const void* handle = nullptr;
        // Opening and parsing the workbook are inside the timed loop.
        freexl_open(path.constData(), &handle);
        freexl_select_active_worksheet(handle, 0);
        unsigned int rows = 0;
        unsigned short columns = 0;
        freexl_worksheet_dimensions(handle, &rows, &columns);
        // Every position within the reported dimensions is visited; only cells read without error
        // and not null are counted.
        size_t cells = 0;
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(handle, r, c, &value) == FREEXL_OK &&
                    value.type != FREEXL_CELL_NULL)
                    ++cells;
            }
        freexl_close(handle);
        benchmark::DoNotOptimize(cells);
    }
}

// Each import is registered just before its bare read, and the store write comes last.
BENCHMARK(BM_ImportCsvCp949)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareCsvCp949)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXlsxOrcus)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportXls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareXlsFreeXL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The application object is created before any benchmark runs and lives until main returns.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
