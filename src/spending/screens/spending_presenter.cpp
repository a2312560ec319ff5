/*
 * Turns a SpendingPageModel into a SpendingView of ready-made texts, chart bars and slices, and
 * list rows. presentSpending fills the month heading and the older/newer flags, then the card rows
 * and the bar chart. Only when the model holds the month's spending does it go on to the totals,
 * categories, uncounted groups, top merchants and the approval list. Every row list is paired
 * index for index with a plain list (rowCards, categories, notCountedMerchants, merchants,
 * approvalMerchants), so a row's position finds its card, category or merchant. presentCardStates
 * builds card rows alone while the month is not ready.
 */
#include "spending_presenter.h"

#include <QDate>

#include "common_utils.h"
#include "merchant_category.h"
#include "year_month.h"

namespace quendra {
namespace st = spending_texts;

namespace {

const QString kSeparator = QStringLiteral(" · ");
const QString kCountSuffix = QStringLiteral("건");
const QString kTopStage = QStringLiteral("최고 구간 달성");
const QString kNoPerformanceNeeded = QStringLiteral("무실적 혜택");
const QString kNoMonthRecord = QStringLiteral("이번 달 내역이 없어요");
const QString kCounted = QStringLiteral("실적 인정");
const QString kExcluded = QStringLiteral("실적 제외");
const QString kPartlyCounted = QStringLiteral("일부 인정 ");
const QString kCancelled = QStringLiteral("승인 취소");

// A count followed by the count suffix, e.g. 3 gives "3건".
QString countText(qint64 count) {
    return QString::number(count) + kCountSuffix;
}

// Gives an empty string when there is no share, so joined() leaves it out.
QString shareText(const std::optional<qint64>& tenths) {
    return tenths ? formatPercentTenths(*tenths) : QString();
}

// Drops empty parts before joining, so a missing piece leaves no doubled separator: {"a", "", "b"}
// gives "a · b".
QString joined(const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts) {
        if (!part.isEmpty()) shown << part;
    }
    return shown.join(kSeparator);
}

// Filters parts the same way as joined(), but joins them with commas for screen readers instead of
// the visible separator.
QString accessibleJoined(const QStringList& parts) {
    QStringList shown;
    for (const QString& part : parts) {
        if (!part.isEmpty()) shown << part;
    }
    return shown.join(QStringLiteral(", "));
}

// "9월" in the chosen month's year, else "2022.9" so the years stay apart.
QString barLabel(const QString& yyyymm, const QString& chosen) {
    const YearMonth month = YearMonth::fromKey(yyyymm);
    // An unreadable key is shown as it stands.
    if (!month.isValid()) return yyyymm;
    if (YearMonth::fromKey(chosen).year() == month.year())
        return QString::number(month.month()) + QStringLiteral("월");
    return QStringLiteral("%1.%2").arg(month.year()).arg(month.month());
}

// Dereferences item.approval, so every SpendingApproval passed here must carry an approval. An
// invalid approval time shows kNoTimeText.
QString approvalTime(const SpendingApproval& item) {
    return item.approval->approvedDtime.isValid()
               ? CommonUtils::getFormattedDate(item.approval->approvedDtime)
               : MyCardApprovalModel::kNoTimeText;
}

// With no card, the name is empty and joined() drops it.
QString cardNameOf(const SpendingApproval& item) {
    return item.card ? item.card->cardName : QString();
}

// How an approval counted toward its card's performance, and the tone to show it in.
std::pair<QString, SpendingRow::NoteTone> countingNote(const MyCardApprovalModel& approval) {
    // A negative amount is checked first, so a cancellation never shows as excluded or partly
    // counted.
    if (approval.approvedAmt < 0) return {kCancelled, SpendingRow::NoteTone::Plain};
    // Fully counted when the included amount reaches the approved one, e.g. 10,000 approved with
    // 10,000 included.
    if (approval.perfIncludedAmt >= approval.approvedAmt) {
        return {kCounted, SpendingRow::NoteTone::Plain};
    }
    // An empty exclusion reason is replaced by kNoReason, so the note never ends in a bare
    // separator.
    const QString reason = approval.perfExclusionReason.isEmpty() ? MonthSpending::kNoReason
                                                                  : approval.perfExclusionReason;
    // Approved 30,000 with 12,000 included gives the partly-counted note with 12,000 and the
    // reason. With 0 included it falls through to the excluded note.
    if (approval.perfIncludedAmt > 0) {
        return {kPartlyCounted + wonText(approval.perfIncludedAmt) + kSeparator + reason,
                SpendingRow::NoteTone::Warning};
    }
    return {kExcluded + kSeparator + reason, SpendingRow::NoteTone::Warning};
}

// withCategory adds the category to the subtitle. The uncounted list passes false, and the
// approval list passes true.
SpendingRow approvalRow(const SpendingApproval& item, bool withCategory) {
    SpendingRow row;
    const MyCardApprovalModel& approval = *item.approval;
    row.title = approval.merchantName;
    row.subtitle =
        joined({approvalTime(item), cardNameOf(item), withCategory ? item.category : QString()});
    row.amount = wonText(approval.approvedAmt);
    const auto [note, tone] = countingNote(approval);
    row.note = note;
    row.noteTone = tone;
    row.hasMenu = true;
    row.accessibleName = accessibleJoined({row.title, row.subtitle, row.amount, row.note});
    return row;
}

// For each card, looks up its CardMonthSpending in the month's cards. A card with spending shows
// amount, benefits and a stage note; a loading or failed card shows its state; any other card is
// skipped. Names of the failed and loading cards are collected into missingText.
void presentCards(const SpendingPageModel& model, SpendingView& view) {
    QStringList failed;
    QStringList loading;
    for (const MyCardPtr& card : model.cards) {
        SpendingRow row;
        row.swatch = cardColour(model, card);
        row.title = card->cardName;
        const CardMonthSpending* spending = nullptr;
        if (model.spending) {
            for (const CardMonthSpending& candidate : model.spending->cards) {
                // There is no break, so if two entries hold the same card, the last one is used.
                if (candidate.card == card) spending = &candidate;
            }
        }
        if (spending) {
            row.amount = wonText(spending->spending);
            // The amount is still shown when the card has no record this month; only the subtitle
            // changes.
            if (!spending->hasMonth) {
                row.subtitle = kNoMonthRecord;
            } else {
                row.subtitle = spending->benefitText;
                // The rate stays when a narrow row cuts the benefits short.
                row.subtitleKept = spending->returnRateText;
                // Note priority: a card needing no performance wins over the top stage, which wins
                // over the next stage's text.
                if (!spending->requiresPerformance) {
                    row.note = kNoPerformanceNeeded;
                } else if (spending->inLastStage) {
                    row.note = kTopStage;
                } else {
                    row.note = spending->nextStageText;
                }
            }
            // Only a card that has spending can be marked as the selected filter.
            row.selected = model.cardId && *model.cardId == card->cardId;
        } else if (card->isLoadingDetailInfo) {
            row.subtitle = st::kCardLoading;
            row.activatable = false;
            loading << card->cardName;
        } else if (card->isDetailInfoFailed) {
            row.subtitle = st::kCardFailed;
            row.note = st::kRetry;
            row.noteTone = SpendingRow::NoteTone::Link;
            failed << card->cardName;
        } else {
            // Skipped cards add neither a row nor a card, so cardRows and rowCards stay aligned.
            continue;
        }
        row.accessibleName =
            accessibleJoined({row.title, row.amount, row.subtitle, row.subtitleKept, row.note});
        view.cardRows << row;
        view.rowCards << card;
    }
    QStringList notes;
    if (!failed.isEmpty()) {
        notes << failed.join(QStringLiteral(", ")) +
                     QStringLiteral(" 내역을 불러오지 못해 분석에서 빠졌어요.");
    }
    if (!loading.isEmpty()) {
        notes << loading.join(QStringLiteral(", ")) + QStringLiteral(" 내역을 불러오는 중이에요.");
    }
    // The failed line comes before the loading line, one per line. The report splits this text on
    // newlines to draw each one.
    view.missingText = notes.join(QLatin1Char('\n'));
}

void presentChart(const SpendingPageModel& model, SpendingView& view) {
    // Without an analysis there is no legend and no bars.
    if (!model.analysis) return;
    const std::vector<MyCardPtr>& cards = model.analysis->cards();
    for (const MyCardPtr& card : cards)
        view.legend << LegendEntry{cardColour(model, card), card->cardName};
    for (const MonthBar& month : model.chartMonths) {
        ChartBar bar;
        bar.label = barLabel(month.month, model.month);
        QStringList lines{monthHeading(month.month) + QLatin1Char(' ') + wonText(month.total)};
        // The i-th perCard amount belongs to the i-th analysis card. The loop stops at the shorter
        // of the two lists, so extra amounts get no segment.
        for (std::size_t i = 0; i < month.perCard.size() && i < cards.size(); ++i) {
            bar.segments << ChartSegment{month.perCard[i], cardColour(model, cards[i])};
            // A zero amount still adds a segment but is left out of the tooltip.
            if (month.perCard[i] != 0) {
                lines << cards[i]->cardName + QLatin1Char(' ') + wonText(month.perCard[i]);
            }
        }
        bar.accessibleName =
            monthHeading(month.month) + QStringLiteral(", ") + wonText(month.total);
        bar.toolTip = lines.join(QLatin1Char('\n'));
        // chosenBar is the index of the bar for model.month; it stays -1 when that month is not
        // charted.
        if (month.month == model.month) view.chosenBar = int(view.bars.size());
        view.bars << bar;
    }
}

// Adds one slice and one row per category at the same index, and the category name to
// view.categories alongside them.
void presentCategories(const SpendingPageModel& model, const MonthSpending& month,
                       SpendingView& view) {
    for (const CategorySpending& category : month.categories) {
        const QColor colour = categoryColour(category.category);
        const QString share = shareText(category.shareTenths);
        const QString name = accessibleJoined(
            {category.category, wonText(category.amount), share, countText(category.count)});
        // chosenSlice marks the slice whose category matches the category filter; it stays -1 with
        // no filter or no match.
        if (model.category && *model.category == category.category) {
            view.chosenSlice = int(view.slices.size());
        }
        view.slices << ChartSlice{category.category, category.amount, colour, name,
                                  wonText(category.amount) + QLatin1Char('\n') +
                                      joined({share, countText(category.count)})};
        SpendingRow row;
        row.swatch = colour;
        row.title = category.category;
        row.subtitle = joined({countText(category.count), share});
        row.amount = wonText(category.amount);
        row.accessibleName = name;
        row.selected = model.category && *model.category == category.category;
        view.categoryRows << row;
        view.categories << category.category;
    }
}

// Uncounted approvals are grouped by reason. Each group adds a heading row, then its approvals.
void presentNotCounted(const MonthSpending& month, SpendingView& view) {
    view.notCountedText = QStringLiteral("총 ") + wonText(month.notCountedTotal);
    for (const NotCountedGroup& group : month.notCounted) {
        SpendingRow heading;
        // Heading rows cannot be activated. They push an empty merchant so notCountedMerchants
        // stays aligned with the rows.
        heading.heading = true;
        heading.activatable = false;
        heading.title = group.reason;
        heading.subtitle = countText(qint64(group.approvals.size()));
        heading.amount = wonText(group.amount);
        // The heading's amount is the group total, while its note shows the group's excluded
        // amount.
        heading.note = kExcluded + QLatin1Char(' ') + wonText(group.excludedAmount);
        heading.noteTone = SpendingRow::NoteTone::Warning;
        heading.accessibleName =
            accessibleJoined({heading.title, heading.subtitle, heading.amount, heading.note});
        view.notCountedRows << heading;
        view.notCountedMerchants << QString();
        for (const SpendingApproval& item : group.approvals) {
            SpendingRow row = approvalRow(item, false);
            // The reason is the heading's already.
            if (item.approval->perfIncludedAmt > 0) {
                row.note = kPartlyCounted + wonText(item.approval->perfIncludedAmt);
            } else {
                row.note = kExcluded;
            }
            // The reason is added to the accessible name so a row read alone still names its
            // reason.
            row.accessibleName =
                accessibleJoined({row.title, row.subtitle, row.amount, row.note, group.reason});
            view.notCountedRows << row;
            view.notCountedMerchants << item.approval->merchantName;
        }
    }
}

void presentMerchants(const MonthSpending& month, SpendingView& view) {
    // Ranks start at 1 and follow the order of topMerchants.
    int rank = 0;
    for (const MerchantSpending& merchant : month.topMerchants) {
        ++rank;
        SpendingRow row;
        row.swatch = categoryColour(merchant.category);
        row.title = QStringLiteral("%1. %2").arg(rank).arg(merchant.merchant);
        row.subtitle = joined({merchant.category, countText(merchant.count)});
        row.amount = wonText(merchant.amount);
        row.hasMenu = true;
        row.accessibleName =
            accessibleJoined({QStringLiteral("%1위 %2").arg(rank).arg(merchant.merchant),
                              merchant.category, countText(merchant.count), row.amount});
        view.merchantRows << row;
        view.merchants << merchant.merchant;
    }
}

void presentApprovals(const SpendingPageModel& model, SpendingView& view) {
    QString scope;
    // A category filter names the scope before a card filter. If no card has the filtered id, the
    // scope stays empty.
    if (model.category) {
        scope = *model.category + QLatin1Char(' ');
    } else if (model.cardId) {
        for (const MyCardPtr& card : model.cards) {
            if (card->cardId == *model.cardId) scope = card->cardName + QLatin1Char(' ');
        }
    }
    // The list counts as filtered when either filter is set, even if the card name was not found.
    view.filtered = model.category.has_value() || model.cardId.has_value();
    view.approvalsHeading = scope + st::kApprovalTitle + QLatin1Char(' ') +
                            countText(qint64(model.listedApprovals.size()));
    for (const SpendingApproval& item : model.listedApprovals) {
        view.approvalRows << approvalRow(item, true);
        view.approvalMerchants << item.approval->merchantName;
    }
}

}  // namespace

