// The cards the user picked to compare (at most three), shown in a tray at the
// bottom of the catalogue. Kept in box "app" so the tray survives a restart.
#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace quendra {

class BoxStore;

struct CompareTrayCard {
    QString id;
    QString name;
    bool operator==(const CompareTrayCard&) const = default;
};

class CompareTray : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxCards = 3;
    // Three cards with names cut to shown length fit with room to spare; a
    // larger stored value is ignored unread.
    static constexpr qint64 kMaxStoredBytes = 32 * 1024;
    static constexpr const char* keyForCompareCards = "keyForCompareCards";

    enum class AddResult { Added, AlreadyIn, Full };

    // Reads the stored tray; a damaged value gives an empty tray.
    explicit CompareTray(BoxStore& store, QObject* parent = nullptr);

    const QList<CompareTrayCard>& cards() const { return cards_; }
    QStringList ids() const;
    bool contains(const QString& id) const;
    bool isFull() const { return cards_.size() >= kMaxCards; }

    // Full: nothing changes; the caller asks which card to replace.
    AddResult add(const CompareTrayCard& card);
    // Puts the card in the place of the card at `index`.
    void replace(int index, const CompareTrayCard& card);
    void remove(const QString& id);
    void clear();

    // Reads a stored value: the first kMaxCards cards with their names cut to
    // the shown length, or none when damaged.
    static std::optional<QList<CompareTrayCard>> decode(const QString& text);
    static QString encode(const QList<CompareTrayCard>& cards);

    // The last write; fails when box "app" could not keep the tray.
    QFuture<void> lastWrite() const { return lastWrite_; }

signals:
    void changed();

private:
    void store();

    BoxStore& store_;
    QList<CompareTrayCard> cards_;
    QFuture<void> lastWrite_;
};

}  // namespace quendra
