/*
 * Reads a statement file's bytes into a StatementTable of cell texts and exposes the readers
 * through one exported table of function pointers. read first checks that the file exists, its
 * size and that it reads in full. It then picks a reader from the leading bytes: zip archives go
 * to liborcus as XLSX or ODS, the signature FreeXL handles goes to FreeXL, markup goes to libxml2,
 * and everything else is decoded and parsed as CSV or TSV. The spreadsheet readers collect every
 * sheet and keep one through chooseSheet, which asks StatementLayout for a header. Every refusal
 * goes through fail, which throws StatementReadError with a message for the user.
 */
#include "statement_formats.h"

#include <freexl.h>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <vector>

#include "owncard_log.h"
#include "statement_layout.h"

namespace quendra {
namespace {

// Bytes examined when sniffing, both for markup at the start and for NUL bytes. guessDelimiter
// looks at four times this many characters.
constexpr int kSniffBytes = 4096;
// Control characters beyond this share of a text make it binary junk.
constexpr double kJunkShare = 0.01;

// Every refusal in this file throws through here, carrying the user's message.
[[noreturn]] void fail(const QString& message) {
    throw StatementReadError(message);
}

QString notAStatement(const QString& kind) {
    return QStringLiteral(
               "카드 이용내역 파일이 아닙니다 (%1). 카드사 홈페이지에서 받은 CSV, "
               "XLSX, XLS 파일을 골라 주세요.")
        .arg(kind);
}

// Returns false for a file shorter than the signature, so memcmp never reads past the bytes.
bool startsWith(const QByteArray& bytes, const char* magic, int size) {
    return bytes.size() >= size && std::memcmp(bytes.constData(), magic, size) == 0;
}

// HTML saved as .xls: markup near the start, a table somewhere.
bool looksLikeHtml(const QByteArray& bytes) {
    // Only the first 4096 bytes are trimmed and lowercased, and a UTF-8 byte-order mark is dropped
    // before matching. A file starting with any other tag counts only when "<table" appears
    // somewhere in the whole lowercased file.
    const QByteArray head = bytes.left(kSniffBytes).trimmed().toLower();
    const QByteArray start = head.startsWith("\xef\xbb\xbf") ? head.mid(3).trimmed() : head;
    return start.startsWith("<!doctype html") || start.startsWith("<html") ||
           start.startsWith("<table") || start.startsWith("<meta") ||
           (start.startsWith("<") && bytes.toLower().contains("<table"));
}

// Cell texts keep their words; runs of spaces and line breaks become one space.
QString cellText(QString text) {
    text.replace(QChar(0xa0), QLatin1Char(' '));
    return text.simplified();
}

// Integral values below 1e15 print without a decimal point, so 46266.0 reads as "46266" and fits
// the day-number pattern. Other values get up to 15 significant digits, so 46266.5 prints as
// "46266.5".
QString numberText(double value) {
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

// The text, decoded: byte-order marks first, then strict UTF-8, then the
// Korean code page most issuers still write.
QString decodeText(const QByteArray& bytes) {
    // A byte-order mark settles the encoding and is dropped from the text.
    if (bytes.startsWith("\xef\xbb\xbf")) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        return utf8(bytes.mid(3));
    }
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")) {
        QStringDecoder utf16(bytes.startsWith("\xff\xfe") ? QStringDecoder::Utf16LE
                                                          : QStringDecoder::Utf16BE);
        QString text = utf16(bytes.mid(2));
        if (!utf16.hasError()) return text;
        fail(notAStatement(QStringLiteral("UTF-16 텍스트가 깨져 있습니다")));
    }
    // Without a UTF-16 mark, a NUL in the first 4096 bytes is taken as binary.
    if (bytes.left(kSniffBytes).contains('\0')) fail(notAStatement(QStringLiteral("바이너리")));
    {
        // UTF-8 is accepted only when it decodes without error. Otherwise the Korean code pages
        // are tried in order, and any name this Qt build does not know is skipped.
        QStringDecoder utf8(QStringDecoder::Utf8);
        QString text = utf8(bytes);
        if (!utf8.hasError()) return text;
    }
    // ICU's "windows-949" is the whole Unified Hangul Code; its "CP949" and
    // "EUC-KR" lack the extended syllables (퀜 among them).
    for (const char* name : {"windows-949", "CP949", "EUC-KR"}) {
        QStringDecoder korean(name);
        if (!korean.isValid()) continue;
        QString text = korean(bytes);
        if (!korean.hasError()) return text;
    }
    fail(notAStatement(QStringLiteral("알 수 없는 문자 인코딩")));
}

// Counts C0 controls other than tab, LF and CR, plus U+FFFD replacement characters. An empty text
// is refused, and so is one where more than 1% of characters are of this kind, e.g. 101 in 10,000.
void refuseJunk(const QString& text) {
    qsizetype control = 0;
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c.unicode() == 0xfffd)
            ++control;
    if (text.isEmpty() || double(control) / double(text.size()) > kJunkShare)
        fail(notAStatement(QStringLiteral("바이너리")));
}

