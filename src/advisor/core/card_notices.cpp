/*
 * Keeps the notice settings and the keys of events already told in box "app", finds the events
 * among the user's cards for the month containing today, and runs a timer-driven watcher that
 * tells only the new ones. CardNoticeStore::read falls back to the CardNoticeSettings default for
 * each value that is absent, of another type or out of range. shown and markShown keep a JSON
 * array of event keys, trimmed to the newest kMaxShown. CardNoticeWatcher::check reads the
 * settings, loads the cards through its hooks and drops any event from CardNotices::find whose key
 * is already stored. It hands the rest to show together, then remembers each one; checking_ keeps
 * two loads from overlapping.
 */
#include "card_notices.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <stdexcept>

#include "box_store.h"
#include "card_status_line.h"
#include "common_utils.h"
#include "which_card.h"
#include "year_month.h"

namespace quendra {
namespace {

const QString kAppBox = QStringLiteral("app");

// A closed box reads as nothing stored; otherwise the value getBounded returns for the key with
// maxBytes as its bound, which callers still check for type.
std::optional<QVariant> stored(const Box* box, const char* key, qint64 maxBytes) {
    if (!box) return std::nullopt;
    return box->getBounded(QString::fromLatin1(key), maxBytes).value;
}

}  // namespace

CardNoticeSettings CardNoticeStore::read() const {
    const Box* box = store_.box(kAppBox);
    CardNoticeSettings settings;
    // A setting is taken only when it is stored with exactly this type and lies in range. For
    // example, a stored amount of 0, or a days value stored as a string, leaves the default of
    // 50,000 won or 5 days.
    if (const auto enabled = stored(box, keyForEnabled, 64);
        enabled && enabled->typeId() == QMetaType::Bool)
        settings.enabled = enabled->toBool();
    if (const auto amount = stored(box, keyForAmount, 64);
        amount && amount->typeId() == QMetaType::LongLong && amount->toLongLong() >= 1 &&
        amount->toLongLong() <= CardNoticeSettings::kMaxAmount)
        settings.amount = amount->toLongLong();
    // The range check comes before the cast, so days never exceeds kMaxDays (31) and fits in an
    // int.
    if (const auto days = stored(box, keyForDays, 64);
        days && days->typeId() == QMetaType::LongLong && days->toLongLong() >= 1 &&
        days->toLongLong() <= CardNoticeSettings::kMaxDays)
        settings.days = int(days->toLongLong());
    return settings;
}

QFuture<void> CardNoticeStore::write(const CardNoticeSettings& settings) {
    // Out-of-range settings are refused before any put, so a failed write leaves every stored
    // value as it was.
    if (!settings.isValid()) {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(std::invalid_argument("notice setting out of range")));
    }
    Box* box = store_.box(kAppBox);
    if (!box) {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(StoreError("notice settings not written: box app is closed")));
    }
    box->put(QString::fromLatin1(keyForEnabled), settings.enabled);
    box->put(QString::fromLatin1(keyForAmount), QVariant::fromValue<qint64>(settings.amount));
    return box->put(QString::fromLatin1(keyForDays), QVariant::fromValue<qint64>(settings.days));
}

QStringList CardNoticeStore::shown() const {
    // The bound allows about 256 bytes for each remembered key. A value that is not a string, or
    // text that is not a JSON array, gives an empty list, and non-string elements are skipped.
    const auto text = stored(store_.box(kAppBox), keyForShown, 256 * kMaxShown);
    if (!text || text->typeId() != QMetaType::QString) return {};
    QStringList keys;
    for (const QJsonValue& value : QJsonDocument::fromJson(text->toString().toUtf8()).array()) {
        if (value.isString()) keys << value.toString();
    }
    return keys;
}

QFuture<void> CardNoticeStore::markShown(const QString& key) {
    Box* box = store_.box(kAppBox);
    if (!box) {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(StoreError("notice not remembered: box app is closed")));
    }
    // The key is added once, and the oldest keys are dropped from the front down to kMaxShown.
    // With 200 stored and a new key, the first stored key goes.
    QStringList keys = shown();
    if (!keys.contains(key)) keys << key;
    while (keys.size() > kMaxShown) keys.removeFirst();
    const QString text = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact));
    return box->put(QString::fromLatin1(keyForShown), text);
}

