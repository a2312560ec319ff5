// The texts of the my-card timeline boxes and detail screens, decided without
// widgets: header lines with the words drawn emphasised, more-button labels
// and footer texts of the performance and benefit pages.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>

#include "my_card_model.h"

namespace quendra {

// A line and the keywords emphasised in it (each keyword's words are matched
// on their own, as the highlighter does).
struct EmphasizedText {
    QString text;
    QStringList keywords;
    bool operator==(const EmphasizedText&) const = default;
};

struct TimelineBoxTexts {
    QString headerTitle;
    EmphasizedText headerLine;
    QString moreLabel;  // empty: no more-button
    QString footerButton;
    QString footerTitle;
    QString footerSubtitle;
    bool operator==(const TimelineBoxTexts&) const = default;
};

// Where a performance stands against its own stages.
struct PerformanceProgress {
    bool inLastStage = false;
    qint64 moneyLeft = 0;  // never negative; 0 when nothing is left or no next stage
};

namespace timeline_texts {

// year + "년 " + month + "월".
QString monthLabel(const MyCardModel& card);
// "총 " + amount + "원 사용".
QString approvalTotal(const MyCardModel& card);

// The performance's own stage and admitted spending.
PerformanceProgress progressOf(const MyCardPerformanceModel& perf);

// Page `index` of the performance pages; the more-button only on the detail screen.
TimelineBoxTexts performancePage(const MyCardModel& card, std::size_t index, bool withMoreButton);
// Page `index` of the benefit pages.
TimelineBoxTexts benefitPage(const MyCardModel& card, std::size_t index);

}  // namespace timeline_texts
}  // namespace quendra
