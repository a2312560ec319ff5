/*
 * Checks which single status line CardStatusLine::of picks for a card's loaded month, and its
 * wording. The order is: the gap to the next stage, then a used-up cap, else praise, and no line
 * when the month is not usable. Every card comes from card(), which builds one September 2021
 * record with three stages and one approval, and marks the detail as loaded. The two static
 * helpers are tested on their own: capName trims a group's name, and lastDay decides which day
 * ends a month.
 */
#include <gtest/gtest.h>

#include "card_status_line.h"
#include "my_card_model.h"
#include "my_card_performance_model.h"
#include "my_card_test_data.h"

namespace quendra {
namespace {

using namespace testdata;
using Kind = CardStatusLine::Kind;

// A benefit group with a cap and the amount already used. An empty detail list is enough, since
// only the cap and used figures are compared.
MyCardJson capGroup(const char* name, qint64 cap, qint64 used) {
    return MyCardJson{{"benf_lmt_desc_simple", name},
                      {"benf_lmt_amt_int", cap},
                      {"used_benf_lmt_amt_int", used},
                      {"benf_calc_detail_list", MyCardJson::array()}};
}

// A card whose September 2021 (1st to 30th) counted `counted` won towards
// stages from 0, 30만, 70만 won, with stage `stage` reached, and these caps.
MyCardPtr card(qint64 counted, int stage, MyCardJson groups) {
    // The single approval of `counted` won on 5 September is the month's whole spending. Stages
    // start at 0, 300,000 and 700,000 won.
    auto read = cardWithMonth(MyCardJson::array({performance(
                                  stages({{0, "0원"}, {1, "30만원"}, {2, "70만원"}}), stage,
                                  MyCardJson::array({approval("t1", counted, "20210905120000")}))}),
                              std::move(groups), "할인");
    // Without this flag the card counts as not read, and of() gives Kind::None, as
    // NoLineWhenTheMonthDidNotLoad shows.
    read->isDetailInfoLoaded = true;
    return read;
}

TEST(CardStatusLineTest, SaysTheStageGapTheCapOrThePraise) {
    // 28 September is inside the month, so the lines count days left. 1 December is after the
    // month, so they speak in the past.
    const QDate running(2021, 9, 28);
    const QDate later(2021, 12, 1);
    const struct {
        const char* name;
        qint64 counted;
        int stage;
        MyCardJson groups;
        QDate today;
        Kind kind;
        QString text;
    } cases[] = {
        {"behind, month running: days left with today", 643'050, 1, MyCardJson::array(), running,
         Kind::BehindStage, "다음 구간까지 56,950원 · 3일 남음"},
        {"behind on the last day", 10'000, 0, MyCardJson::array(), QDate(2021, 9, 30),
         Kind::BehindStage, "다음 구간까지 290,000원 · 1일 남음"},
        {"behind, month over", 643'050, 1, MyCardJson::array(), later, Kind::BehindStage,
         "다음 구간까지 56,950원 부족했어요"},
        // The stage gap is told before a cap: reaching it may lift the cap.
        {"behind with a cap used up", 643'050, 1,
         MyCardJson::array({capGroup("편의점·카페 할인", 5'000, 5'000)}), running,
         Kind::BehindStage, "다음 구간까지 56,950원 · 3일 남음"},
        {"last stage, a shared cap used up, this month", 800'000, 2,
         MyCardJson::array({capGroup("온라인 할인", 10'000, 4'000),
                            capGroup("생활 영역 할인 통합한도", 20'000, 20'000)}),
         running, Kind::CapUsedUp, "이번 달 생활 영역 할인 한도를 다 썼어요"},
        {"a cap used up in a month that is over", 800'000, 2,
         MyCardJson::array({capGroup("편의점·카페 할인", 5'000, 5'000)}), later, Kind::CapUsedUp,
         "9월 편의점·카페 할인 한도를 다 썼어요"},
        {"an unlimited group is never used up", 800'000, 2,
         MyCardJson::array({capGroup("기본 적립 (한도 없음)", 99'999'999, 99'999'999)}), running,
         Kind::Praise, "혜택에 맞게 잘 사용하고 있어요."},
        {"a cap with room left", 800'000, 2, MyCardJson::array({capGroup("할인", 5'000, 4'999)}),
         running, Kind::Praise, "혜택에 맞게 잘 사용하고 있어요."},
    };
    // The case name is printed with each failure, because the eight cases share one loop.
    for (const auto& c : cases) {
        const CardStatusLine line =
            CardStatusLine::of(*card(c.counted, c.stage, c.groups), c.today);
        EXPECT_EQ(line.kind, c.kind) << c.name;
        EXPECT_EQ(line.text, c.text) << c.name;
    }
}

TEST(CardStatusLineTest, NoLineWhenTheMonthDidNotLoad) {
    const QDate today(2021, 9, 28);
    // A card made by convenient() has no month detail loaded, so it gets no line and empty text.
    auto notRead = MyCardModel::convenient("c");
    EXPECT_EQ(CardStatusLine::of(*notRead, today).kind, Kind::None);
    EXPECT_TRUE(CardStatusLine::of(*notRead, today).text.isEmpty());

    auto failed = card(10'000, 0, MyCardJson::array());
    // The month is loaded, but the failed flag alone turns the line off.
    failed->isDetailInfoFailed = true;
    EXPECT_EQ(CardStatusLine::of(*failed, today).kind, Kind::None);

    // A month picked that the document has no record of.
    auto otherMonth = card(10'000, 0, MyCardJson::array());
    // The record is for September, so picking "8" finds no performance to report.
    otherMonth->month = QStringLiteral("8");
    EXPECT_EQ(CardStatusLine::of(*otherMonth, today).kind, Kind::None);
}

TEST(CardStatusLineTest, CapNamesSayCapOnce) {
    // "통합한도" and "한도" are dropped, along with a parenthesised list and trailing spaces. A name
    // that is only "한도" leaves nothing.
    EXPECT_EQ(CardStatusLine::capName("생활 영역 할인 통합한도"), "생활 영역 할인");
    EXPECT_EQ(CardStatusLine::capName("커피·영화 추가 적립"), "커피·영화 추가 적립");
    EXPECT_EQ(CardStatusLine::capName("통합 할인 한도 (편의점, 카페)"), "통합 할인");
    EXPECT_EQ(CardStatusLine::capName("한도"), "");
}

TEST(CardStatusLineTest, AMonthEndsWithItsStatedPeriodElseTheCalendar) {
    MyCardPerformanceModel stated;
    stated.startDate = QDate(2021, 9, 1);
    stated.endDate = QDate(2021, 9, 25);
    // The stated end, 25 September, lies inside the month, so it ends the month.
    EXPECT_EQ(CardStatusLine::lastDay(stated, "202109"), QDate(2021, 9, 25));
    // Read without a period: both ends are the day it was read.
    MyCardPerformanceModel unstated;
    unstated.startDate = unstated.endDate = QDate(2021, 9, 3);
    // With equal start and end dates there is no period, so the calendar month's last day is used:
    // the 30th.
    EXPECT_EQ(CardStatusLine::lastDay(unstated, "202109"), QDate(2021, 9, 30));
    // A period outside the month is no end of it.
    stated.endDate = QDate(2021, 10, 5);
    // An end in October is outside 202109, so the calendar is used. For 202102 that gives the
    // 28th, since 2021 is not a leap year.
    EXPECT_EQ(CardStatusLine::lastDay(stated, "202109"), QDate(2021, 9, 30));
    EXPECT_EQ(CardStatusLine::lastDay(stated, "202102"), QDate(2021, 2, 28));
}

}  // namespace
}  // namespace quendra
