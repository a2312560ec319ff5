// The user's own cards, their statement imports and approvals, in one SQLite
// database beside the boxes. Only the last four digits of a card number are
// kept; nothing of it is sent anywhere. Every import is one transaction and
// can be undone as a whole. The store lives on the thread that made it.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

#include "statement_layout.h"
#include "statement_parser.h"

struct sqlite3;

namespace quendra {

class OwnCardStoreError : public std::runtime_error {
public:
    explicit OwnCardStoreError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct OwnCard {
    qint64 id = 0;
    QString catalogCardId;
    QString name;
    QString nickname;  // "" until the user names it
    int position = 0;  // order added
    QString lastFour;  // "" or four digits
};

struct StatementImport {
    qint64 id = 0;
    qint64 cardId = 0;
    QString fileName;
    QDateTime importedAt;
    int rowsAdded = 0;
    int duplicatesSkipped = 0;
    int rowsRefused = 0;
    QDate periodFrom;
    QDate periodTo;
};

struct OwnApproval {
    qint64 id = 0;
    qint64 cardId = 0;
    qint64 importId = 0;
    QDate date;
    QTime time;
    QString shop;
    qint64 amount = 0;  // as approved; negative for a cancellation
    QString approvalNumber;
    int instalmentMonths = 0;
    bool foreign = false;
    bool cancellation = false;
    // What is left once the cancellations that found this approval are
    // netted: 0 when cancelled whole.
    qint64 netAmount = 0;
    bool cancelled() const { return !cancellation && netAmount == 0; }
};

class OwnCardStore {
public:
    static constexpr int kSchemaVersion = 2;
    static QString fileName() { return QStringLiteral("own_cards.sqlite"); }

    // Opens (or creates) the database in the directory. A file that is not a
    // readable database of this store is moved aside, with the time in its
    // name, and a new one made; movedAside() names it. A database written by
    // a newer version is refused (OwnCardStoreError) and left untouched.
    explicit OwnCardStore(const QString& directory);
    ~OwnCardStore();
    OwnCardStore(const OwnCardStore&) = delete;
    OwnCardStore& operator=(const OwnCardStore&) = delete;

    QString path() const { return path_; }
    QString movedAside() const { return movedAside_; }
    int schemaVersion() const;

    OwnCard addCard(const QString& catalogCardId, const QString& name,
                    const QString& lastFour = QString());
    void renameCard(qint64 cardId, const QString& nickname);
    // The card, its imports and its approvals.
    void removeCard(qint64 cardId);
    QList<OwnCard> cards() const;
    std::optional<OwnCard> card(qint64 cardId) const;
    std::optional<OwnCard> cardByCatalogId(const QString& catalogCardId) const;

    struct ImportRequest {
        qint64 cardId = 0;
        QString fileName;
        QList<StatementRow> rows;
        int rowsRefused = 0;
        StatementPeriod period;
        QString lastFour;  // recorded on the card when it has none yet
    };
    // One transaction: the import lands whole (rows already held skipped) or
    // not at all, when it throws OwnCardStoreError.
    StatementImport importStatement(const ImportRequest& request);
    void undoImport(qint64 importId);
    QList<StatementImport> imports(qint64 cardId) const;

    // The approvals of a card between two days (inclusive), by time; a
    // cancellation that netted an approval is not listed itself.
    QList<OwnApproval> approvals(qint64 cardId, const QDate& from, const QDate& to) const;

    // The column roles the user chose for a layout.
    std::optional<ColumnMapping> rememberedMapping(const QString& signature) const;
    void rememberMapping(const QString& signature, const ColumnMapping& mapping);
    QMap<QString, ColumnMapping> rememberedMappings() const;

private:
    void open();
    bool isOurs();
    void migrate();
    void moveAside(const QString& why);
    void closeDatabase();
    // Links unmatched cancellations of the card to the approvals they cancel
    // and brings every net amount up to date.
    void settleCancellations(qint64 cardId);

    QString directory_;
    QString path_;
    QString movedAside_;
    sqlite3* db_ = nullptr;
};

}  // namespace quendra