QString monthHeading(const QString& yyyymm) {
    const YearMonth month = YearMonth::fromKey(yyyymm);
    return month.isValid() ? month.heading() : yyyymm;
}

QColor cardColour(const SpendingPageModel& model, const MyCardPtr& card) {
    // The colour comes from the card's index in model.cards. A card not in the list gets colour 0,
    // the same as the first card.
    const qsizetype index = model.cards.indexOf(card);
    return chartSeriesColour(index < 0 ? 0 : int(index));
}

QColor categoryColour(const QString& category) {
    // The colour comes from the category's index in the category table. An unknown category falls
    // back to colour 0, the same as the first.
    const qsizetype index = MerchantCategoryTable::categories().indexOf(category);
    return chartSeriesColour(index < 0 ? 0 : int(index));
}

QString changeText(const MonthSpending& month) {
    if (!month.change) {
        // With no change and no previous month the text is empty. With a previous month but no
        // change, it says that month had no usage to compare.
        if (month.previousMonth.isEmpty()) return {};
        return QStringLiteral("지난달(") + monthHeading(month.previousMonth) +
               QStringLiteral(")은 사용 기록이 없어 비교할 수 없어요");
    }
    const MonthChange& change = *month.change;
    const QString than = QStringLiteral("지난달");
    if (change.amount == 0) return than + QStringLiteral("과 같은 금액을 썼어요");
    // The amount and the percent are shown as magnitudes. The closing words carry the direction.
    const qint64 magnitude = change.amount < 0 ? -change.amount : change.amount;
    QString text = than + QStringLiteral("보다 ") + wonText(magnitude);
    // The percent is optional; without it only the amount appears.
    if (change.percentTenths) {
        const qint64 tenths =
            *change.percentTenths < 0 ? -*change.percentTenths : *change.percentTenths;
        text += QLatin1Char('(') + formatPercentTenths(tenths) + QLatin1Char(')');
    }
    // A positive change picks "더 썼어요", a negative one "덜 썼어요". Zero already returned above.
    return text + (change.amount > 0 ? QStringLiteral(" 더 썼어요") : QStringLiteral(" 덜 썼어요"));
}