// Chooses tab when the first 16384 characters hold at least one tab and no fewer tabs than half
// the commas. So 10 tabs beat 18 commas (half is 9) but lose to 22 (half is 11).
QChar guessDelimiter(const QString& text) {
    qsizetype tabs = 0, commas = 0;
    const QString head = text.left(kSniffBytes * 4);
    for (const QChar c : head) {
        if (c == u'\t') ++tabs;
        if (c == u',') ++commas;
    }
    return tabs > 0 && tabs >= commas / 2 ? QLatin1Char('\t') : QLatin1Char(',');
}

// The cells of an HTML table row, a cell spanning columns followed by empty
// ones so that the columns stay in line.
QStringList htmlRow(xmlNode* tr) {
    QStringList cells;
    // Only direct td and th children are read, in either case. A cell's text is all the text
    // inside it, nested tags and tables included.
    for (xmlNode* td = tr->children; td; td = td->next) {
        if (td->type != XML_ELEMENT_NODE) continue;
        const QByteArray name = QByteArray(reinterpret_cast<const char*>(td->name)).toLower();
        if (name != "td" && name != "th") continue;
        xmlChar* content = xmlNodeGetContent(td);
        cells.append(cellText(QString::fromUtf8(reinterpret_cast<const char*>(content))));
        xmlFree(content);
        xmlChar* span = xmlGetProp(td, reinterpret_cast<const xmlChar*>("colspan"));
        // colspan="3" adds two empty cells after the text. A missing or unparsable span, or one of
        // 1 or less, adds none, and any span above 65 adds 64.
        const int extra = span ? qBound(0, atoi(reinterpret_cast<const char*>(span)) - 1, 64) : 0;
        if (span) xmlFree(span);
        for (int i = 0; i < extra; ++i) cells.append(QString());
    }
    return cells;
}

// Every row of every table, in document order; a table inside a cell is
// read as that cell's text only.
void collectHtmlRows(xmlNode* node, StatementTable& table, bool insideTable) {
    // Walks node and its following siblings. A tr counts only under a table, and its line is its
    // position among the collected rows, counted from 1.
    for (xmlNode* child = node; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const QByteArray name = QByteArray(reinterpret_cast<const char*>(child->name)).toLower();
        if (name == "tr") {
            if (insideTable) table.append(htmlRow(child), int(table.rows.size()) + 1);
            continue;
        }
        // A table met while already inside one is skipped whole, and its rows are left out of the
        // grid.
        if (name == "table" && insideTable) continue;
        collectHtmlRows(child->children, table, insideTable || name == "table");
    }
}

namespace ss = orcus::spreadsheet;

// The texts of a spreadsheet's shared strings, as liborcus hands them over.
class SharedStrings : public ss::iface::import_shared_strings {
public:
    // The index returned is the id liborcus later passes to set_string. append always adds a new
    // entry, while add returns the index of an equal string added earlier.
    size_t append(std::string_view s) override {
        strings_.append(QString::fromUtf8(s.data(), qsizetype(s.size())));
        return size_t(strings_.size() - 1);
    }
    size_t add(std::string_view s) override {
        const QString text = QString::fromUtf8(s.data(), qsizetype(s.size()));
        const auto known = index_.constFind(text);
        if (known != index_.constEnd()) return *known;
        const size_t at = append(s);
        index_.insert(text, at);
        return at;
    }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t,
                                ss::color_elem_t) override {}
    // Rich-text pieces gather here until commit_segments stores them as one string. The formatting
    // calls above are ignored.
    void append_segment(std::string_view s) override {
        segments_ += QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    size_t commit_segments() override {
        strings_.append(segments_);
        segments_.clear();
        return size_t(strings_.size() - 1);
    }
    QString text(size_t index) const {
        // An id out of range reads as an empty cell rather than failing.
        return index < size_t(strings_.size()) ? strings_[qsizetype(index)] : QString();
    }

private:
    QStringList strings_;
    QHash<QString, size_t> index_;
    QString segments_;
};

