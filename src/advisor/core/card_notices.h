// Notices outside the window about the user's cards: a card close to its next
// stage in the last days of its month, or a benefit cap used up. Each event is
// told once (remembered in box "app"), and never while the window is in
// front, where the line under the card already says it.
#pragma once

#include <QDate>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <vector>

#include "my_card_model.h"

namespace quendra {

class BoxStore;

struct CardNoticeSettings {
    static constexpr qint64 kDefaultAmount = 50'000;
    static constexpr int kDefaultDays = 5;
    static constexpr qint64 kMaxAmount = 10'000'000;
    static constexpr int kMaxDays = 31;

    bool enabled = true;
    qint64 amount = kDefaultAmount;  // within this much of the next stage
    int days = kDefaultDays;         // in the month's last days

    bool isValid() const {
        return amount >= 1 && amount <= kMaxAmount && days >= 1 && days <= kMaxDays;
    }
    bool operator==(const CardNoticeSettings&) const = default;
};

// The settings and the events already told, in box "app". A stored value of
// another type or out of range reads as its default.
class CardNoticeStore {
public:
    static constexpr const char* keyForEnabled = "keyForCardNoticesEnabled";
    static constexpr const char* keyForAmount = "keyForCardNoticeAmount";
    static constexpr const char* keyForDays = "keyForCardNoticeDays";
    static constexpr const char* keyForShown = "keyForCardNoticesShown";
    // The newest events kept; older ones belong to months long over.
    static constexpr int kMaxShown = 200;

    explicit CardNoticeStore(BoxStore& store) : store_(store) {}

    CardNoticeSettings read() const;
    // Fails (std::invalid_argument) without writing out-of-range values.
    QFuture<void> write(const CardNoticeSettings& settings);
    QStringList shown() const;
    QFuture<void> markShown(const QString& key);

private:
    BoxStore& store_;
};

struct CardNotice {
    QString key;  // one per event: card, month, stage or cap
    QString title;
    QString text;
    bool operator==(const CardNotice&) const = default;
};

class CardNotices {
public:
    // The events of the cards' months that contain today.
    static std::vector<CardNotice> find(const std::vector<MyCardPtr>& cards, QDate today,
                                        const CardNoticeSettings& settings);
    // One message for events told together: the event itself when alone,
    // else "카드 알림 N건" with a line per event.
    static CardNotice message(const std::vector<CardNotice>& notices);
};

// Looks at the cards now and then and tells what is new.
class CardNoticeWatcher : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QFuture<std::vector<MyCardPtr>>()> load;
        std::function<QDate()> today;
        std::function<bool()> windowInFront;
        // The events new at one check, told together: a desktop shows one
        // message at a time, and one told after another would hide it.
        std::function<void(const std::vector<CardNotice>&)> show;
    };
    static constexpr int kDefaultIntervalMs = 60 * 60 * 1000;

    CardNoticeWatcher(CardNoticeStore store, Hooks hooks, QObject* parent = nullptr);

    // Checks now, then every intervalMs.
    void start(int intervalMs = kDefaultIntervalMs);
    // Loads the cards and tells each new event once; nothing while switched
    // off or while the window is in front. Completes when done.
    QFuture<void> check();

signals:
    void checked(int shown);

private:
    CardNoticeStore store_;
    Hooks hooks_;
    QTimer timer_;
    bool checking_ = false;
};

}  // namespace quendra
