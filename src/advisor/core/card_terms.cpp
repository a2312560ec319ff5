/*
 * Reads a catalogue card's benefit texts into terms the estimate can price. readBenefit takes a
 * benefit's rule from its summary and its place from the place names, then readConditions strips
 * the detail text one pattern at a time, recording each match into the BenefitTerms and replacing
 * it with a space. Whatever is left is searched for condition words nobody read, and a refused
 * match or such a leftover drops the rule with a reason instead of guessing. add then files the
 * reading into the card, linking benefits that name the same shared ceiling text.
 */
#include "card_terms.h"

#include <QRegularExpression>
#include <algorithm>
#include <initializer_list>

#include "common_utils.h"
#include "json.h"

namespace quendra {
namespace {

// An amount of won as issuers write it: "5천원", "1만 5천원", "1.5만원", "5,000원".
const QString kAmount = QStringLiteral(
    R"((?<![\d,.])(?:\d[\d,]*(?:\.\d+)?\s*만\s*(?:\d+\s*천\s*)?원|\d+\s*천\s*원|\d[\d,]*\s*원))");
// A percentage as written before "%": an integer or a number with one or two decimals, such as
// "1.5"; rateNumerator scales it onto the rule's denominator.
const QString kRate = QStringLiteral(R"(\d+(?:\.\d{1,2})?)");

// Only wraps the constructor; every caller keeps the result in a function-local static, so each
// pattern is built once.
QRegularExpression expression(const QString& pattern) {
    return QRegularExpression(pattern);
}

// Removes every match from the text (so that what is left can be checked for
// conditions nobody read) and hands each match to `read`; false when `read`
// refused one.
// Texts that have none of the pattern's words are not searched: most
// benefits state two or three conditions of the dozen the reader knows.
template <typename Read>
bool consume(QString& text, const QRegularExpression& pattern,
             std::initializer_list<QStringView> words, Read&& read) {
    bool ok = true;
    // When none of the words occur, the regex is never run and the result is true.
    if (std::none_of(words.begin(), words.end(),
                     [&text](QStringView word) { return text.contains(word); }))
        return ok;
    // Each pass searches from the start again: the previous match was replaced by one space, so
    // the text loses that match and the loop ends, and the space keeps the words on either side
    // from joining into a new match.
    for (QRegularExpressionMatch match = pattern.match(text); match.hasMatch();
         match = pattern.match(text)) {
        // A refused match is still removed, so later patterns and the leftover check do not see
        // it; only the returned flag reports the refusal.
        if (!read(match)) ok = false;
        text.replace(match.capturedStart(), match.capturedLength(), QStringLiteral(" "));
    }
    return ok;
}

// Drops the decimal point and takes one factor of ten out of denominator/100 per decimal place.
// Example: "1.5" over 10000 gives digits "15", scale 100 becomes 10, so 150 (150/10000 is 1.5%);
// over 100 the scale is 1, which has no ten to give, so none.
std::optional<qint64> rateNumerator(const QString& text, qint64 denominator) {
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    QString digits = dot < 0 ? text : text.left(dot) + text.mid(dot + 1);
    qint64 scale = denominator / 100;
    for (qsizetype i = dot < 0 ? 0 : text.size() - dot - 1; i > 0; --i) {
        if (scale % 10 != 0) return std::nullopt;  // more decimals than the summary's rate
        scale /= 10;
    }
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // More than six digits is refused before the multiplication.
    if (!ok || digits.size() > 6) return std::nullopt;
    return value * scale;
}

// Empty when the card's JSON has no fee summary object, which readWonOrNone turns into none.
QString domesticFeeText(const CardModel& card) {
    const auto fees = jsonread::member(card.json(), "annual_fee_summary_info");
    return fees ? jsonread::text(*fees, "domestic_annual_fee") : QString();
}

// "없음" reads as 0 and an empty text as unreadable; the shared currency parser is tried first, and
// when it throws FormatError the issuer spellings of readWon are tried instead; a negative amount
// counts as unreadable.
std::optional<qint64> readWonOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == QStringLiteral("없음")) return 0;
    if (trimmed.isEmpty()) return std::nullopt;
    try {
        const qint64 amount = CommonUtils::convertFormattedKRWToInt(trimmed);
        if (amount < 0) return std::nullopt;
        return amount;
    } catch (const FormatError&) {
        return CardTermsReader::readWon(trimmed);
    }
}