// One sheet's cells as texts; numbers keep their value (dates are day numbers).
class GridSheet : public ss::iface::import_sheet {
public:
    GridSheet(const SharedStrings& strings, StatementTable& table, bool& tooMany)
        : strings_(strings), table_(table), tooMany_(tooMany) {}

    void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override {
        put(row, col, QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
    void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override {
        put(row, col, strings_.text(index));
    }
    void set_value(ss::row_t row, ss::col_t col, double value) override {
        put(row, col, numberText(value));
    }
    void set_bool(ss::row_t row, ss::col_t col, bool value) override {
        put(row, col, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    }
    // Date cells become ISO text: "2026-09-01", or "2026-09-01 12:34:56" when there is a time.
    // Fractions of a second are dropped.
    void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour,
                       int minute, double second) override {
        const QDateTime moment(QDate(year, month, day), QTime(hour, minute, int(second)));
        put(row, col,
            hour || minute || second ? moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                     : moment.date().toString(Qt::ISODate));
    }
    void set_format(ss::row_t, ss::col_t, size_t) override {}
    void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
    void fill_down_cells(ss::row_t, ss::col_t, ss::row_t) override {}
    // Reports the largest XLSX grid, 1048576 rows by 16384 columns. put applies the real limits.
    ss::range_size_t get_sheet_size() const override { return ss::range_size_t{1048576, 16384}; }

private:
    static constexpr int kMaxColumns = 256;

    void put(ss::row_t row, ss::col_t col, const QString& text) {
        if (row < 0 || col < 0 || col >= kMaxColumns) return;
        if (row >= StatementReader::kMaxRows) {
            tooMany_ = true;
            return;
        }
        while (table_.rows.size() <= row) table_.append({}, int(table_.rows.size()) + 1);
        QStringList& cells = table_.rows[row];
        while (cells.size() <= col) cells.append(QString());
        cells[col] = cellText(text);
    }

    const SharedStrings& strings_;
    StatementTable& table_;
    bool& tooMany_;
};

// Cell addresses as XLSX writes them ("A1", "$B$2", "A1:C3"), on the sheet
// being read.
class A1Resolver : public ss::iface::import_reference_resolver {
public:
    // Letters build a base-26 column and digits build a row, skipping "$". "$B$2" gives column 2
    // and row 2, returned zero-based as (1, 1); "AA10" gives column 1*26+1 = 27. It throws on
    // leftover characters, a zero part, or a cell beyond the XLSX grid. The sheet index stays 0.
    ss::src_address_t resolve_address(std::string_view address) override {
        ss::src_address_t result{0, 0, 0};
        int column = 0;
        int row = 0;
        size_t i = 0;
        for (; i < address.size() && (address[i] == '$' || std::isalpha(uchar(address[i]))); ++i)
            if (address[i] != '$')
                column = column * 26 + (std::toupper(uchar(address[i])) - 'A' + 1);
        for (; i < address.size() && (address[i] == '$' || std::isdigit(uchar(address[i]))); ++i)
            if (address[i] != '$') row = row * 10 + (address[i] - '0');
        if (i != address.size() || column == 0 || row == 0 || column > 16384 || row > 1048576)
            throw std::invalid_argument("not a cell address");
        result.row = row - 1;
        result.column = column - 1;
        return result;
    }
    ss::src_range_t resolve_range(std::string_view range) override {
        // A range without a colon is the one cell at both ends.
        const size_t colon = range.find(':');
        if (colon == std::string_view::npos) {
            const ss::src_address_t at = resolve_address(range);
            return {at, at};
        }
        return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
    }
};

// Collects every sheet liborcus reads into a grid of texts.
class GridFactory : public ss::iface::import_factory {
public:
    explicit GridFactory(QString format) : format_(std::move(format)) {}

    ss::iface::import_shared_strings* get_shared_strings() override { return &strings_; }
    ss::iface::import_reference_resolver* get_reference_resolver(
        ss::formula_ref_context_t) override {
        return &resolver_;
    }
    // Each new sheet gets its own table, marked as holding day numbers, and a GridSheet writing
    // into it. names_ and sheets_ share indexes with tables_ for the two get_sheet lookups.
    ss::iface::import_sheet* append_sheet(ss::sheet_t index, std::string_view name) override {
        StatementTable table;
        table.format = format_;
        table.dayNumbers = true;
        tables_.push_back(std::move(table));
        names_.push_back(std::string(name));
        sheets_.push_back(std::make_unique<GridSheet>(strings_, tables_.back(), tooMany_));
        Q_UNUSED(index);
        return sheets_.back().get();
    }
    ss::iface::import_sheet* get_sheet(std::string_view name) override {
        for (size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name) return sheets_[i].get();
        return nullptr;
    }
    ss::iface::import_sheet* get_sheet(ss::sheet_t index) override {
        // An unknown name or index gives null.
        return index >= 0 && size_t(index) < sheets_.size() ? sheets_[size_t(index)].get()
                                                            : nullptr;
    }
    void finalize() override {}

    bool tooManyRows() const { return tooMany_; }
    // Moves each table out, so call it once, after reading has finished.
    QList<StatementTable> takeSheets() {
        QList<StatementTable> sheets;
        for (StatementTable& table : tables_) sheets.append(std::move(table));
        return sheets;
    }

private:
    QString format_;
    SharedStrings strings_;
    A1Resolver resolver_;
    // A deque keeps each table where its sheet writes while more are added.
    std::deque<StatementTable> tables_;
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<GridSheet>> sheets_;
    bool tooMany_ = false;
};

// The sheet to import: the first with a recognisable header, else the first
// with a table of any kind.
StatementTable chooseSheet(QList<StatementTable> sheets) {
    // The first sheet whose layout is certain wins at once. Otherwise the first sheet with any
    // header row wins. E.g. sheets with no header, an uncertain header and a certain header return
    // the third. With no header anywhere, the file is refused.
    int anyTable = -1;
    for (int i = 0; i < sheets.size(); ++i) {
        const StatementLayout layout = StatementLayout::find(sheets[i]);
        if (layout.headerRow < 0) continue;
        if (layout.certain) return std::move(sheets[i]);
        if (anyTable < 0) anyTable = i;
    }
    if (anyTable >= 0) return std::move(sheets[anyTable]);
    fail(QStringLiteral("파일에서 이용내역 표를 찾을 수 없습니다."));
}

StatementTable readText(const QByteArray& bytes, const StatementReader::Progress& progress);
StatementTable readHtml(const QByteArray& bytes);
StatementTable readSpreadsheet(const QByteArray& bytes, bool ods);
StatementTable readXls(const QString& path);
// Local names for the limits, shared with StatementReader's public ones.
constexpr qint64 kMaxFileBytes = StatementReader::kMaxFileBytes;
constexpr int kMaxRows = StatementReader::kMaxRows;

// Checks run before any byte is read: a missing path, an empty file, then anything over 32 MB,
// where a 40 MB file is refused with both sizes named. A read that stops short is refused as well.
StatementTable read(const QString& path, const StatementReader::Progress& progress) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) fail(QStringLiteral("파일이 없습니다: %1").arg(path));
    if (info.size() == 0) fail(QStringLiteral("빈 파일입니다."));
    if (info.size() > kMaxFileBytes)
        fail(QStringLiteral("파일이 너무 큽니다 (%1MB). 카드 이용내역은 %2MB를 넘지 않습니다.")
                 .arg(info.size() / (1024 * 1024))
                 .arg(kMaxFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("파일을 열 수 없습니다: %1").arg(file.errorString()));
    const QByteArray bytes = file.readAll();
    if (bytes.size() != info.size())
        fail(QStringLiteral("파일을 끝까지 읽을 수 없습니다: %1").arg(file.errorString()));
    // Progress reports 10 after loading, 10 to 50 while the text parser works, and 60 once any
    // reader returns. Only the text reader reports in between.
    if (progress) progress(10);

    StatementTable table;
    // The kind comes from leading signatures, not the file's name. A zip archive must also pass
    // liborcus's XLSX or ODS detection. PDF and images are refused by kind, and text is the
    // fallback when no markup is seen.
    if (startsWith(bytes, "PK\x03\x04", 4)) {
        const auto* blob = reinterpret_cast<const unsigned char*>(bytes.constData());
        if (orcus::orcus_xlsx::detect(blob, size_t(bytes.size())))
            table = readSpreadsheet(bytes, false);
        else if (orcus::orcus_ods::detect(blob, size_t(bytes.size())))
            table = readSpreadsheet(bytes, true);
        else
            fail(notAStatement(QStringLiteral("스프레드시트가 아닌 압축 파일")));
    } else if (startsWith(bytes, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1", 8)) {
        // FreeXL opens the path itself, so the bytes already read are not passed on here.
        table = readXls(path);
    } else if (startsWith(bytes, "%PDF", 4)) {
        fail(notAStatement(QStringLiteral("PDF")));
    } else if (startsWith(bytes, "\x89PNG", 4) || startsWith(bytes, "\xff\xd8\xff", 3) ||
               startsWith(bytes, "GIF8", 4)) {
        fail(notAStatement(QStringLiteral("그림 파일")));
    } else if (looksLikeHtml(bytes)) {
        table = readHtml(bytes);
    } else {
        table = readText(bytes, progress);
    }
    if (progress) progress(60);
    return table;
}

// A quote opens a quoted field only as a field's first character. Inside, a doubled quote is one
// literal quote, and anything else is text, delimiters and line breaks included. After the closing
// quote, characters join the same field, so "1,234"원 (quoted 1,234 followed by 원) gives 1,234원.
StatementTable readText(const QByteArray& bytes, const StatementReader::Progress& progress) {
    const QString text = decodeText(bytes);
    refuseJunk(text);
    const QChar delimiter = guessDelimiter(text);
    StatementTable table;
    table.format = delimiter == u'\t' ? QStringLiteral("TSV") : QStringLiteral("CSV");

    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    int line = 1;
    int rowLine = 1;
    const qsizetype size = text.size();
    const auto endField = [&] {
        row.append(cellText(field));
        field.clear();
        fieldStarted = false;
    };
    const auto endRow = [&] {
        endField();
        table.append(std::move(row), rowLine);
        row = QStringList();
        // Fails as soon as the row count passes 200000, before the rest of the text is parsed.
        if (table.rows.size() > kMaxRows)
            fail(QStringLiteral("행이 너무 많습니다 (%1행 넘음).").arg(kMaxRows));
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < size && text[i + 1] == u'"') {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n') ++line;
                field.append(c);
            }
            continue;
        }
        if (c == u'"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
        } else if (c == delimiter) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as one break, and a lone CR counts as a break of its own.
            if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
            endRow();
            rowLine = ++line;
            // Reported every 2000 lines, scaled into 10 to 50 by the share of characters read.
            if (progress && line % 2000 == 0) progress(10 + int(40 * i / size));
        } else {
            field.append(c);
            fieldStarted = true;
        }
    }
    // A last row without a final line break is kept. A text ending in a break adds no empty row,
    // while a trailing delimiter still yields an empty last cell.
    if (fieldStarted || !row.isEmpty()) endRow();
    return table;
}

