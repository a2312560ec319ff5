/*
 * Tests the year–month picker: a parameterised suite checks the entry list built for a given date,
 * and a fixture drives the picker sheet through a shared UI environment. The fixture replaces the
 * picker's clock with its own `today` field in SetUp and restores the default clock in TearDown,
 * so entriesFor always sees a fixed date. open() writes the controller's page-model year and
 * month, shows the picker and then finds it as a child of the window. announcedMonth() waits until
 * the controller has handled queued events, then reads the month back from the page model, but
 * only if the state shows a month change or loading.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "my_card_detail_parts.h"
#include "my_card_ui_fixture.h"
#include "shared_widgets.h"
#include "year_month_picker.h"

namespace quendra {
namespace {

using testing::MyCardUiEnvironment;

// One date to build entries for, and the year string every entry must carry.
struct EntriesCase {
    QDate today;
    QString year;
};

class YearMonthEntriesTest : public ::testing::TestWithParam<EntriesCase> {};

// Fixed months of the current year, whatever today's month: also in January
// (when they all lie ahead) and in December.
TEST_P(YearMonthEntriesTest, SeptemberDownToAprilOfTheCurrentYear) {
    // Each entry carries its label, year and month as separate strings; the month has no leading
    // zero.
    const auto entries = YearMonthPicker::entriesFor(GetParam().today);
    ASSERT_EQ(entries.size(), 6);
    const QString y = GetParam().year;
    QStringList labels, months;
    for (const auto& entry : entries) {
        labels << entry.label;
        months << entry.month;
        EXPECT_EQ(entry.year, y);
    }
    // Newest first: index 0 is September and index 5 is April, which the fixture tests rely on.
    EXPECT_EQ(labels, QStringList({y + "년 9월", y + "년 8월", y + "년 7월", y + "년 6월",
                                   y + "년 5월", y + "년 4월"}));
    EXPECT_EQ(months, QStringList({"9", "8", "7", "6", "5", "4"}));
}

// One case per edge: 2027-01-03, where all six months lie ahead; 2022-09-30, the last day of the
// first listed month; and 2026-12-31, after the last listed month.
INSTANTIATE_TEST_SUITE_P(Dates, YearMonthEntriesTest,
                         ::testing::Values(EntriesCase{QDate(2027, 1, 3), "2027"},
                                           EntriesCase{QDate(2022, 9, 30), "2022"},
                                           EntriesCase{QDate(2026, 12, 31), "2026"}));

class YearMonthPickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda captures `this`, so a test can change `today` before opening and entriesFor
        // reads the new value; TearDown resets the clock so the captured pointer does not outlive
        // the fixture.
        YearMonthPicker::setClock([this] { return today; });
        // This window is the parent that open() later searches for the picker.
        env.showWindow(new QWidget);
    }
    void TearDown() override {
        YearMonthPicker::setClock({});
        // The QPointer is null if the picker is already gone, so only a living picker is deleted
        // here.
        if (picker) delete picker.data();
    }

    // Opens the picker over the window for the controller's month.
    YearMonthPicker* open(const QString& year, const QString& month) {
        env.bloc().pageModel()->year = year;
        env.bloc().pageModel()->month = month;
        // The picker is looked up rather than returned; if none is found the result is null and
        // ASSERT_TRUE(open(...)) fails, while a failed exposure only warns.
        showYearMonthPicker(env.preferences(), env.window.get(), env.bloc());
        picker = env.window->findChild<YearMonthPicker*>();
        if (picker && !QTest::qWaitForWindowExposed(picker.data())) qWarning("picker not exposed");
        return picker;
    }

    // The month the controller was asked to show, once it announced one.
    std::optional<std::pair<QString, QString>> announcedMonth() {
        // Every event the picker sent is handled.
        if (!quendra::testing::waitUntilHandled(env.bloc()))
            return std::pair{QStringLiteral("events"), QStringLiteral("not handled")};
        // Reached only once events are handled; a timeout above returns the ("events", "not
        // handled") pair, which equals neither nullopt nor any real month.
        const auto state = env.bloc().state();
        const auto* changed = dynamic_cast<const MyCardStateYearMonthChanged*>(state.get());
        const bool loading = dynamic_cast<const MyCardStateLoading*>(state.get());
        // A month-changed or a loading state counts as an announcement; any other state yields
        // nullopt.
        if (!changed && !loading) return std::nullopt;
        return std::pair{env.bloc().pageModel()->year, env.bloc().pageModel()->month};
    }

    // Mid-January 2027, so the entries are September down to April 2027.
    QDate today{2027, 1, 15};
    MyCardUiEnvironment env;
    QPointer<YearMonthPicker> picker;
};

TEST_F(YearMonthPickerTest, IsAModalSheetPreselectingTheControllersMonth) {
    // June is the fourth entry (9, 8, 7, 6), hence selected index 3 below.
    ASSERT_TRUE(open("2027", "6"));
    EXPECT_TRUE(picker->isModal());
    EXPECT_EQ(picker->findChild<QLabel*>("PickerTitle")->text(), QStringLiteral("날짜 선택"));
    ASSERT_TRUE(picker->findChild<TapArea*>("PickerCancel"));
    ASSERT_TRUE(picker->findChild<TapArea*>("PickerChoose"));
    EXPECT_EQ(picker->entries().first().label, QStringLiteral("2027년 9월"));
    EXPECT_EQ(picker->selectedIndex(), 3);
    // The selected entry alone is drawn in the primary colour.
    const QColor primary = env.preferences().getThemeData().primary;
    // Checks every row's WindowText colour: row 3 must equal the theme's primary and no other row
    // may.
    for (int i = 0; i < picker->entries().size(); ++i) {
        const QColor color = picker->entryLabel(i)->palette().color(QPalette::WindowText);
        EXPECT_EQ(color == primary, i == 3) << i;
    }
}

// Where no compositor runs, a translucent window's transparent pixels come out
// black: the sheet paints every pixel it shows and leaves its corners to a mask.
TEST_F(YearMonthPickerTest, SheetIsOpaqueWithItsTopCornersMaskedOut) {
    ASSERT_TRUE(open("2027", "6"));
    // Without translucency the rounded shape can come only from the mask.
    EXPECT_FALSE(picker->testAttribute(Qt::WA_TranslucentBackground));
    const QRegion mask = picker->mask();
    ASSERT_FALSE(mask.isEmpty());
    const QRect r = picker->rect();
    // The top corner pixels fall outside the rounded mask.
    EXPECT_FALSE(mask.contains(r.topLeft()));
    EXPECT_FALSE(mask.contains(r.topRight()));
    EXPECT_TRUE(mask.contains(r.center()));
    EXPECT_TRUE(mask.contains(r.bottomLeft()));  // square at the bottom edge
    EXPECT_TRUE(mask.contains(r.bottomRight()));
    const QImage image = picker->grab().toImage();
    // Every pixel inside the mask must be fully opaque (alpha 255); pixels outside are skipped
    // because the mask hides them.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!mask.contains(QPoint(x, y))) continue;
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
        }
    }
}

TEST_F(YearMonthPickerTest, WithoutAMatchTheFirstEntryIsSelected) {
    // The controller still shows 2022 while the clock says 2027.
    ASSERT_TRUE(open("2022", "9"));
    // 2022 matches no entry in the 2027 list, so the selection falls back to index 0.
    EXPECT_EQ(picker->selectedIndex(), 0);
    // Deleted so that the next findChild in open() returns the new picker, not this one.
    delete picker.data();
    // Same year, but October is not among September to April, so index 0 again.
    ASSERT_TRUE(open("2027", "10"));
    EXPECT_EQ(picker->selectedIndex(), 0);
}

TEST_F(YearMonthPickerTest, ChooseSendsTheSelectedMonthCancelSendsNothing) {
    // September preselects index 0; clicking row 2 (July) moves the selection without closing the
    // sheet.
    ASSERT_TRUE(open("2027", "9"));
    QTest::mouseClick(picker->entryLabel(2), Qt::LeftButton);
    EXPECT_EQ(picker->selectedIndex(), 2);
    QTest::mouseClick(picker->findChild<TapArea*>("PickerCancel"), Qt::LeftButton);
    // Passes whether the picker was deleted or only hidden.
    EXPECT_FALSE(picker && picker->isVisible());
    EXPECT_EQ(announcedMonth(), std::nullopt);
    // Cancelling also leaves the repository without any list request.
    EXPECT_TRUE(env.repository->lists.empty());

    ASSERT_TRUE(open("2027", "9"));
    // Row 5 is April, the last entry, so Choose must announce 2027 and "4".
    QTest::mouseClick(picker->entryLabel(5), Qt::LeftButton);
    QTest::mouseClick(picker->findChild<TapArea*>("PickerChoose"), Qt::LeftButton);
    EXPECT_FALSE(picker && picker->isVisible());
    EXPECT_EQ(announcedMonth(), std::pair(QStringLiteral("2027"), QStringLiteral("4")));
}

TEST_F(YearMonthPickerTest, KeysMoveTheSelectionEnterChoosesEscapeCancels) {
    // August is index 1, so a single Up reaches 0.
    ASSERT_TRUE(open("2027", "8"));
    QTest::keyClick(picker.data(), Qt::Key_Up);
    EXPECT_EQ(picker->selectedIndex(), 0);
    QTest::keyClick(picker.data(), Qt::Key_Up);  // stays at the first
    EXPECT_EQ(picker->selectedIndex(), 0);
    // Eight Downs from index 0 would overshoot the six entries; the selection clamps at 5.
    for (int i = 0; i < 8; ++i) QTest::keyClick(picker.data(), Qt::Key_Down);
    EXPECT_EQ(picker->selectedIndex(), 5);  // stops at the last
    // The selection moves to 4 before Escape, and that moved selection must not be announced.
    QTest::keyClick(picker.data(), Qt::Key_Up);
    QTest::keyClick(picker.data(), Qt::Key_Escape);
    EXPECT_FALSE(picker && picker->isVisible());
    EXPECT_EQ(announcedMonth(), std::nullopt);

    ASSERT_TRUE(open("2027", "8"));
    // From August (index 1), Down selects July (index 2) and Return chooses it.
    QTest::keyClick(picker.data(), Qt::Key_Down);
    QTest::keyClick(picker.data(), Qt::Key_Return);
    EXPECT_FALSE(picker && picker->isVisible());
    EXPECT_EQ(announcedMonth(), std::pair(QStringLiteral("2027"), QStringLiteral("7")));
}

}  // namespace
}  // namespace quendra
