// The month's approvals written to a CSV file without a window
// (`Quendra --export-spending YYYY-MM FILE`): the cards and documents come
// through the my-card repository and its cache, as on the expenses tab.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quendra {

class MerchantCategoryTable;
class MyCardRepository;

class SpendingExport {
public:
    // Exit statuses of the command (3 is the app's "store cannot be opened").
    enum Status {
        kOk = 0,
        kBadArgument = 2,
        kDocumentsUnreadable = 4,
        kNoData = 5,
        kWriteFailed = 6,
    };
    struct Result {
        int status = kOk;
        QString message;  // one line; "" when the file was written
    };
    struct Request {
        QString month;  // "yyyyMM"
        QString path;
    };

    static constexpr const char* kOption = "--export-spending";

    // Whether the arguments ask for an export at all.
    static bool isRequested(const QStringList& arguments);
    // The month and file after the option; a one-line reason when they are
    // missing or the month is not YYYY-MM with a month from 01 to 12.
    static std::optional<Request> parseArguments(const QStringList& arguments, QString* reason);
    // "2026-09" -> "202609"; none for anything else.
    static std::optional<QString> parseMonth(const QString& text);

    SpendingExport(std::shared_ptr<MyCardRepository> repository,
                   std::shared_ptr<const MerchantCategoryTable> categories);

    // Loads every card and document, analyses the month and writes the file.
    // A card whose document cannot be read fails the export: a file that
    // silently left a card out would look complete.
    QFuture<Result> run(const Request& request);

private:
    std::shared_ptr<MyCardRepository> repository_;
    std::shared_ptr<const MerchantCategoryTable> categories_;
};

}  // namespace quendra
