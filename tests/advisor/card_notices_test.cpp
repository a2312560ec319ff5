/*
 * Tests that build three September 2021 cards and check which notices CardNotices::find reports on
 * a given date with given settings, how CardNotices::message merges several notices, and how
 * CardNoticeStore keeps settings and reads badly typed values as defaults. One card is near its
 * next stage, one is far from it, and one has a used-up benefit cap. The watcher tests give
 * CardNoticeWatcher four callbacks: a card loader that counts its calls, a fixed date, a
 * window-in-front flag, and a sink that counts messages and collects keys. They then check that
 * each notice is told once, even across watchers sharing one store.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "card_notices.h"
#include "mycard/my_card_test_data.h"
#include "support/test_support.h"

namespace quendra {
namespace {

using namespace testdata;
using testing::StoreEnvironment;

// A card whose September 2021 (1st to 30th) counted `counted` won towards
// stages from 0, 30만 and 70만 won, with these benefit groups.
MyCardPtr card(const char* name, qint64 counted, int stage,
               MyCardJson groups = MyCardJson::array()) {
    // Each card gets one performance entry with three stages and a single approval on 5 September,
    // so the counted spending is that approval's amount and `stage` is the card's current stage
    // index.
    auto read = cardWithMonth(MyCardJson::array({performance(
                                  stages({{0, "0원"}, {1, "30만원"}, {2, "70만원"}}), stage,
                                  MyCardJson::array({approval("t", counted, "20210905120000")}))}),
                              std::move(groups), "할인");
    // The name is used as both id and display name, so notice keys and titles in the expectations
    // carry the same text.
    read->cardId = QString::fromUtf8(name);
    read->cardName = QString::fromUtf8(name);
    read->isDetailInfoLoaded = true;
    return read;
}

// A single benefit group whose limit of 5,000 equals the 5,000 already used; its description
// becomes the last part of the cap notice key and appears in the notice text.
MyCardJson usedUp(const char* name) {
    return MyCardJson::array({MyCardJson{{"benf_lmt_desc_simple", name},
                                         {"benf_lmt_amt_int", 5'000},
                                         {"used_benf_lmt_amt_int", 5'000},
                                         {"benf_calc_detail_list", MyCardJson::array()}}});
}

// Worked gaps: 가까운카드 at 660,000 is 40,000 below the 700,000 stage, inside the default 50,000. 먼카드
// is 100,000 below and falls outside it. 한도카드 already sits at stage 2 and shows up in the
// expectations only through its used-up cap.
std::vector<MyCardPtr> cards() {
    return {card("가까운카드", 660'000, 1),  // 40,000 short of 70만
            card("먼카드", 600'000, 1),      // 100,000 short
            card("한도카드", 800'000, 2, usedUp("카페 할인"))};
}

// Keys take the form stage/<id>/<yyyyMM>/<next stage> and cap/<id>/<yyyyMM>/<benefit>. The test
// output shows the stage notice ordered before the cap notice.
TEST(CardNoticesTest, CloseStagesInTheLastDaysAndUsedUpCaps) {
    const CardNoticeSettings settings;  // 50,000 won, 5 days
    // On 27 September the days 27 to 30 count as the 4 days left, which is inside the 5-day
    // window.
    const auto late = CardNotices::find(cards(), QDate(2021, 9, 27), settings);
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(late[0], (CardNotice{"stage/가까운카드/202109/2", "가까운카드",
                                   "다음 구간까지 40,000원 · 4일 남음"}));
    EXPECT_EQ(late[1], (CardNotice{"cap/한도카드/202109/카페 할인", "한도카드",
                                   "이번 달 카페 할인 한도를 다 썼어요"}));
    // Earlier in the month only the cap is news.
    const auto early = CardNotices::find(cards(), QDate(2021, 9, 20), settings);
    // On 20 September 11 days remain, outside the window, so only the cap notice is left.
    ASSERT_EQ(early.size(), 1u);
    EXPECT_TRUE(early[0].key.startsWith("cap/"));
    // A wider amount takes in the farther card.
    EXPECT_EQ(CardNotices::find(cards(), QDate(2021, 9, 27), {true, 100'000, 5}).size(), 3u);
    // A month that is over, or not yet the newest, tells nothing.
    EXPECT_TRUE(CardNotices::find(cards(), QDate(2021, 10, 1), settings).empty());
}

TEST(CardNoticesTest, EventsToldTogetherMakeOneMessage) {
    const auto late = CardNotices::find(cards(), QDate(2021, 9, 27), CardNoticeSettings{});
    ASSERT_EQ(late.size(), 2u);
    EXPECT_EQ(CardNotices::message({late[0]}), late[0]) << "one event is told as it is";
    // Several notices merge into one: the title counts them, and the text joins "card: text" lines
    // with newlines in input order.
    const CardNotice both = CardNotices::message(late);
    EXPECT_EQ(both.title, "카드 알림 2건");
    EXPECT_EQ(both.text,
              "가까운카드: 다음 구간까지 40,000원 · 4일 남음\n"
              "한도카드: 이번 달 카페 할인 한도를 다 썼어요");
}

TEST(CardNoticesTest, SettingsAreStoredAndDamageReadsAsDefaults) {
    StoreEnvironment store;
    CardNoticeStore notices(store.boxes);
    // An empty store reads as the default settings.
    EXPECT_EQ(notices.read(), CardNoticeSettings{});
    const CardNoticeSettings changed{false, 30'000, 3};
    // write returns a future, and the test polls it for up to 10 seconds before reading back.
    auto written = notices.write(changed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.isFinished(); }, 10000));
    EXPECT_EQ(notices.read(), changed);
    // An amount of 0 is refused: the future finishes with std::invalid_argument, and the settings
    // written before stay in place.
    auto refused = notices.write({true, 0, 3});
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.isFinished(); }, 10000));
    EXPECT_THROW(refused.waitForFinished(), std::invalid_argument);
    EXPECT_EQ(notices.read(), changed);

    // Writes raw values under the store's own keys straight into the box, so
    // CardNoticeStore::write and its checks are never involved.
    const auto damage = [&](const char* key, const QVariant& value) {
        auto put = store.box->put(QString::fromLatin1(key), value);
        return QTest::qWaitFor([&] { return put.isFinished(); }, 10000);
    };
    // A text amount, 99 days and an integer in place of a flag are stored together, and read then
    // yields the full defaults.
    ASSERT_TRUE(damage(CardNoticeStore::keyForAmount, QStringLiteral("30000")));
    ASSERT_TRUE(damage(CardNoticeStore::keyForDays, QVariant::fromValue<qint64>(99)));
    ASSERT_TRUE(damage(CardNoticeStore::keyForEnabled, QVariant::fromValue<qint64>(1)));
    EXPECT_EQ(notices.read(), CardNoticeSettings{});
}

class CardNoticeWatcherTest : public ::testing::Test {
protected:
    // The watcher shares the fixture's boxes, so watchers made later see what earlier ones stored.
    // Its loader returns an already finished future of cards().
    CardNoticeWatcher* watcher(QObject* parent) {
        return new CardNoticeWatcher(CardNoticeStore(store.boxes),
                                     {[this] {
                                          ++loads;
                                          return QtFuture::makeReadyFuture(cards());
                                      },
                                      [] { return QDate(2021, 9, 27); }, [this] { return inFront; },
                                      [this](const std::vector<CardNotice>& notices) {
                                          ++messages;
                                          for (const CardNotice& notice : notices)
                                              shown << notice.key;
                                      }},
                                     parent);
    }
    // After the check's future finishes, processEvents runs anything queued on the event loop
    // before the assertions.
    void check(CardNoticeWatcher* watcher) {
        auto done = watcher->check();
        ASSERT_TRUE(QTest::qWaitFor([&] { return done.isFinished(); }, 10000));
        QCoreApplication::processEvents();
    }

    StoreEnvironment store;
    bool inFront = false;
    int loads = 0;
    int messages = 0;
    QStringList shown;
};

TEST_F(CardNoticeWatcherTest, EachEventOnceAndNothingWhileTheWindowIsInFront) {
    QObject owner;
    CardNoticeWatcher* first = watcher(&owner);
    // With the window in front, the check returns before calling the loader at all.
    inFront = true;
    check(first);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(loads, 0) << "nothing is read for a window in front";

    inFront = false;
    check(first);
    EXPECT_EQ(shown, QStringList({"stage/가까운카드/202109/2", "cap/한도카드/202109/카페 할인"}));
    EXPECT_EQ(messages, 1) << "events new at one check are told together";
    // A second check on the same data finds every key already shown and tells nothing.
    check(first);
    EXPECT_EQ(shown.size(), 2) << "told once";

    // Remembered across runs.
    CardNoticeWatcher* next = watcher(&owner);
    // A new watcher over the same boxes reads the two shown keys from the store and stays silent.
    check(next);
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(CardNoticeStore(store.boxes).shown().size(), 2);
}

TEST_F(CardNoticeWatcherTest, TheSwitchTurnsThemOff) {
    QObject owner;
    // Settings are written with the switch off before the watcher exists, so its first check
    // neither loads nor tells.
    auto written = CardNoticeStore(store.boxes).write({false, 50'000, 5});
    ASSERT_TRUE(QTest::qWaitFor([&] { return written.isFinished(); }, 10000));
    check(watcher(&owner));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(loads, 0);
}

}  // namespace
}  // namespace quendra