StatementTable readHtml(const QByteArray& bytes) {
    // Pages that say euc-kr hold the Unified Hangul Code's extra syllables
    // too, which libxml2's converter refuses: the text is decoded here (UTF-8
    // when it is, else the Korean code page) and handed over as UTF-8.
    QString text = decodeText(bytes);
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*[\"']?[\\w.:-]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Every charset declaration now names UTF-8, matching the bytes handed to libxml2.
    text.replace(charset, QStringLiteral("charset=utf-8"));
    const QByteArray utf8 = text.toUtf8();
    // Recover mode reads broken markup instead of refusing it, with errors and warnings silenced
    // and no network access. The document is freed on every exit, throws included.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                           HTML_PARSE_NONET | HTML_PARSE_COMPACT),
        &xmlFreeDoc);
    if (!doc) fail(notAStatement(QStringLiteral("읽을 수 없는 HTML")));
    StatementTable table;
    table.format = QStringLiteral("HTML");
    collectHtmlRows(xmlDocGetRootElement(doc.get()), table, false);
    if (table.rows.isEmpty()) fail(QStringLiteral("파일에서 이용내역 표를 찾을 수 없습니다."));
    return table;
}

// liborcus reads from memory, and any exception it throws becomes a refusal, with its text logged
// for debugging only. The row cap is checked after the whole file is read, because GridSheet only
// records that it was crossed.
StatementTable readSpreadsheet(const QByteArray& bytes, bool ods) {
    GridFactory factory(ods ? QStringLiteral("ODS") : QStringLiteral("XLSX"));
    try {
        if (ods) {
            orcus::orcus_ods filter(&factory);
            filter.read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
        } else {
            orcus::orcus_xlsx filter(&factory);
            filter.read_stream(std::string_view(bytes.constData(), size_t(bytes.size())));
        }
    } catch (const std::exception& error) {
        qCDebug(lcOwnCard) << "spreadsheet refused:" << error.what();
        fail(notAStatement(QStringLiteral("망가진 스프레드시트")));
    }
    if (factory.tooManyRows())
        fail(QStringLiteral("행이 너무 많습니다 (%1행 넘음).").arg(kMaxRows));
    return chooseSheet(factory.takeSheets());
}

