// Which kind of shop a merchant is (편의점, 대형마트, 철도, ...) and which
// spending category it belongs to: a table of merchant-name keywords that ships
// with the app, and the user's own category choices, which win.
#pragma once

#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "json.h"

namespace quendra {

class AppUtils;

// A merchant as the table sorts it. The kind is empty when the table does not
// know the merchant, or when the user put it in another category than its
// kind's: a choice of category outranks the kind.
struct MerchantClass {
    QString kind;
    QString category;

    bool operator==(const MerchantClass&) const = default;
};

class MerchantCategoryTable {
public:
    // The category of a merchant that no keyword and no choice names.
    static inline const QString kOther = QStringLiteral("기타");

    // The user's choices kept at most; stored ones beyond are ignored (with a
    // warning) and a new shop beyond is refused.
    static constexpr qsizetype kMaxOverrides = 5000;
    // A merchant name longer than any shown one (cut, with "…") is no real shop's.
    static constexpr qsizetype kMaxMerchantNameLength = kMaxDisplayTextLength + 1;

    // Every category in the order the screens list them, "기타" last.
    static const QStringList& categories();
    static bool isCategory(const QString& category);

    // Where the user's choices are kept, as one JSON object text
    // {"merchant": "category", ...}.
    struct OverrideStore {
        std::function<QString()> load;
        std::function<QFuture<void>(const QString&)> save;
    };
    // The preference in box "app", kept by preferences (which must outlive the store).
    static OverrideStore preferencesStore(AppUtils& preferences);

    // The shipped table alone; choices are kept in memory only.
    MerchantCategoryTable();
    // Reads the stored choices now; a damaged stored text gives none.
    explicit MerchantCategoryTable(OverrideStore store);

    // Every kind of shop the shipped table names.
    static QStringList kinds();
    // The shipped table's keywords (brands and words for kinds), in its order.
    static QStringList keywords();
    // The category a kind belongs to; "기타" for an unknown kind.
    static QString categoryOfKind(const QString& kind);

    // The user's choice, else the shipped table's, else "기타".
    QString categoryOf(const QString& merchant) const;
    // The kind and category, the user's choice of category applied.
    MerchantClass classOf(const QString& merchant) const;
    // The shipped table's kind (longest keyword found in the name), else "".
    QString builtInKindOf(const QString& merchant) const;
    // The shipped table's category (longest keyword found in the name), else "기타".
    QString builtInCategoryOf(const QString& merchant) const;
    std::optional<QString> overrideOf(const QString& merchant) const;
    const QHash<QString, QString>& overrides() const { return overrides_; }

    // Puts the merchant in the category from now on and stores the choice; a
    // choice equal to the shipped table's removes the stored one. Throws
    // std::invalid_argument for an unknown category, an empty or overlong
    // merchant name, or a new shop beyond kMaxOverrides (or the stored size cap).
    // The future fails when the store could not write (the choice then stays
    // for this run only).
    QFuture<void> setCategory(const QString& merchant, const QString& category);

    // Reads the stored choices again.
    void reload();

private:
    QString overridesText() const;

    OverrideStore store_;
    QHash<QString, QString> overrides_;  // merchant name (trimmed) -> category
    // The shipped table's answers so far: the same merchants come back every month.
    mutable QHash<QString, QString> builtIn_;  // merchant -> kind
};

}  // namespace quendra
