// A statement as a grid of cell texts, as read from a file of any format,
// before its header and columns are known.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <string>

namespace quendra {

struct StatementTable {
    // The format the grid came from: "CSV", "TSV", "XLSX", "ODS", "XLS", "HTML".
    QString format;
    QList<QStringList> rows;
    // The line (text formats) or row number (spreadsheets) each row starts on,
    // as the user would find it in the file.
    QList<int> lines;
    // Spreadsheets write dates as day numbers; text formats never do.
    bool dayNumbers = false;

    void append(QStringList cells, int line) {
        rows.append(std::move(cells));
        lines.append(line);
    }
};

// A file that cannot be read as a statement; the message says why, in one
// line the user can act on.
class StatementReadError : public std::runtime_error {
public:
    explicit StatementReadError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

}  // namespace quendra
