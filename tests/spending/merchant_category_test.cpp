/*
 * Checks the table that sorts merchant names into spending categories. Every merchant in the
 * sample approvals must get its expected category, names map by keyword to a kind of shop and its
 * category, a chosen category outranks the kind, and the category list is fixed.
 * MerchantCategoryPreferenceTest backs the table with the preferences store, where choices sit as
 * text under kKey. Those tests check that a choice is written through a returned future, survives
 * closing and reopening the box, and is dropped when it equals the table's own category. They also
 * check that invalid choices are refused and that damaged stored text is ignored or overwritten.
 */
#include <gtest/gtest.h>

#include <QSet>
#include <QTest>

#include "app_utils.h"
#include "box_store.h"
#include "merchant_category.h"
#include "spending/spending_test_support.h"
#include "support/test_support.h"

namespace quendra {
namespace {

// Box key under which the chosen categories are stored.
const QString kKey = QString::fromLatin1(AppUtils::keyForSpendingCategoryOverrides);

// Waits for a store write; true when it reached the disk.
bool written(QFuture<void> future) {
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 10000)) return false;
    try {
        future.waitForFinished();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TEST(MerchantCategoryTableTest, EverySampleMerchantHasTheExpectedCategory) {
    // Merchants deliberately left to "기타" would be listed here; there are none.
    const QSet<QString> deliberatelyOther;
    const MerchantCategoryTable table;
    QSet<QString> seen;
    // Collects the distinct merchant names over all months of the sample approvals.
    for (const auto& [month, approvals] : testing::rawApprovalsByMonth()) {
        for (const auto& approval : approvals) seen.insert(approval.merchant);
    }
    ASSERT_FALSE(seen.isEmpty());
    const auto& expected = testing::expectedSampleCategories();
    for (const QString& merchant : seen) {
        const auto it = expected.find(merchant);
        // ASSERT stops the test at a merchant that is missing from the expected map, so new sample
        // data needs an entry in expectedSampleCategories.
        ASSERT_NE(it, expected.end()) << "a new sample merchant: " << merchant.toStdString();
        EXPECT_EQ(table.categoryOf(merchant), it->second) << merchant.toStdString();
        if (!deliberatelyOther.contains(merchant)) {
            EXPECT_NE(table.categoryOf(merchant), MerchantCategoryTable::kOther);
        }
    }
}

// Each row gives a merchant, its kind and its category. A name that matches nothing has an empty
// kind and the category 기타.
TEST(MerchantCategoryTableTest, EachMerchantIsAKindOfShopInOneCategory) {
    const MerchantCategoryTable table;
    const struct {
        const char* merchant;
        const char* kind;
        const char* category;
    } cases[] = {
        {"GS25 역삼점", "편의점", "마트/편의점"},
        {"이마트24 삼성점", "편의점", "마트/편의점"},
        {"이마트 성수점", "대형마트", "마트/편의점"},
        {"서울교통공사", "대중교통", "교통"},
        {"코레일", "철도", "교통"},
        {"KTX 서울역", "철도", "교통"},
        {"카카오T", "택시", "교통"},
        {"쿠팡이츠", "배달앱", "외식"},
        {"쿠팡", "온라인쇼핑", "쇼핑"},
        {"교보문고 광화문점", "서점", "교육"},
        {"넷플릭스", "구독·OTT", "영화/문화"},
        {"KT 통신요금", "통신", "통신"},
        {"처음 보는 가게", "", "기타"},
    };
    for (const auto& c : cases) {
        const MerchantClass found = table.classOf(QString::fromUtf8(c.merchant));
        EXPECT_EQ(found.kind, QString::fromUtf8(c.kind)) << c.merchant;
        EXPECT_EQ(found.category, QString::fromUtf8(c.category)) << c.merchant;
        // categoryOf must agree with the category found by classOf.
        EXPECT_EQ(table.categoryOf(QString::fromUtf8(c.merchant)), found.category) << c.merchant;
    }
    // Every kind belongs to one of the expenses tab's categories.
    for (const QString& kind : MerchantCategoryTable::kinds()) {
        EXPECT_TRUE(MerchantCategoryTable::isCategory(MerchantCategoryTable::categoryOfKind(kind)));
        EXPECT_NE(MerchantCategoryTable::categoryOfKind(kind), MerchantCategoryTable::kOther);
    }
}

TEST(MerchantCategoryTableTest, AChosenCategoryOutranksTheKind) {
    MerchantCategoryTable table;
    const QString merchant = QStringLiteral("코레일");
    table.setCategory(merchant, QStringLiteral("여행/항공"));
    // With a chosen category the kind is empty and the category is the chosen one.
    EXPECT_EQ(table.classOf(merchant), (MerchantClass{QString(), QStringLiteral("여행/항공")}));
    // Back in its own category it is rail again.
    table.setCategory(merchant, QStringLiteral("교통"));
    EXPECT_EQ(table.classOf(merchant),
              (MerchantClass{QStringLiteral("철도"), QStringLiteral("교통")}));
}

// Rows cover the longest matching keyword winning, letter case, ignored spaces, a keyword inside
// another word not matching, and the empty name.
TEST(MerchantCategoryTableTest, KeywordsMatchAsUsersWriteNames) {
    const MerchantCategoryTable table;
    const struct {
        const char* merchant;
        const char* category;
    } cases[] = {
        {"쿠팡이츠 강남", "외식"},  // the longer keyword wins over 쿠팡 (쇼핑)
        {"쿠팡 로켓배송", "쇼핑"},      {"gs25 삼성점", "마트/편의점"},  // letter case
        {"GS 칼텍스 판교", "주유"},                                      // spaces are ignored
        {"삼성스마트스토어", "기타"},  // "마트" inside another word is no mart
        {"대한항공 인천", "여행/항공"}, {"서울대학교병원", "의료"},     {"", "기타"},
        {"처음 보는 가게", "기타"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(table.categoryOf(QString::fromUtf8(c.merchant)), QString::fromUtf8(c.category))
            << c.merchant;
    }
}

TEST(MerchantCategoryTableTest, CategoriesAreTheBenefitCategoriesAndOther) {
    // Twelve categories in a fixed order, ending with 기타.
    EXPECT_EQ(MerchantCategoryTable::categories(),
              QStringList({"교통", "쇼핑", "주유", "외식", "커피/간식", "마트/편의점", "통신",
                           "영화/문화", "여행/항공", "교육", "의료", "기타"}));
}

class MerchantCategoryPreferenceTest : public ::testing::Test {
protected:
    testing::StoreEnvironment store;

    // The raw stored text under kKey, or an empty string when nothing is stored.
    QString stored() const {
        const auto value = store.box->get(kKey);
        return value ? value->toString() : QString();
    }
};

TEST_F(MerchantCategoryPreferenceTest, ChoiceWinsIsStoredAndSurvivesARestart) {
    const QString merchant = QStringLiteral("스타벅스 강남R점");
    {
        // The table lives only in this scope, so after it ends only the store holds the choice.
        MerchantCategoryTable table(MerchantCategoryTable::preferencesStore(store.preferences()));
        EXPECT_EQ(table.categoryOf(merchant), QStringLiteral("커피/간식"));
        auto write = table.setCategory(merchant, QStringLiteral("외식"));
        EXPECT_EQ(table.categoryOf(merchant), QStringLiteral("외식"));
        // Waits on the future that setCategory returned, so the choice is on disk before it is
        // checked.
        EXPECT_TRUE(written(write));
        // Other merchants keep the table's category.
        EXPECT_EQ(table.categoryOf(QStringLiteral("이디야커피")), QStringLiteral("커피/간식"));
    }
    EXPECT_TRUE(stored().contains(merchant));
    // A new run: the store is closed and opened again from its file.
    ASSERT_TRUE(store.box->flush());
    store.boxes.closeAll();
    store.boxes.init(store.dir.path());
    store.box = store.boxes.openBox(QStringLiteral("app"), false).result();
    AppUtils preferences(store.boxes, AppServices());
    const MerchantCategoryTable again(MerchantCategoryTable::preferencesStore(preferences));
    EXPECT_EQ(again.categoryOf(merchant), QStringLiteral("외식"));
    // Surrounding spaces are ignored, so the padded name finds the same choice.
    EXPECT_EQ(again.categoryOf(QStringLiteral(" 스타벅스 강남R점 ")), QStringLiteral("외식"));
}

TEST_F(MerchantCategoryPreferenceTest, ChoosingTheTablesCategoryAgainRemovesTheChoice) {
    MerchantCategoryTable table(MerchantCategoryTable::preferencesStore(store.preferences()));
    const QString merchant = QStringLiteral("코레일");
    // The write is not awaited here; overrideOf already reflects the choice in memory.
    table.setCategory(merchant, QStringLiteral("여행/항공"));
    ASSERT_TRUE(table.overrideOf(merchant));
    EXPECT_TRUE(written(table.setCategory(merchant, QStringLiteral("교통"))));
    EXPECT_FALSE(table.overrideOf(merchant));
    // The stored text no longer names the merchant at all.
    EXPECT_FALSE(stored().contains(merchant));
    EXPECT_EQ(table.categoryOf(merchant), QStringLiteral("교통"));
}

TEST_F(MerchantCategoryPreferenceTest, UnknownCategoryOrNamelessMerchantIsRefused) {
    MerchantCategoryTable table(MerchantCategoryTable::preferencesStore(store.preferences()));
    // An unknown category and a blank name both throw invalid_argument and leave nothing in memory
    // or in the store.
    EXPECT_THROW(table.setCategory(QStringLiteral("코레일"), QStringLiteral("간식")),
                 std::invalid_argument);
    EXPECT_THROW(table.setCategory(QStringLiteral("  "), QStringLiteral("교통")),
                 std::invalid_argument);
    EXPECT_TRUE(table.overrides().isEmpty());
    EXPECT_TRUE(stored().isEmpty());
}

TEST_F(MerchantCategoryPreferenceTest, DamagedStoredChoicesAreIgnored) {
    // Each row is stored text and the choices that must survive it. In the object row, one entry
    // has a number for its value, one an unknown category and one an empty name, so only the
    // single valid text entry is kept.
    const struct {
        const char* text;
        std::vector<std::pair<const char*, const char*>> kept;
    } cases[] = {
        {"not json at all {", {}},
        {"[\"코레일\", \"쇼핑\"]", {}},
        {"\"코레일\"", {}},
        {"{\"코레일\": 5, \"쿠팡\": \"없는 분류\", \"\": \"쇼핑\", \"요기요\": \"쇼핑\"}",
         {{"요기요", "쇼핑"}}},
        {"{\"코레일\": \"여행/항공\"", {}},  // cut off
    };
    for (const auto& c : cases) {
        store.box->put(kKey, QString::fromUtf8(c.text));
        const MerchantCategoryTable table(
            MerchantCategoryTable::preferencesStore(store.preferences()));
        EXPECT_EQ(table.overrides().size(), qsizetype(c.kept.size())) << c.text;
        for (const auto& [merchant, category] : c.kept) {
            EXPECT_EQ(table.categoryOf(QString::fromUtf8(merchant)), QString::fromUtf8(category));
        }
        // Damaged text never changes the table's own category for this merchant.
        EXPECT_EQ(table.categoryOf(QStringLiteral("코레일")), QStringLiteral("교통")) << c.text;
    }
    // A value of another type than text is the preference's default.
    store.box->put(kKey, QVariant::fromValue<qint64>(7));
    EXPECT_TRUE(MerchantCategoryTable(MerchantCategoryTable::preferencesStore(store.preferences()))
                    .overrides()
                    .isEmpty());
}

TEST_F(MerchantCategoryPreferenceTest, AChoiceOverADamagedValueRepairsIt) {
    // Unparseable text is stored first. Making a choice rewrites the value, so a fresh table reads
    // the new choice back.
    store.box->put(kKey, QStringLiteral("{{{"));
    MerchantCategoryTable table(MerchantCategoryTable::preferencesStore(store.preferences()));
    EXPECT_TRUE(written(table.setCategory(QStringLiteral("쿠팡"), QStringLiteral("외식"))));
    const MerchantCategoryTable again(MerchantCategoryTable::preferencesStore(store.preferences()));
    EXPECT_EQ(again.categoryOf(QStringLiteral("쿠팡")), QStringLiteral("외식"));
}

}  // namespace
}  // namespace quendra