// The amount with digit grouping and the won sign, as the breakdown's conditions show it.
QString wonLabel(qint64 amount) {
    return CommonUtils::getFormattedCurrency(amount) + QStringLiteral("원");
}

// Clearing the rule is what makes isReadable false, so the benefit is skipped by statesCaps and by
// anything pricing readable benefits.
void leaveOut(BenefitTerms& terms, const QString& reason) {
    terms.rule.reset();
    terms.exclusionReason = reason;
}

}  // namespace

// A benefit left out does not count, even when its text stated a cap.
bool CardTerms::statesCaps() const {
    for (const BenefitTerms& benefit : benefits) {
        if (benefit.isReadable() && benefit.hasCap()) return true;
    }
    return false;
}

// Spaces and commas are removed first, so "1만 5천원" becomes "1만5천원" and "5,000원" becomes "5000원";
// the whole compact text must then match one of three anchored forms.
std::optional<qint64> CardTermsReader::readWon(const QString& text) {
    QString compact = text;
    compact.remove(QRegularExpression(QStringLiteral(R"([\s,])")));
    static const QRegularExpression tenThousands(
        QStringLiteral(R"(^(\d+)(?:\.(\d))?만(?:(\d)천)?원$)"));
    static const QRegularExpression thousands(QStringLiteral(R"(^(\d+)천원$)"));
    static const QRegularExpression plain(QStringLiteral(R"(^(\d{1,12})원$)"));
    if (const auto m = tenThousands.match(compact); m.hasMatch()) {
        // More than six leading digits is refused; a plain amount is held to twelve digits by its
        // own pattern instead.
        if (m.captured(1).size() > 6) return std::nullopt;
        // A decimal of ten-thousands together with extra thousands is refused.
        if (m.hasCaptured(2) && m.hasCaptured(3)) return std::nullopt;  // "1.5만 5천원"
        // Absent groups read as 0. Example: "1.5만원" is 1·10000 + 5·1000 = 15000, and "1만5천원" is
        // 10000 + 0 + 5000 = 15000.
        return m.captured(1).toLongLong() * 10'000 + m.captured(2).toLongLong() * 1'000 +
               m.captured(3).toLongLong() * 1'000;
    }
    if (const auto m = thousands.match(compact); m.hasMatch()) {
        if (m.captured(1).size() > 6) return std::nullopt;
        return m.captured(1).toLongLong() * 1'000;
    }
    if (const auto m = plain.match(compact); m.hasMatch()) return m.captured(1).toLongLong();
    return std::nullopt;
}

