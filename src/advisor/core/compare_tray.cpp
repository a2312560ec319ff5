/*
 * Holds the compare tray's cards in memory and mirrors them into box "app" under one key, as a
 * compact JSON array of id and name objects. The constructor reads that value once, capped at
 * kMaxStoredBytes, and decode takes it only whole: one bad entry gives no cards at all. Each call
 * that really changes the list goes through store(), which emits changed and keeps the write's
 * future in lastWrite_ for callers to wait on or check.
 */
#include "compare_tray.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSet>

#include "advisor_log.h"
#include "box_store.h"
#include "json.h"

namespace quendra {
namespace {
const QString kAppBox = QStringLiteral("app");
}  // namespace

CompareTray::CompareTray(BoxStore& store, QObject* parent) : QObject(parent), store_(store) {
    const Box* box = store_.box(kAppBox);
    if (!box) return;
    // The read stops at kMaxStoredBytes; tooLarge means the value was never read, so the tray
    // starts empty.
    const Box::BoundedValue value =
        box->getBounded(QString::fromLatin1(keyForCompareCards), kMaxStoredBytes);
    if (value.tooLarge) {
        qCWarning(lcAdvisor).noquote()
            << QStringLiteral("stored compare tray is larger than %1 bytes; ignored")
                   .arg(kMaxStoredBytes);
        return;
    }
    // A missing value, or one that is not a string, leaves the tray empty, just as on a first run.
    if (!value.value || value.value->typeId() != QMetaType::QString) return;
    // A value that decode rejects also gives an empty tray, never part of the stored list.
    cards_ = decode(value.value->toString()).value_or(QList<CompareTrayCard>{});
}

std::optional<QList<CompareTrayCard>> CompareTray::decode(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
    const QJsonArray array = document.array();
    QList<CompareTrayCard> cards;
    QSet<QString> seen;
    for (const QJsonValue& entry : array) {
        // A non-object entry becomes an empty object, so its id and name are not strings and the
        // whole value is rejected.
        const QJsonObject object = entry.toObject();
        const QJsonValue id = object.value(QStringLiteral("id"));
        const QJsonValue name = object.value(QStringLiteral("name"));
        if (!id.isString() || !name.isString()) return std::nullopt;
        const QString trimmed = id.toString().trimmed();
        // Ids must be non-empty after trimming, within the shown length, free of commas and
        // unique; two entries with id "a" reject the whole value rather than dropping the second.
        if (trimmed.isEmpty() || trimmed.size() > kMaxDisplayTextLength ||
            trimmed.contains(QLatin1Char(',')) || seen.contains(trimmed))
            return std::nullopt;
        seen.insert(trimmed);
        // A stored name is cut like any shown text from the back-end.
        cards.append({trimmed, displayText(name.toString().toStdString())});
    }
    // The cut comes after every entry has passed, so a bad fifth entry still rejects everything.
    // With five good entries, the warning reports 5 and 3 and the first three are kept.
    if (cards.size() > kMaxCards) {
        qCWarning(lcAdvisor).noquote()
            << QStringLiteral("stored compare tray holds %1 cards; the first %2 are kept")
                   .arg(cards.size())
                   .arg(kMaxCards);
        cards.resize(kMaxCards);
    }
    return cards;
}

QString CompareTray::encode(const QList<CompareTrayCard>& cards) {
    QJsonArray array;
    for (const CompareTrayCard& card : cards) {
        array.append(
            QJsonObject{{QStringLiteral("id"), card.id}, {QStringLiteral("name"), card.name}});
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QStringList CompareTray::ids() const {
    QStringList ids;
    for (const CompareTrayCard& card : cards_) ids << card.id;
    return ids;
}

bool CompareTray::contains(const QString& id) const {
    return ids().contains(id);
}

CompareTray::AddResult CompareTray::add(const CompareTrayCard& card) {
    // The duplicate check comes first, so adding a card that is already in a full tray reports
    // AlreadyIn, not Full.
    if (contains(card.id)) return AddResult::AlreadyIn;
    if (isFull()) return AddResult::Full;
    cards_.append(card);
    store();
    return AddResult::Added;
}

void CompareTray::replace(int index, const CompareTrayCard& card) {
    // An index out of range, or a card already in the tray (including the card at index itself),
    // is ignored with no signal and no write.
    if (index < 0 || index >= cards_.size() || contains(card.id)) return;
    cards_[index] = card;
    store();
}

void CompareTray::remove(const QString& id) {
    const qsizetype before = cards_.size();
    cards_.removeIf([&](const CompareTrayCard& card) { return card.id == id; });
    // An unknown id removes nothing, so nothing is emitted or written.
    if (cards_.size() != before) store();
}

void CompareTray::clear() {
    if (cards_.isEmpty()) return;
    cards_.clear();
    store();
}

void CompareTray::store() {
    // The signal goes out before the write, so listeners see the new list even when the box is
    // closed.
    emit changed();
    Box* box = store_.box(kAppBox);
    if (!box) {
        // With the box closed, lastWrite_ becomes a failed future rather than keeping the previous
        // write's result.
        lastWrite_ = QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(StoreError("compare tray not written: box app is closed")));
        return;
    }
    lastWrite_ = box->put(QString::fromLatin1(keyForCompareCards), encode(cards_));
}

}  // namespace quendra