SpendingView presentSpending(const SpendingPageModel& model) {
    SpendingView view;
    view.monthHeading = monthHeading(model.month);
    view.hasOlderMonth = !model.olderMonth().isEmpty();
    view.hasNewerMonth = !model.newerMonth().isEmpty();
    presentCards(model, view);
    presentChart(model, view);
    // Without the month's spending, the view holds only the heading, navigation flags, card rows
    // and chart.
    if (!model.spending) return view;
    const MonthSpending& month = *model.spending;
    view.totalText = wonText(month.total);
    // The donut's centre repeats the total text.
    view.donutValue = view.totalText;
    view.changeText = changeText(month);
    presentCategories(model, month, view);
    presentNotCounted(month, view);
    presentMerchants(month, view);
    presentApprovals(model, view);
    return view;
}

// Every row starts inactive. A failed card shows a retry link and becomes activatable. With
// failedOnly, every other card is skipped. A card shows as loaded only when loaded and not loading
// again; any other state shows as loading, including one not yet started.
SpendingView presentCardStates(const SpendingPageModel& model, bool failedOnly) {
    SpendingView view;
    for (const MyCardPtr& card : model.cards) {
        SpendingRow row;
        row.swatch = cardColour(model, card);
        row.title = card->cardName;
        row.activatable = false;
        if (card->isDetailInfoFailed) {
            row.subtitle = st::kCardFailed;
            row.note = st::kRetry;
            row.noteTone = SpendingRow::NoteTone::Link;
            row.activatable = true;
        } else if (failedOnly) {
            continue;
        } else if (card->isDetailInfoLoaded && !card->isLoadingDetailInfo) {
            row.subtitle = st::kCardLoaded;
        } else {
            row.subtitle = st::kCardLoading;
        }
        // ", note" is appended only when a note exists.
        row.accessibleName = row.title + QStringLiteral(", ") + row.subtitle +
                             (row.note.isEmpty() ? QString() : QStringLiteral(", ") + row.note);
        view.cardRows << row;
        view.rowCards << card;
    }
    return view;
}

}  // namespace quendra
