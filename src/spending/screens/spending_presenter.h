// What the expenses tab shows for a state of SpendingBloc, as texts, chart
// data and list rows. The page and the printed report both draw from it, so
// the screen and the paper always say the same.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "charts.h"
#include "common_utils.h"
#include "spending_bloc.h"
#include "spending_row_list.h"

namespace quendra {

// Texts of the page's fixed parts.
namespace spending_texts {
inline const QString kTitle = QStringLiteral("지출 분석");
// After a section's heading on a page its rows continue on.
inline const QString kContinued = QStringLiteral(" (계속)");
inline const QString kTotalLabel = QStringLiteral("이번 달 총 지출");
inline const QString kChartTitle = QStringLiteral("최근 6개월 카드별 지출");
inline const QString kCategoryTitle = QStringLiteral("카테고리별 지출");
inline const QString kCardTitle = QStringLiteral("카드별 지출과 혜택");
inline const QString kNotCountedTitle = QStringLiteral("실적에 포함되지 않은 지출");
inline const QString kMerchantTitle = QStringLiteral("많이 쓴 가맹점 TOP 5");
inline const QString kApprovalTitle = QStringLiteral("승인 내역");
inline const QString kCsvButton = QStringLiteral("CSV로 내보내기");
inline const QString kPrintButton = QStringLiteral("인쇄");
inline const QString kPdfButton = QStringLiteral("PDF로 저장");
inline const QString kDonutTitle = QStringLiteral("총 지출");
inline const QString kNoCardsTitle = QStringLiteral("연동된 카드가 없습니다.");
inline const QString kNoCardsDescription = QStringLiteral("마이데이터를 연동해보세요.");
inline const QString kNoDataTitle = QStringLiteral("지출 내역이 없습니다.");
inline const QString kNoDataDescription =
    QStringLiteral("카드를 사용하면 이곳에서 지출을 분석해 드려요.");
inline const QString kLoadingTitle = QStringLiteral("카드 내역을 불러오는 중입니다.");
inline const QString kRetry = QStringLiteral("다시 시도");
inline const QString kCardLoading = QStringLiteral("불러오는 중");
inline const QString kCardFailed = QStringLiteral("내역을 불러오지 못했어요");
inline const QString kCardLoaded = QStringLiteral("불러왔어요");
inline const QString kEmptyList = QStringLiteral("내역이 없어요.");
inline const QString kNothingExcluded = QStringLiteral("이번 달은 모두 실적에 포함됐어요.");
inline const QString kShowAll = QStringLiteral("전체 보기");
inline const QString kPreviousMonth = QStringLiteral("이전 달");
inline const QString kNextMonth = QStringLiteral("다음 달");
inline const QString kMonthPicker = QStringLiteral("월 선택");
inline const QString kCategoryMenuTitle = QStringLiteral("카테고리 변경");
inline const QString kCsvSaved = QStringLiteral("CSV 파일을 저장했어요.");
inline const QString kCsvFailed = QStringLiteral("CSV 파일을 저장하지 못했어요: ");
inline const QString kPdfSaved = QStringLiteral("PDF 파일을 저장했어요.");
inline const QString kPdfFailed = QStringLiteral("PDF 파일을 저장하지 못했어요.");
inline const QString kPrintFailed = QStringLiteral("인쇄하지 못했어요.");
}  // namespace spending_texts

// "202609" -> "2026년 9월"; the key itself when it cannot be read.
QString monthHeading(const QString& yyyymm);

// The colour of a card: by its place in the user's list.
QColor cardColour(const SpendingPageModel& model, const MyCardPtr& card);
// The colour of a category: by its place in the category table.
QColor categoryColour(const QString& category);

struct SpendingView {
    QString monthHeading;        // "2026년 9월"
    bool hasOlderMonth = false;  // a month with data before this one
    bool hasNewerMonth = false;
    QString totalText;  // "3,973,050원"
    QString changeText;  // "지난달보다 …원(…%) 더 썼어요", or that last month has no data
    QString missingText;   // which cards the analysis is missing; empty when none
    QList<ChartBar> bars;  // oldest first
    int chosenBar = -1;
    QList<LegendEntry> legend;
    QList<ChartSlice> slices;  // the month's categories, largest first
    QStringList categories;    // the category of each slice and category row
    int chosenSlice = -1;
    QString donutValue;  // the month's total
    QList<SpendingRow> categoryRows;
    QList<SpendingRow> cardRows;        // the user's cards in list order
    QList<MyCardPtr> rowCards;          // the card of each card row
    QString notCountedText;             // "총 …원"
    QList<SpendingRow> notCountedRows;  // per reason a heading row, then its approvals
    QStringList notCountedMerchants;    // empty for the heading rows
    QList<SpendingRow> merchantRows;
    QStringList merchants;
    QString approvalsHeading;  // "승인 내역 12건" or "외식 승인 내역 3건"
    bool filtered = false;
    QList<SpendingRow> approvalRows;
    QStringList approvalMerchants;
};

// The change against the previous month with data, in words.
QString changeText(const MonthSpending& month);

SpendingView presentSpending(const SpendingPageModel& model);
// While the month is not ready: the cards and where each one's document
// stands (only the failed ones when `failedOnly`), as card rows.
SpendingView presentCardStates(const SpendingPageModel& model, bool failedOnly);

}  // namespace quendra
