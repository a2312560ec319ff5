/*
 * Sorts merchants into kinds and spending categories using a tab-separated keyword table compiled
 * in as a resource, which is read and checked once per process on first use. A merchant's kind
 * comes from the longest normalized keyword found in its normalized name, and each instance caches
 * the answer per raw merchant name. The user's choices are a JSON object that is loaded and saved
 * through an OverrideStore and outrank the table in categoryOf and classOf. setCategory checks the
 * input and the caps before changing the in-memory choices, then passes the serialized text to the
 * store.
 */
#include "merchant_category.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_utils.h"
#include "spending_log.h"

// Resources of a static library are registered by hand, outside any namespace.
static void initMerchantCategoryResource() {
    // Reached only from readTable, which the static in table() runs once.
    Q_INIT_RESOURCE(merchant_categories);
}

namespace quendra {
namespace {

// Keyword text is stored normalized so it can be matched against a normalized merchant name.
struct Keyword {
    QString text;  // normalized
    QString kind;
};

struct Table {
    std::vector<Keyword> keywords;
    // Trimmed as written in the file, in first-seen order; kinds likewise follow their first
    // appearance.
    QStringList keywordTexts;  // as the table writes them, each once
    QHash<QString, QString> categoryOfKind;
    QStringList kinds;  // in the table's order
};

// Spaces and letter case do not tell merchants apart ("GS 25", "gs25").
QString normalized(const QString& name) {
    // Only the plain space is removed; tabs and other whitespace stay, so "GS\t25" does not match
    // "gs25".
    QString folded = name.toCaseFolded();
    folded.remove(QLatin1Char(' '));
    return folded;
}

// Any bad line throws, so a partial table is never used. Lines are trimmed first; blank lines and
// lines starting with '#' are skipped.
Table readTable() {
    initMerchantCategoryResource();
    QFile file(QStringLiteral(":/spending/merchant_categories.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        throw std::logic_error("the merchant-category table is not compiled in");
    Table table;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const auto bad = [&line] {
            return std::logic_error("merchant-category table: bad line \"" + line.toStdString() +
                                    "\"");
        };
        // Each line must have exactly three tab-separated fields: keyword, kind and category.
        if (fields.size() != 3) throw bad();
        const QString kind = fields[1].trimmed();
        const QString category = fields[2].trimmed();
        // The category must be known and not kOther, and a keyword that becomes empty after
        // normalizing (e.g. only spaces) is rejected.
        if (kind.isEmpty() || !MerchantCategoryTable::isCategory(category) ||
            category == MerchantCategoryTable::kOther || normalized(fields[0]).isEmpty())
            throw bad();
        // One category per kind, or the expenses tab and the estimate would disagree.
        const auto known = table.categoryOfKind.constFind(kind);
        // A repeated kind with the same category only adds another keyword; with a different
        // category the table is rejected.
        if (known != table.categoryOfKind.constEnd() && *known != category) throw bad();
        if (known == table.categoryOfKind.constEnd()) {
            table.categoryOfKind.insert(kind, category);
            table.kinds << kind;
        }
        table.keywords.push_back({normalized(fields[0]), kind});
        if (!table.keywordTexts.contains(fields[0].trimmed()))
            table.keywordTexts << fields[0].trimmed();
    }
    return table;
}

const Table& table() {
    // If readTable throws, the static stays uninitialized and the next call reads the table again.
    static const Table shipped = readTable();
    return shipped;
}

// The stored choices; anything that is not a {"merchant": "category"} object of
// known categories is left out, and a text that is not JSON at all gives none.
QHash<QString, QString> parseOverrides(const QString& text) {
    QHash<QString, QString> overrides;
    // Blank text means no choices and is not logged as damage.
    if (text.trimmed().isEmpty()) return overrides;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcSpending).noquote()
            << QStringLiteral("stored merchant categories are damaged; ignored");
        return overrides;
    }
    const QJsonObject object = document.object();
    qsizetype ignored = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString merchant = it.key().trimmed();
        // Entries with empty names, non-string values or unknown categories are dropped silently;
        // keys are trimmed before use.
        if (merchant.isEmpty() || !it.value().isString()) continue;
        const QString category = it.value().toString();
        if (!MerchantCategoryTable::isCategory(category)) continue;
        // No shown merchant name is longer, and the table keeps its size.
        if (merchant.size() > MerchantCategoryTable::kMaxMerchantNameLength ||
            overrides.size() >= MerchantCategoryTable::kMaxOverrides) {
            ++ignored;
            continue;
        }
        overrides.insert(merchant, category);
    }
    if (ignored > 0) {
        qCWarning(lcSpending).noquote()
            << QStringLiteral("%1 stored merchant categories beyond %2 shops or too long; ignored")
                   .arg(ignored)
                   .arg(MerchantCategoryTable::kMaxOverrides);
    }
    return overrides;
}

// QJsonObject keeps its keys sorted, so the text does not depend on the hash's iteration order.
QString serialize(const QHash<QString, QString>& overrides) {
    QJsonObject object;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) object.insert(it.key(), *it);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

// Screen order, with kOther last.
const QStringList& MerchantCategoryTable::categories() {
    static const QStringList list = {
        QStringLiteral("교통"), QStringLiteral("쇼핑"),      QStringLiteral("주유"),
        QStringLiteral("외식"), QStringLiteral("커피/간식"), QStringLiteral("마트/편의점"),
        QStringLiteral("통신"), QStringLiteral("영화/문화"), QStringLiteral("여행/항공"),
        QStringLiteral("교육"), QStringLiteral("의료"),      kOther};
    return list;
}

