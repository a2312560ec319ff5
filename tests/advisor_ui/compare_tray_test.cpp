/*
 * Exercises CompareTray, which holds at most three chosen cards and stores them in the app box.
 * The tests also cover what is built on it: the replace menu from addToCompareTray,
 * CompareTrayBar, and snack bar messages. Each test gets a fresh AppEnvironment whose boxes hold
 * the stored tray. Writes finish on the event loop, so tests wait on the future from lastWrite or
 * put before reading back through a new CompareTray. Widget tests show a parent first, since the
 * bar's visibility, geometry and painted pixels depend on it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>

#include "box_store.h"
#include "compare_tray.h"
#include "compare_tray_bar.h"
#include "shared_widgets.h"
#include "snack_bar.h"
#include "support/app_environment.h"

namespace quendra {
namespace {

using testing::AppEnvironment;

// Four cards, one more than the tray can hold.
const CompareTrayCard kA{"KB_00100_00", "가카드"};
const CompareTrayCard kB{"KB_00107_00", "나카드"};
const CompareTrayCard kC{"KB_00121_00", "다카드"};
const CompareTrayCard kD{"KB_00128_00", "라카드"};

// First action whose text matches exactly, or nullptr.
QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// The box writes on the event loop: waits there for the write to finish.
bool written(QFuture<void> write) {
    // True once the write finishes within 5000 ms, false on timeout; callers assert it.
    return QTest::qWaitFor([&] { return write.isFinished(); }, 5000);
}

class CompareTrayTest : public ::testing::Test {
protected:
    AppEnvironment env;
};

TEST_F(CompareTrayTest, HoldsThreeCardsAndAFourthAsksWhichToReplace) {
    CompareTray tray(env.boxes);
    // Results in order: Added, Added, AlreadyIn for a repeat, Added, then Full for the fourth
    // card.
    EXPECT_EQ(tray.add(kA), CompareTray::AddResult::Added);
    EXPECT_EQ(tray.add(kB), CompareTray::AddResult::Added);
    EXPECT_EQ(tray.add(kA), CompareTray::AddResult::AlreadyIn);
    EXPECT_EQ(tray.add(kC), CompareTray::AddResult::Added);
    EXPECT_EQ(tray.add(kD), CompareTray::AddResult::Full);
    EXPECT_EQ(tray.ids(), (QStringList{kA.id, kB.id, kC.id})) << "a full tray changes nothing";

    // "비교에 담기" on a fourth card opens the question; choosing 나카드 puts
    // the new card in its place.
    QWidget context;
    context.show();
    // With the tray full, the menu offers one replace choice per held card in tray order, plus
    // cancel; the tray changes only when an action fires.
    QMenu* menu = addToCompareTray(tray, kD, &context);
    ASSERT_TRUE(menu);
    QStringList choices;
    for (QAction* action : menu->actions()) {
        if (action->isEnabled() && !action->isSeparator()) choices << action->text();
    }
    EXPECT_EQ(choices,
              (QStringList{"가카드 대신 담기", "나카드 대신 담기", "다카드 대신 담기", "취소"}));
    EXPECT_EQ(tray.cards().size(), 3) << "nothing replaced before the user chooses";
    // The new card takes the replaced card's position, so B's slot becomes D and the order A, D, C
    // is kept.
    actionNamed(menu, QStringLiteral("나카드 대신 담기"))->trigger();
    EXPECT_EQ(tray.ids(), (QStringList{kA.id, kD.id, kC.id}));

    // Cancelling leaves the tray as it is.
    QMenu* again = addToCompareTray(tray, kB, &context);
    ASSERT_TRUE(again);
    actionNamed(again, QStringLiteral("취소"))->trigger();
    // Cancel is triggered and the menu closed, and the tray is left as A, D, C.
    again->close();
    EXPECT_EQ(tray.ids(), (QStringList{kA.id, kD.id, kC.id}));
}

TEST_F(CompareTrayTest, SurvivesARestartAndADamagedValueIsIgnored) {
    {
        // The tray is destroyed at the end of this scope, after its last write has finished;
        // adding A and C, removing A and adding B leaves C then B.
        CompareTray tray(env.boxes);
        tray.add(kA);
        tray.add(kC);
        tray.remove(kA.id);
        tray.add(kB);
        ASSERT_TRUE(written(tray.lastWrite()));
    }
    // A new run reads the box again.
    CompareTray restarted(env.boxes);
    EXPECT_EQ(restarted.cards(), (QList<CompareTrayCard>{kC, kB}));

    Box* box = env.boxes.box(QStringLiteral("app"));
    const QString key = QString::fromLatin1(CompareTray::keyForCompareCards);
    // Not JSON, an object instead of an array, a repeated id, a numeric id, and a plain integer;
    // each makes a new tray start empty.
    const QVariant damaged[] = {
        QStringLiteral("not json"),
        QStringLiteral(R"({"id":"A","name":"가"})"),
        QStringLiteral(R"([{"id":"A","name":"가"},{"id":"A","name":"가"}])"),
        QStringLiteral(R"([{"id":1,"name":"가"}])"),
        QVariant::fromValue<qint64>(3),
    };
    for (const QVariant& value : damaged) {
        ASSERT_TRUE(written(box->put(key, value)));
        CompareTray tray(env.boxes);
        EXPECT_TRUE(tray.cards().isEmpty()) << value.toString().toStdString();
        // The damaged value is replaced by the next change, not kept.
        tray.add(kA);
        ASSERT_TRUE(written(tray.lastWrite()));
        EXPECT_EQ(CompareTray(env.boxes).ids(), QStringList{kA.id});
    }
}

TEST_F(CompareTrayTest, AStoredTrayOfMoreThanThreeCardsKeepsTheFirstThree) {
    Box* box = env.boxes.box(QStringLiteral("app"));
    ASSERT_TRUE(
        written(box->put(QString::fromLatin1(CompareTray::keyForCompareCards),
                         QStringLiteral(R"([{"id":"A","name":"가"},{"id":"B","name":"나"},)"
                                        R"({"id":"C","name":"다"},{"id":"D","name":"라"}])"))));
    CompareTray tray(env.boxes);
    // Of four stored cards the first three are kept, and the tray counts as full.
    EXPECT_EQ(tray.ids(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(tray.isFull());
}

TEST_F(CompareTrayTest, TheBarShowsTheChosenCardsAndRemovesOne) {
    CompareTray tray(env.boxes);
    QWidget catalogue;
    // The bar is parented to the catalogue. It stays hidden while the tray is empty, and its
    // compare button is enabled only once two cards are in.
    auto* bar = new CompareTrayBar(tray, &catalogue);
    catalogue.show();
    EXPECT_FALSE(bar->isVisible()) << "an empty tray shows no bar";
    tray.add(kA);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(bar->compareButton()->isEnabled()) << "one card is nothing to compare";
    tray.add(kB);
    EXPECT_EQ(bar->shownNames(), (QStringList{"가카드", "나카드"}));
    ASSERT_TRUE(bar->compareButton()->isEnabled());

    QStringList asked;
    QObject::connect(bar, &CompareTrayBar::compareRequested,
                     [&asked](const QStringList& ids) { asked = ids; });
    bar->compareButton()->click();
    // compareRequested carries the tray ids in order.
    EXPECT_EQ(asked, (QStringList{kA.id, kB.id}));

    ASSERT_EQ(bar->removeButtons().size(), 2);
    EXPECT_EQ(bar->removeButtons()[0]->accessibleName(), QStringLiteral("가카드 비교함에서 빼기"));
    // accessiblePress on the first remove button takes that card out of the tray, and the bar's
    // names follow.
    bar->removeButtons()[0]->accessiblePress(-1);
    EXPECT_EQ(tray.ids(), QStringList{kB.id});
    EXPECT_EQ(bar->shownNames(), QStringList{"나카드"});
}

// Every message the window's snack bar showed or holds.
QStringList snackMessages(QWidget* window) {
    // The current message first, then the queued ones in order.
    SnackBarMessenger* messenger = SnackBarMessenger::of(window);
    QStringList messages = messenger->queued();
    if (messenger->current()) messages.prepend(messenger->current()->message());
    return messages;
}

// "비교에 담기" where the tray is out of sight: the first press says it worked,
// a second that the card is in already.
TEST_F(CompareTrayTest, AddingSaysSoInASnackBar) {
    CompareTray tray(env.boxes);
    QWidget detail;
    detail.resize(400, 600);
    detail.show();
    // When the tray has room no menu is returned: the card is added and a snack bar reports the
    // count out of three.
    EXPECT_EQ(addToCompareTray(tray, kA, &detail), nullptr);
    // The snack bar shows after the next frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !snackMessages(&detail).isEmpty(); }, 5000));
    EXPECT_EQ(snackMessages(&detail), QStringList{"비교함에 담았어요. (1/3)"});
    // The same card again adds nothing, and a second message says it is already in.
    addToCompareTray(tray, kA, &detail);
    EXPECT_TRUE(QTest::qWaitFor([&] { return snackMessages(&detail).size() == 2; }, 5000));
    EXPECT_EQ(snackMessages(&detail),
              (QStringList{"비교함에 담았어요. (1/3)", "이미 비교함에 담긴 카드예요."}));
}

// One card cannot be compared, and the button looks it: grey, not the theme's fill.
TEST_F(CompareTrayTest, CompareButtonLooksDisabledWithOneCard) {
    CompareTray tray(env.boxes);
    QWidget catalogue;
    catalogue.resize(800, 200);
    auto* bar = new CompareTrayBar(tray, &catalogue);
    bar->setGeometry(0, 0, 800, bar->height());
    catalogue.show();
    tray.add(kA);
    QPushButton* button = bar->compareButton();
    ASSERT_FALSE(button->isEnabled());
    // A point of the button's face clear of its text.
    const QPoint face(3, button->height() / 2);
    const QColor disabled = button->grab().toImage().pixelColor(face);
    tray.add(kB);
    ASSERT_TRUE(button->isEnabled());
    const QColor enabled = button->grab().toImage().pixelColor(face);
    // The enabled face is painted in the palette's Highlight colour.
    EXPECT_EQ(enabled, catalogue.palette().color(QPalette::Highlight));
    EXPECT_NE(disabled, enabled);
    // Far apart, not a shade: the sum of the channel differences.
    const int distance = std::abs(disabled.red() - enabled.red()) +
                         std::abs(disabled.green() - enabled.green()) +
                         std::abs(disabled.blue() - enabled.blue());
    EXPECT_GT(distance, 96) << disabled.name().toStdString() << " vs "
                            << enabled.name().toStdString();
}

// Names the chips cannot hold end in "…"; at any width nothing is cut mid-letter.
TEST_F(CompareTrayTest, LongNamesAreElidedAtEveryWidth) {
    CompareTray tray(env.boxes);
    const QList<CompareTrayCard> cards{{"KB_00100_00", "신한카드 Deep Dream 체크"},
                                       {"KB_00107_00", "신한카드 Mr.Life 플러스"},
                                       {"KB_00121_00", "신한카드 YOLO Tasty"}};
    for (const CompareTrayCard& card : cards) tray.add(card);
    // Each width gets a new catalogue and bar over the same full tray.
    for (const int width : {360, 480, 800, 1280}) {
        SCOPED_TRACE(width);
        QWidget catalogue;
        catalogue.resize(width, 200);
        auto* bar = new CompareTrayBar(tray, &catalogue);
        bar->setGeometry(0, 0, width, bar->height());
        catalogue.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&catalogue));
        // Pending layout and paint events are processed before the drawn names and geometry are
        // read.
        QApplication::processEvents();
        // The compare button must end within the bar's width.
        EXPECT_LE(bar->compareButton()->geometry().right(), width);
        const QStringList drawn = bar->drawnNames();
        ASSERT_EQ(drawn.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Whole, or a beginning of the name followed by "…".
            const QString& shown = drawn[i];
            const bool whole = shown == cards[i].name;
            // An elided name ends in U+2026 and, with that character removed, is a prefix of the
            // full name.
            const bool elided =
                shown.endsWith(QChar(0x2026)) && cards[i].name.startsWith(shown.chopped(1));
            EXPECT_TRUE(whole || elided) << shown.toStdString();
            // At 360 pixels none of the three names fits whole, so each must be elided.
            if (width == 360) {
                EXPECT_TRUE(elided) << shown.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace quendra
