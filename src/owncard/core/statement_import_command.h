// `Quendra --import-statement FILE --card CARD_ID [--skip-unreadable]`: a
// statement imported into one of the user's cards without a window. CARD_ID
// is the card's catalogue id; a card the user does not hold yet is looked up
// in the catalogue (the ordinary signed request) and added first.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace quendra {

class CardRepository;

class StatementImportCommand {
public:
    // 3 is the app's "a store cannot be opened".
    enum Status {
        kOk = 0,
        kBadArgument = 2,
        kStoreUnreadable = 3,
        kCardUnknown = 4,
        kFileUnreadable = 5,
        kColumnsUncertain = 6,
        kRowsRefused = 7,
        kWriteFailed = 8,
    };
    struct Request {
        QString path;
        QString cardId;
        bool skipUnreadable = false;
    };
    struct Result {
        int status = kOk;
        QString message;  // one line: the summary, or why nothing was imported
    };

    static constexpr const char* kOption = "--import-statement";
    static constexpr const char* kCardOption = "--card";
    static constexpr const char* kSkipOption = "--skip-unreadable";

    static bool isRequested(const QStringList& arguments);
    static std::optional<Request> parseArguments(const QStringList& arguments, QString* reason);

    StatementImportCommand(std::shared_ptr<CardRepository> catalogue, QString documentsDirectory);

    QFuture<Result> run(const Request& request);

private:
    std::shared_ptr<CardRepository> catalogue_;
    QString directory_;
};

}  // namespace quendra