std::vector<CardNotice> CardNotices::find(const std::vector<MyCardPtr>& cards, QDate today,
                                          const CardNoticeSettings& settings) {
    std::vector<CardNotice> notices;
    const QString thisMonth = YearMonth::of(today).key();
    // Only cards whose first month key is this month's are looked at; a null card or one without
    // months is skipped.
    for (const MyCardPtr& card : cards) {
        if (!card || card->yearMonthKeys.isEmpty() || card->yearMonthKeys.front() != thisMonth)
            continue;
        const HeldCardMonth month = HeldCardMonth::fromDocument(*card, std::nullopt);
        const QString& id = card->cardId;
        // A stage notice needs a positive shortfall no larger than settings.amount, and a valid
        // period end not before today. days counts today itself: on the 27th with the period
        // ending on the 31st, days is 5, which passes the default of 5.
        if (const auto missing = month.missingToNextStage();
            missing && *missing > 0 && *missing <= settings.amount && month.periodEnd.isValid() &&
            today <= month.periodEnd) {
            const qint64 days = today.daysTo(month.periodEnd) + 1;
            if (days <= settings.days) {
                // The key carries the next stage's number, so each stage approached within a month
                // is told once.
                const int next = month.stage() + 1;
                notices.push_back({QStringLiteral("stage/%1/%2/%3")
                                       .arg(id, thisMonth)
                                       .arg(month.stageNumber(next)),
                                   card->cardName,
                                   QStringLiteral("다음 구간까지 %1 · %2일 남음")
                                       .arg(wonText(*missing))
                                       .arg(days)});
            }
        }
        const auto benefits = card->monthlyBenefits.find(thisMonth);
        // A missing or null benefit entry for this month ends this card's checks; its stage
        // notice, if any, is already added.
        if (benefits == card->monthlyBenefits.end() || !benefits->second) continue;
        for (const MyCardBenefitPtr& group : benefits->second->benefits) {
            // A group counts as used up only when it states a limit, the limit is positive and the
            // used amount has reached it.
            if (!group->hasLimit || group->benfLmtAmtInt <= 0 ||
                group->usedBenfLmtAmtInt < group->benfLmtAmtInt)
                continue;
            const QString name = CardStatusLine::capName(group->benfLmtDescSimple);
            // The cap name is part of the key, so each named cap of a card and month is told once;
            // an empty name gets the general text.
            notices.push_back(
                {QStringLiteral("cap/%1/%2/%3").arg(id, thisMonth, name), card->cardName,
                 name.isEmpty() ? QStringLiteral("이번 달 한도를 다 썼어요")
                                : QStringLiteral("이번 달 %1 한도를 다 썼어요").arg(name)});
        }
    }
    return notices;
}

CardNotice CardNotices::message(const std::vector<CardNotice>& notices) {
    // A lone notice keeps its own key; several become one message with an empty key and a "title:
    // text" line for each.
    if (notices.size() == 1) return notices.front();
    QStringList lines;
    for (const CardNotice& notice : notices)
        lines << QStringLiteral("%1: %2").arg(notice.title, notice.text);
    return {QString(), QStringLiteral("카드 알림 %1건").arg(notices.size()),
            lines.join(QLatin1Char('\n'))};
}

CardNoticeWatcher::CardNoticeWatcher(CardNoticeStore store, Hooks hooks, QObject* parent)
    : QObject(parent), store_(store), hooks_(std::move(hooks)) {
    connect(&timer_, &QTimer::timeout, this, [this] { check(); });
}

void CardNoticeWatcher::start(int intervalMs) {
    timer_.start(intervalMs);
    // The first check runs at once rather than after the first interval.
    check();
}

QFuture<void> CardNoticeWatcher::check() {
    const CardNoticeSettings settings = store_.read();
    // The window in front shows the line under each card: nothing to tell.
    if (checking_ || !settings.enabled || hooks_.windowInFront()) {
        emit checked(0);
        return QtFuture::makeReadyFuture();
    }
    checking_ = true;
    // The QPointer lets the continuations return quietly if the watcher is destroyed while the
    // cards load.
    QPointer<CardNoticeWatcher> self(this);
    return hooks_.load()
        .then(this,
              [self, settings](const std::vector<MyCardPtr>& cards) {
                  if (!self) return;
                  self->checking_ = false;
                  // The window may have come to the front while the cards loaded.
                  if (self->hooks_.windowInFront()) {
                      emit self->checked(0);
                      return;
                  }
                  // Shown keys are read after the load, so keys stored by an earlier check still
                  // filter this one.
                  const QStringList shown = self->store_.shown();
                  std::vector<CardNotice> fresh;
                  for (CardNotice& notice :
                       CardNotices::find(cards, self->hooks_.today(), settings)) {
                      if (!shown.contains(notice.key)) fresh.push_back(std::move(notice));
                  }
                  if (!fresh.empty()) self->hooks_.show(fresh);
                  // Each key is stored only after show, so the next check leaves these events out.
                  for (const CardNotice& notice : fresh) self->store_.markShown(notice.key);
                  emit self->checked(int(fresh.size()));
              })
        .onFailed(this, [self](const std::exception&) {
            if (!self) return;
            // Tried again at the next check; nothing is told from half the cards.
            self->checking_ = false;
            emit self->checked(0);
        });
}

}  // namespace quendra