bool MerchantCategoryTable::isCategory(const QString& category) {
    return categories().contains(category);
}

MerchantCategoryTable::OverrideStore MerchantCategoryTable::preferencesStore(
    AppUtils& preferences) {
    // Both lambdas hold a reference to preferences, which must outlive the returned store.
    return OverrideStore{[&preferences] { return preferences.getSpendingCategoryOverrides(); },
                         [&preferences](const QString& text) {
                             return preferences.setSpendingCategoryOverrides(text);
                         }};
}

// No store: load and save are empty, so there are no stored choices and setCategory returns a
// ready future.
MerchantCategoryTable::MerchantCategoryTable() {
    table();  // a broken table fails at once, not on the first lookup
}

// Stored choices are read here, so a store that fails to load fails during construction.
MerchantCategoryTable::MerchantCategoryTable(OverrideStore store) : store_(std::move(store)) {
    table();
    reload();
}

QStringList MerchantCategoryTable::kinds() {
    return table().kinds;
}

QStringList MerchantCategoryTable::keywords() {
    return table().keywordTexts;
}

// An unknown or empty kind gives kOther.
QString MerchantCategoryTable::categoryOfKind(const QString& kind) {
    return table().categoryOfKind.value(kind, kOther);
}

QString MerchantCategoryTable::categoryOf(const QString& merchant) const {
    // A choice wins even when it equals the shipped category.
    if (const auto chosen = overrideOf(merchant)) return *chosen;
    return builtInCategoryOf(merchant);
}

// The kind is cleared only when the choice differs from the kind's category: a choice equal to
// that category keeps the kind, while a different one gives an empty kind and the chosen category.
MerchantClass MerchantCategoryTable::classOf(const QString& merchant) const {
    MerchantClass result{builtInKindOf(merchant), QString()};
    result.category = result.kind.isEmpty() ? kOther : categoryOfKind(result.kind);
    if (const auto chosen = overrideOf(merchant); chosen && *chosen != result.category) {
        result.kind.clear();
        result.category = *chosen;
    }
    return result;
}

QString MerchantCategoryTable::builtInCategoryOf(const QString& merchant) const {
    const QString kind = builtInKindOf(merchant);
    return kind.isEmpty() ? kOther : categoryOfKind(kind);
}

// The cache is keyed by the raw name, so "GS 25" and "gs25" are cached separately but get the same
// answer. Misses are cached as "" too.
QString MerchantCategoryTable::builtInKindOf(const QString& merchant) const {
    const auto known = builtIn_.constFind(merchant);
    if (known != builtIn_.constEnd()) return *known;
    const QString name = normalized(merchant);
    const Keyword* best = nullptr;
    for (const Keyword& keyword : table().keywords) {
        // Strict ">" keeps the earlier table entry on equal lengths; if keywords of 2 and 4
        // letters both occur in the name, the 4-letter one wins.
        if ((!best || keyword.text.size() > best->text.size()) && name.contains(keyword.text))
            best = &keyword;
    }
    return builtIn_.insert(merchant, best ? best->kind : QString()).value();
}

std::optional<QString> MerchantCategoryTable::overrideOf(const QString& merchant) const {
    // Trimmed to match the keys that setCategory and parseOverrides store.
    const auto it = overrides_.constFind(merchant.trimmed());
    if (it == overrides_.constEnd()) return std::nullopt;
    return *it;
}

// All checks and the cap test run on a copy, so a thrown exception leaves the current choices
// unchanged. The memory is updated before the store writes.
QFuture<void> MerchantCategoryTable::setCategory(const QString& merchant, const QString& category) {
    const QString name = merchant.trimmed();
    if (name.isEmpty()) throw std::invalid_argument("a merchant needs a name");
    if (!isCategory(category))
        throw std::invalid_argument("unknown spending category \"" + category.toStdString() + "\"");
    if (name.size() > kMaxMerchantNameLength)
        throw std::invalid_argument("a merchant name that long cannot be kept");
    QHash<QString, QString> chosen = overrides_;
    // Only choices that differ from the shipped table are kept: putting a merchant back into its
    // built-in category deletes its entry.
    if (category == builtInCategoryOf(name)) {
        chosen.remove(name);
    } else {
        chosen.insert(name, category);
    }
    // What is stored must read back whole: a new shop past the caps is refused.
    const QString text = serialize(chosen);
    // The caps refuse only growth; changing or removing an existing choice passes even when the
    // stored text already exceeds the byte limit.
    if (chosen.size() > overrides_.size() &&
        (chosen.size() > kMaxOverrides ||
         text.toUtf8().size() > AppUtils::kMaxSpendingCategoryOverridesBytes)) {
        throw std::invalid_argument("at most " + std::to_string(kMaxOverrides) +
                                    " shops can have a category of their own");
    }
    overrides_ = std::move(chosen);
    if (!store_.save) return QtFuture::makeReadyFuture();
    // The in-memory choice stays even if this future fails.
    return store_.save(text);
}

void MerchantCategoryTable::reload() {
    // Replaces all choices; the built-in cache is kept because the shipped table does not change.
    overrides_ = parseOverrides(overridesText());
}

QString MerchantCategoryTable::overridesText() const {
    return store_.load ? store_.load() : QString();
}

}  // namespace quendra
