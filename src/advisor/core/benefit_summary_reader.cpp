/*
 * Turns a benefit summary into a BenefitRule by trying an ordered table of anchored regular
 * expressions on the whitespace-simplified text; the first match wins. Each expression is a label
 * (text with no digits or percent sign) followed by a figure form. The table entry's builder turns
 * the captures into a percent, per-approval, per-litre or per-spend-unit rule. Before building,
 * the label is checked for condition words and for 해외, either of which excludes the summary with a
 * reason. A failed build or no match also excludes it, and the label's "·"-separated parts are
 * copied into the rule.
 */
#include "benefit_summary_reader.h"

#include <QRegularExpression>
#include <functional>
#include <vector>

namespace quendra {
namespace {

using Kind = BenefitRule::Kind;

// "60", "1,000" (groups of three only) and "2.5" (percent, up to two decimals).
const QString kInteger = QStringLiteral(R"((\d{1,3}(?:,\d{3})+|\d+))");
// The label is capture 1, so each builder reads its first figure from capture 2; the
// per-spend-unit form has a second figure in capture 3.
const QString kPercent = QStringLiteral(R"((\d+(?:\.\d{1,2})?))");
// The words before the figure: no digits, parts joined by "·".
const QString kLabel = QStringLiteral(R"(^([^\d%]*?)\s*)");

struct Pattern {
    QRegularExpression expression;
    // Builds the rule from the captures after the label.
    std::function<std::optional<BenefitRule>(const QRegularExpressionMatch&)> build;
};

// Strips the commas and parses the rest. "1,000" gives 1000, while an unparsable text or one
// longer than ten digits, such as "12345678901", gives nullopt.
std::optional<qint64> integerOf(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // Ten digits are far beyond any benefit; the bound keeps products in range.
    if (!ok || digits.size() > 10) return std::nullopt;
    return value;
}

// "0.7" -> 7/1000 of the amount, "10" -> 10/100.
std::optional<BenefitRule> percentRule(const QString& text, RewardUnit unit) {
    // Removes the dot and multiplies the denominator by ten for each decimal: "0.75" becomes
    // 75/10000. A numerator above the denominator is rejected, so "100" gives 100/100 but "100.5"
    // (1005/1000) gives nothing.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    const QString digits = dot < 0 ? text : text.left(dot) + text.mid(dot + 1);
    const qsizetype decimals = dot < 0 ? 0 : text.size() - dot - 1;
    const auto numerator = integerOf(digits);
    if (!numerator) return std::nullopt;
    qint64 denominator = 100;
    for (qsizetype i = 0; i < decimals; ++i) denominator *= 10;
    if (*numerator > denominator) return std::nullopt;  // more than 100 %
    BenefitRule rule;
    rule.kind = Kind::Percent;
    rule.unit = unit;
    rule.rateNumerator = *numerator;
    rule.rateDenominator = denominator;
    return rule;
}

std::optional<BenefitRule> amountRule(Kind kind, RewardUnit unit, const QString& text) {
    const auto amount = integerOf(text);
    if (!amount) return std::nullopt;
    BenefitRule rule;
    rule.kind = kind;
    rule.unit = unit;
    rule.amount = *amount;
    return rule;
}

// Anchors the figure form between the label capture and optional trailing whitespace, so the
// figure must end the summary; any text after it makes the pattern fail.
Pattern pattern(const QString& figure,
                std::function<std::optional<BenefitRule>(const QRegularExpressionMatch&)> build) {
    return {QRegularExpression(kLabel + figure + QStringLiteral(R"(\s*$)")), std::move(build)};
}

// Most specific first: "리터당 60원 할인" also ends like "60원 할인".
const std::vector<Pattern>& patterns() {
    // The table is built once on first use. If the plain won-discount form came before the
    // per-litre one, "주유 리터당 60원 할인" would match it with 리터당 in the label, and the condition-word
    // check would exclude the summary instead of reading it per litre.
    static const std::vector<Pattern> table = {
        pattern(QStringLiteral(R"(리터당\s*)") + kInteger + QStringLiteral(R"(\s*원\s*할인)"),
                [](const QRegularExpressionMatch& m) {
                    return amountRule(Kind::PerLitre, RewardUnit::Won, m.captured(2));
                }),
        pattern(QStringLiteral(R"(리터당\s*)") + kInteger +
                    QStringLiteral(R"(\s*(?:포인트|P)(?:\s*적립)?)"),
                [](const QRegularExpressionMatch& m) {
                    return amountRule(Kind::PerLitre, RewardUnit::Point, m.captured(2));
                }),
        pattern(kInteger + QStringLiteral(R"(\s*원당\s*)") + kInteger +
                    QStringLiteral(R"(\s*마일(?:리지)?\s*적립)"),
                [](const QRegularExpressionMatch& m) -> std::optional<BenefitRule> {
                    // Capture 2 is the spend unit and capture 3 the miles per unit. A spend unit
                    // of 0 is rejected because unitsFor divides the approval amount by it.
                    auto rule = amountRule(Kind::PerSpendUnit, RewardUnit::Mile, m.captured(3));
                    const auto unit = integerOf(m.captured(2));
                    if (!rule || !unit || *unit <= 0) return std::nullopt;
                    rule->spendUnit = *unit;
                    return rule;
                }),
        pattern(
            QStringLiteral(R"(마일리지\s*)") + kInteger + QStringLiteral(R"(\s*배(?:\s*적립)?)"),
            [](const QRegularExpressionMatch& m) -> std::optional<BenefitRule> {
                auto rule = amountRule(Kind::PerSpendUnit, RewardUnit::Mile, m.captured(2));
                if (!rule) return std::nullopt;
                // The usual base rate: one mile per 1,000 won.
                rule->spendUnit = 1000;
                rule->note = QStringLiteral("1,000원당 %1마일로 계산").arg(rule->amount);
                return rule;
            }),
        pattern(QStringLiteral(R"(구간별\s*최대\s*)") + kPercent +
                    QStringLiteral(R"(\s*%\s*(?:포인트\s*)?적립)"),
                [](const QRegularExpressionMatch& m) {
                    auto rule = percentRule(m.captured(2), RewardUnit::Point);
                    if (rule) rule->note = QStringLiteral("구간별 최대 비율로 계산");
                    return rule;
                }),
        pattern(kPercent + QStringLiteral(R"(\s*%\s*(?:청구\s*)?할인)"),
                [](const QRegularExpressionMatch& m) {
                    return percentRule(m.captured(2), RewardUnit::Won);
                }),
        pattern(kPercent + QStringLiteral(R"(\s*%\s*(?:포인트\s*)?적립)"),
                [](const QRegularExpressionMatch& m) {
                    return percentRule(m.captured(2), RewardUnit::Point);
                }),
        pattern(kInteger + QStringLiteral(R"(\s*원\s*할인)"),
                [](const QRegularExpressionMatch& m) {
                    // A per-approval won discount; unitsFor later limits it to the amount actually
                    // paid.
                    return amountRule(Kind::PerApproval, RewardUnit::Won, m.captured(2));
                }),
        pattern(kInteger + QStringLiteral(R"(\s*원\s*(?:포인트\s*)?적립)"),
                [](const QRegularExpressionMatch& m) {
                    auto rule = amountRule(Kind::PerApproval, RewardUnit::Point, m.captured(2));
                    if (rule) rule->note = QStringLiteral("%1포인트로 계산").arg(rule->amount);
                    return rule;
                }),
    };
    return table;
}

// Words that put a condition on the figure which approvals cannot show.
const QStringList& conditionWords() {
    // These words are searched only in the label capture, so the same word inside a pattern's
    // figure part does not count.
    static const QStringList words = {
        QStringLiteral("최대"), QStringLiteral("최소"),   QStringLiteral("이상"),
        QStringLiteral("이하"), QStringLiteral("초과"),   QStringLiteral("미만"),
        QStringLiteral("까지"), QStringLiteral("리터당"), QStringLiteral("원당"),
        QStringLiteral("첫"),   QStringLiteral("최초"),   QStringLiteral("추가"),
    };
    return words;
}

SummaryReading excluded(const QString& reason) {
    return {std::nullopt, reason};
}

}  // namespace

SummaryReading BenefitSummaryReader::read(const QString& summary) {
    // simplified() trims and collapses whitespace, so the anchored patterns see single spaces and
    // an all-space summary counts as empty.
    const QString text = summary.simplified();
    if (text.isEmpty()) return excluded(QStringLiteral("혜택 요약이 없음"));
    for (const Pattern& entry : patterns()) {
        const QRegularExpressionMatch match = entry.expression.match(text);
        if (!match.hasMatch()) continue;
        const QString label = match.captured(1).trimmed();
        // Any condition word anywhere in the label excludes the whole summary, and the reason
        // names the first word found in list order. For example, "월 최대 5,000원 할인" matches the
        // won-discount form with label "월 최대" and is excluded for 최대.
        for (const QString& word : conditionWords()) {
            if (label.contains(word))
                return excluded(
                    QStringLiteral("조건(\"%1\")을 승인 내역으로 확인할 수 없음").arg(word));
        }
        // Approvals do not say where the card was used.
        if (label.contains(QStringLiteral("해외")))
            return excluded(QStringLiteral("해외 이용분 혜택: 승인 내역에 해외 이용 여부가 없음"));
        // The build can still fail after a match, for example when an amount has more than ten
        // digits.
        std::optional<BenefitRule> rule = entry.build(match);
        if (!rule) return excluded(QStringLiteral("금액이나 비율을 읽을 수 없음"));
        // Empty parts are skipped, so "편의점··카페" gives two parts, a label without "·" gives one,
        // and an empty label gives none.
        for (const QString& part : label.split(QChar(u'·'), Qt::SkipEmptyParts)) {
            rule->labelParts << part.trimmed();
        }
        return {rule, QString()};
    }
    return excluded(QStringLiteral("읽을 수 없는 혜택 형식"));
}

}  // namespace quendra