StatementTable readXls(const QString& path) {
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl_open(name.constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        fail(notAStatement(QStringLiteral("엑셀 97-2003 통합 문서가 아닌 OLE 파일")));
    }
    // From here the handle is closed on every exit, including the throws of fail. Before this
    // point, a failed open closes any handle it left behind.
    const std::unique_ptr<const void, int (*)(const void*)> closer(handle, &freexl_close);
    unsigned int sheetCount = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK)
        fail(notAStatement(QStringLiteral("망가진 XLS")));
    QList<StatementTable> sheets;
    for (unsigned int index = 0; index < sheetCount; ++index) {
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_select_active_worksheet(handle, (unsigned short)index) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK)
            fail(notAStatement(QStringLiteral("망가진 XLS")));
        // The cap is checked against the sheet's stated dimensions, before any cell is read.
        if (rows > unsigned(kMaxRows))
            fail(QStringLiteral("행이 너무 많습니다 (%1행 넘음).").arg(kMaxRows));
        StatementTable table;
        // dayNumbers stays false here, unlike in the liborcus tables, because date, time and
        // datetime cells arrive as FreeXL's text.
        table.format = QStringLiteral("XLS");
        for (unsigned int row = 0; row < rows; ++row) {
            QStringList texts;
            for (unsigned short column = 0; column < columns; ++column) {
                FreeXL_CellValue value;
                QString text;
                if (freexl_get_cell_value(handle, row, column, &value) == FREEXL_OK) {
                    // Integers print as they are, and doubles go through numberText. Text, date
                    // and time cells keep the text FreeXL gives, while empty and other cells
                    // become empty texts.
                    switch (value.type) {
                        case FREEXL_CELL_INT:
                            text = QString::number(value.value.int_value);
                            break;
                        case FREEXL_CELL_DOUBLE:
                            text = numberText(value.value.double_value);
                            break;
                        case FREEXL_CELL_TEXT:
                        case FREEXL_CELL_SST_TEXT:
                        case FREEXL_CELL_DATE:
                        case FREEXL_CELL_DATETIME:
                        case FREEXL_CELL_TIME:
                            text = QString::fromUtf8(value.value.text_value);
                            break;
                        default:
                            break;
                    }
                }
                texts.append(cellText(text));
            }
            while (!texts.isEmpty() && texts.last().isEmpty()) texts.removeLast();
            table.append(texts, int(row) + 1);
        }
        sheets.append(std::move(table));
    }
    return chooseSheet(std::move(sheets));
}

}  // namespace
}  // namespace quendra

// The C entry of this module: a static table of the five readers, built on the first call and
// returned each time after. Its fields are filled in declaration order, so they must follow
// StatementFormats' own order.
extern "C" Q_DECL_EXPORT const quendra::StatementFormats* quendra_statement_formats() {
    using namespace quendra;
    static const StatementFormats formats{&read, &readText, &readHtml, &readSpreadsheet, &readXls};
    return &formats;
}
