#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>

#include "box_store.h"
#include "compare_tray.h"
#include "compare_tray_bar.h"
#include "shared_widgets.h"
#include "support/app_environment.h"

namespace quendra {
namespace {

using testing::AppEnvironment;

const CompareTrayCard kA{"KB_00100_00", "가카드"};
const CompareTrayCard kB{"KB_00107_00", "나카드"};
const CompareTrayCard kC{"KB_00121_00", "다카드"};
const CompareTrayCard kD{"KB_00128_00", "라카드"};

QAction* actionNamed(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// The box writes on the event loop: waits there for the write to finish.
bool written(QFuture<void> write) {
    return QTest::qWaitFor([&] { return write.isFinished(); }, 5000);
}

class CompareTrayTest : public ::testing::Test {
protected:
    AppEnvironment env;
};

TEST_F(CompareTrayTest, HoldsThreeCardsAndAFourthAsksWhichToReplace) {
    CompareTray tray(env.boxes);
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
    QMenu* menu = addToCompareTray(tray, kD, &context);
    ASSERT_TRUE(menu);
    QStringList choices;
    for (QAction* action : menu->actions()) {
        if (action->isEnabled() && !action->isSeparator()) choices << action->text();
    }
    EXPECT_EQ(choices,
              (QStringList{"가카드 대신 담기", "나카드 대신 담기", "다카드 대신 담기", "취소"}));
    EXPECT_EQ(tray.cards().size(), 3) << "nothing replaced before the user chooses";
    actionNamed(menu, QStringLiteral("나카드 대신 담기"))->trigger();
    EXPECT_EQ(tray.ids(), (QStringList{kA.id, kD.id, kC.id}));

    // Cancelling leaves the tray as it is.
    QMenu* again = addToCompareTray(tray, kB, &context);
    ASSERT_TRUE(again);
    actionNamed(again, QStringLiteral("취소"))->trigger();
    again->close();
    EXPECT_EQ(tray.ids(), (QStringList{kA.id, kD.id, kC.id}));
}

TEST_F(CompareTrayTest, SurvivesARestartAndADamagedValueIsIgnored) {
    {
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
    EXPECT_EQ(tray.ids(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(tray.isFull());
}

TEST_F(CompareTrayTest, TheBarShowsTheChosenCardsAndRemovesOne) {
    CompareTray tray(env.boxes);
    QWidget catalogue;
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
    EXPECT_EQ(asked, (QStringList{kA.id, kB.id}));

    ASSERT_EQ(bar->removeButtons().size(), 2);
    EXPECT_EQ(bar->removeButtons()[0]->accessibleName(), QStringLiteral("가카드 비교함에서 빼기"));
    bar->removeButtons()[0]->accessiblePress(-1);
    EXPECT_EQ(tray.ids(), QStringList{kB.id});
    EXPECT_EQ(bar->shownNames(), QStringList{"나카드"});
}

}  // namespace
}  // namespace quendra