void CardTermsReader::readConditions(const QString& source, BenefitTerms& terms,
                                     QString* sharedCapText, qint64* sharedCapAmount) {
    // simplified() trims and collapses every whitespace run to one space, so each \s* below sees
    // at most one space.
    QString text = source.simplified();
    const auto fail = [&terms](const QString& reason) { leaveOut(terms, reason); };

    static const QRegularExpression shared = expression(
        QStringLiteral(
            R"((?:통합\s*(?:할인|적립)?\s*한도|\S+\s*영역\s*합산)\s*월\s*(?:최대\s*)?()") +
        kAmount + QStringLiteral(R"()(?:\s*\([^)]*\))?)"));
    // Shared caps are read first, since their wording overlaps the per-benefit cap patterns below.
    // A shared cap is refused when no out-parameters were passed, so such a text fails a call made
    // without them. This call assigns ok; every later reading call is and-ed into it.
    bool ok = consume(text, shared, {u"한도", u"합산"}, [&](const QRegularExpressionMatch& m) {
        const auto amount = readWon(m.captured(1));
        if (!amount || !sharedCapText || !sharedCapAmount) return false;
        *sharedCapText = m.captured(0).simplified();
        *sharedCapAmount = *amount;
        terms.conditions << m.captured(0).simplified();
        return true;
    });

    static const QRegularExpression noRequirement =
        expression(QStringLiteral(R"((?:전월\s*)?(?:이용\s*)?실적\s*조건\s*(?:없음|없이)|무실적)"));
    // The reader always accepts, so the returned flag is ignored here and for the no-cap and
    // stacking patterns.
    consume(text, noRequirement, {u"실적"}, [&](const QRegularExpressionMatch&) {
        terms.withoutRequirement = true;
        terms.conditions << QStringLiteral("전월실적 조건 없음");
        return true;
    });

    static const QRegularExpression noCap =
        expression(QStringLiteral(R"((?:할인|적립)?\s*한도\s*(?:없음|없이)|무제한)"));
    consume(text, noCap, {u"한도", u"무제한"}, [&](const QRegularExpressionMatch&) {
        terms.statesNoCap = true;
        terms.conditions << QStringLiteral("한도 없음");
        return true;
    });
    static const QRegularExpression stacking =
        expression(QStringLiteral(R"(추가\s*(?=적립|할인)|중복\s*(?:적립|할인|제공)?)"));
    consume(text, stacking, {u"추가", u"중복"}, [&](const QRegularExpressionMatch&) {
        terms.stacks = true;
        return true;
    });
    // The condition is added once, however many stacking words matched.
    if (terms.stacks) terms.conditions << QStringLiteral("다른 혜택과 중복");

    // The card's exclusions; the approvals already say which of them the issuer left out.
    static const QRegularExpression exclusions =
        expression(QStringLiteral(R"([^.()]*대상에서\s*제외)"));
    // Matches are accepted without recording anything; removing them keeps condition words inside
    // an exclusion sentence away from the patterns below and the leftover check.
    consume(text, exclusions, {u"제외"}, [](const QRegularExpressionMatch&) { return true; });

    // Stages: "30만원 이상 (시) 월 1만원" (a cap) or "30만원 이상 10%" (a rate).
    static const QRegularExpression stage =
        expression(QStringLiteral(R"((?<!건당\s)(?<!건당)()") + kAmount +
                   QStringLiteral(R"()\s*이상(?:\s*시)?\s*(?:월\s*(?:최대\s*)?()") + kAmount +
                   QStringLiteral(R"()|(?:최대\s*)?()") + kRate + QStringLiteral(R"()\s*%))"));
    // Collected in text order and sorted by fromSpending at the end.
    std::vector<StageValue> stageCaps;
    std::vector<StageValue> stageRates;
    // Stages run before the requirement and the per-approval minimum, which also end in 이상, so an
    // amount followed by a monthly cap or a rate becomes a stage. The lookbehinds leave "건당 X 이상"
    // to the minimum pattern. Example: "30만원 이상 시 월 1만원" gives the stage {300000, 10000}.
    ok = consume(text, stage, {u"이상"},
                 [&](const QRegularExpressionMatch& m) {
                     const auto from = readWon(m.captured(1));
                     if (!from) return false;
                     // A non-empty group 2 means the cap alternative matched; otherwise group 3
                     // holds a rate, which needs a percent rule to scale against and may not
                     // exceed its denominator.
                     if (!m.captured(2).isEmpty()) {
                         const auto cap = readWon(m.captured(2));
                         if (!cap) return false;
                         stageCaps.push_back({*from, *cap});
                     } else {
                         if (!terms.rule || terms.rule->kind != BenefitRule::Kind::Percent)
                             return false;
                         const auto rate =
                             rateNumerator(m.captured(3), terms.rule->rateDenominator);
                         if (!rate || *rate > terms.rule->rateDenominator) return false;
                         stageRates.push_back({*from, *rate});
                     }
                     return true;
                 }) &&
         ok;
    static const QRegularExpression requirement =
        expression(QStringLiteral(R"(전월\s*(?:이용\s*)?실적\s*()") + kAmount +
                   QStringLiteral(R"()\s*이상(?:\s*시)?)"));
    ok = consume(text, requirement, {u"이상"},
                 [&](const QRegularExpressionMatch& m) {
                     const auto amount = readWon(m.captured(1));
                     if (!amount) return false;
                     // When several requirements are stated, the largest is kept.
                     terms.requiredSpending = std::max(terms.requiredSpending, *amount);
                     terms.conditions << QStringLiteral("전월실적 %1 이상").arg(wonLabel(*amount));
                     return true;
                 }) &&
         ok;
    static const QRegularExpression stageWords =
        expression(QStringLiteral(R"(전월\s*(?:이용\s*)?실적(?:\s*구간별)?|구간별)"));
    // Only strips the wording; nothing is recorded, since stages and requirements were read above.
    consume(text, stageWords, {u"실적", u"구간"},
            [](const QRegularExpressionMatch&) { return true; });

    static const QRegularExpression capPerApproval =
        expression(QStringLiteral(R"((?:건당|1회)\s*최대\s*()") + kAmount +
                   QStringLiteral(R"()(?:\s*(?:할인|적립))?)"));
    ok = consume(text, capPerApproval, {u"최대"},
                 [&](const QRegularExpressionMatch& m) {
                     const auto amount = readWon(m.captured(1));
                     if (!amount) return false;
                     terms.capPerApproval = *amount;
                     terms.conditions << QStringLiteral("건당 최대 %1").arg(wonLabel(*amount));
                     return true;
                 }) &&
         ok;
    static const QRegularExpression minimum =
        expression(QStringLiteral(R"((?:건당\s*)?()") + kAmount +
                   QStringLiteral(R"()\s*이상\s*(?:결제|이용|구매|승인)(?:\s*시)?|건당\s*()") +
                   kAmount + QStringLiteral(R"()\s*이상)"));
    ok = consume(text, minimum, {u"이상"},
                 [&](const QRegularExpressionMatch& m) {
                     // Group 1 is the "X 이상 결제/이용…" form and group 2 the "건당 X 이상" form; a later
                     // match overwrites an earlier minimum.
                     const auto amount =
                         readWon(m.captured(1).isEmpty() ? m.captured(2) : m.captured(1));
                     if (!amount) return false;
                     terms.minimumPerApproval = *amount;
                     terms.conditions << QStringLiteral("건당 %1 이상").arg(wonLabel(*amount));
                     return true;
                 }) &&
         ok;
    static const QRegularExpression monthlyCap =
        expression(QStringLiteral(R"(월\s*(?:할인|적립)?\s*한도\s*()") + kAmount +
                   QStringLiteral(R"()|월\s*최대\s*()") + kAmount +
                   QStringLiteral(R"()(?:\s*(?:할인|적립))?|월\s*()") + kAmount +
                   QStringLiteral(R"()\s*한도)"));
    std::optional<qint64> plainCap;
    ok = consume(text, monthlyCap, {u"월"},
                 [&](const QRegularExpressionMatch& m) {
                     QString amountText;
                     // Only one alternative's group is set, so the first non-empty group is the
                     // amount.
                     for (int group = 1; group <= 3 && amountText.isEmpty(); ++group)
                         amountText = m.captured(group);
                     const auto amount = readWon(amountText);
                     if (!amount || plainCap) return false;  // two caps of one benefit
                     plainCap = *amount;
                     return true;
                 }) &&
         ok;
    static const QRegularExpression counts =
        expression(QStringLiteral(R"(([월일연])\s*(\d{1,3})\s*회)"));
    ok = consume(text, counts, {u"회"},
                 [&](const QRegularExpressionMatch& m) {
                     // The pattern allows at most three digits, so a count is 0 to 999; zero is
                     // refused.
                     const int count = m.captured(2).toInt();
                     if (count <= 0) return false;
                     if (m.captured(1) == QStringLiteral("월")) {
                         terms.countPerMonth = count;
                     } else if (m.captured(1) == QStringLiteral("일")) {
                         terms.countPerDay = count;
                     } else {
                         return false;  // a yearly count cannot be split over months
                     }
                     terms.conditions << m.captured(0).simplified();
                     return true;
                 }) &&
         ok;
    static const QRegularExpression months =
        expression(QStringLiteral(R"(((?:\d{1,2}\s*[·,]\s*)*\d{1,2})\s*월\s*이용(?:분|금액)?)"));
    ok =
        consume(text, months, {u"월"},
                [&](const QRegularExpressionMatch& m) {
                    static const QRegularExpression separator(QStringLiteral(R"([·,\s]+)"));
                    // Example: "3·4월 이용분" splits into 3 and 4; a repeated month is kept once, and
                    // any number outside 1..12 refuses the whole match.
                    for (const QString& part : m.captured(1).split(separator, Qt::SkipEmptyParts)) {
                        const int month = part.toInt();
                        if (month < 1 || month > 12) return false;
                        if (!terms.months.contains(month)) terms.months << month;
                    }
                    terms.conditions << m.captured(0).simplified();
                    return true;
                }) &&
        ok;

    if (!terms.rule) return;  // the summary was already unreadable
    // Any refused match drops the rule, even though conditions read before it were already
    // recorded.
    if (!ok) return fail(QStringLiteral("조건을 읽을 수 없음"));
    static const QRegularExpression unread =
        expression(QStringLiteral(R"(한도|\d\s*회|이상|이하|미만|초과|월\s*최대|건당\s*최대)"));
    // Words that survived every pattern are conditions nobody read; the first one found is quoted
    // in the reason.
    if (const auto m = unread.match(text); m.hasMatch())
        return fail(QStringLiteral("조건(\"%1\")을 읽을 수 없음").arg(m.captured(0)));
    // Stage caps and a plain monthly cap together are refused as two statements of the cap.
    if (!stageCaps.empty() && plainCap) return fail(QStringLiteral("한도가 두 가지로 적혀 있음"));
    // A plain cap becomes a stage from spending 0, so every cap is read as one sorted stage list.
    if (plainCap) stageCaps.push_back({0, *plainCap});
    const auto byFrom = [](const StageValue& a, const StageValue& b) {
        return a.fromSpending < b.fromSpending;
    };
    std::sort(stageCaps.begin(), stageCaps.end(), byFrom);
    std::sort(stageRates.begin(), stageRates.end(), byFrom);
    terms.monthlyCaps = QList<StageValue>(stageCaps.begin(), stageCaps.end());
    terms.rates = QList<StageValue>(stageRates.begin(), stageRates.end());
    // A single cap from spending 0 is shown as a plain monthly cap; any other cap list is
    // summarised as caps by stage.
    if (terms.monthlyCaps.size() == 1 && terms.monthlyCaps[0].fromSpending == 0) {
        terms.conditions << QStringLiteral("월 최대 %1").arg(wonLabel(terms.monthlyCaps[0].value));
    } else if (!terms.monthlyCaps.empty()) {
        terms.conditions << QStringLiteral("전월실적 구간별 한도");
    }
    if (!terms.rates.empty()) terms.conditions << QStringLiteral("전월실적 구간별 비율");
}

// The summary's rule and exclusion reason come first; readConditions may then drop the rule with
// its own reason, and a benefit still readable but without a place is dropped last.
BenefitReading CardTermsReader::readBenefit(const QString& category, const QString& summary,
                                            const QString& places, const QString& text) {
    BenefitReading reading;
    BenefitTerms& item = reading.terms;
    item.category = category;
    item.summary = summary;
    item.text = text;
    const SummaryReading summaryReading = BenefitSummaryReader::read(summary);
    item.rule = summaryReading.rule;
    item.exclusionReason = summaryReading.exclusionReason;
    item.place = merchant_kinds::readPlace(places, category);
    // The newline keeps place names and category apart, so two different splits of the same
    // characters give different keys.
    item.placeKey = places.trimmed() + QLatin1Char('\n') + category;
    readConditions(text, item, &reading.sharedCapText, &reading.sharedCapAmount);
    if (item.rule && item.place.isEmpty())
        leaveOut(item, QStringLiteral("혜택을 주는 가맹점이 적혀 있지 않음"));
    return reading;
}

CardTerms CardTermsReader::read(const CardModel& card) {
    return read(card, &CardTermsReader::readBenefit);
}

namespace card_terms_detail {

std::optional<qint64> readRequiredSpending(const CardModel& card) {
    return readWonOrNone(card.monthlyPerformanceMin);
}

std::optional<qint64> readAnnualFee(const CardModel& card) {
    return readWonOrNone(domesticFeeText(card));
}

// Both out-parameters are left as they are when the benefit has no detail object; the template
// caller passes empty strings.
void benefitTexts(const BenefitModel& benefit, QString& places, QString& text) {
    if (const auto detail = benefit.detailInfo()) {
        places = jsonread::text(*detail, "benefit_category_details");
        text = jsonread::text(*detail, "benefit_content_simple");
    }
}

// Only readable benefits naming a shared cap join one; ceilings match on their exact simplified
// text, so differently worded ones stay separate.
void add(CardTerms& terms, const BenefitReading& reading) {
    BenefitTerms item = reading.terms;
    if (item.rule && !reading.sharedCapText.isEmpty()) {
        // Benefits naming the same ceiling share it.
        auto found = std::find_if(
            terms.sharedCaps.begin(), terms.sharedCaps.end(),
            [&](const SharedCapTerms& cap) { return cap.text == reading.sharedCapText; });
        if (found == terms.sharedCaps.end()) {
            terms.sharedCaps.push_back({reading.sharedCapText, reading.sharedCapAmount, {}});
            found = terms.sharedCaps.end() - 1;
        }
        // benefits.size() is taken before the push below, so it is the index this benefit will
        // have.
        found->benefits.push_back(int(terms.benefits.size()));
        item.sharedCap = int(found - terms.sharedCaps.begin());
    }
    terms.benefits.push_back(std::move(item));
}

}  // namespace card_terms_detail
}  // namespace quendra
