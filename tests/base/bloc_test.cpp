/*
 * Tests how the Bloc controller schedules events, drops repeated equal states, notifies observers,
 * behaves after close, and how the registry creates instances. TestBloc maps three event kinds to
 * handlers that emit Text or FixedError states, either at once or from single-shot timers. Every
 * delivered change appends the current text to seen. The fixture installs a RecordingObserver that
 * collects the change lines the default observer would format. Most tests call settled before
 * checking, so handlers and their timers have all finished.
 */
#include <gtest/gtest.h>

#include <QPromise>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "bloc.h"
#include "bloc_registry.h"
#include "default_observer.h"
#include "support/printers.h"
#include "support/test_support.h"

using namespace quendra;

namespace {

// A small controller with one kind of each scheduling.
struct TestEvent : BlocEvent {};
// Registered with plain on<Concurrent>, so it uses the default scheduling; tag becomes the emitted
// Text value and delayMs is passed to later.
struct Concurrent : TestEvent {
    Concurrent(QString tag, int delayMs) : tag(std::move(tag)), delayMs(delayMs) {}
    QString tag;
    int delayMs;
};
// Registered with EventScheduling::Restartable; its handler emits "tag:start" at once and then tag
// through later.
struct Restartable : TestEvent {
    Restartable(QString tag, int delayMs) : tag(std::move(tag)), delayMs(delayMs) {}
    QString tag;
    int delayMs;
};
// Its handler emits a FixedError at once.
struct Fixed : TestEvent {};

struct TestState : BlocState {};
struct Text : TestState {
    explicit Text(QString value) : value(std::move(value)) {}
    QString value;
    QString toString() const override { return instanceText("Text"); }
};
// The one state kind with value equality.
struct FixedError : TestState {
    QString toString() const override { return instanceText("FixedError"); }
    // Any FixedError equals any other FixedError, so consecutive ones are delivered once. Text
    // does not override equals, and the StatesWithoutValueEquality test shows equal Text values
    // are still delivered.
    bool equals(const BlocState& other) const override {
        return dynamic_cast<const FixedError*>(&other) != nullptr;
    }
};

class TestBloc : public Bloc<TestEvent, TestState> {
public:
    explicit TestBloc(StatePtr initial = std::make_shared<Text>("initial"))
        : Bloc("TestBloc", std::move(initial)) {
        on<Concurrent>([this](const auto& e, const EmitterPtr& emitter) {
            later(e->tag, e->delayMs, emitter);
        });
        on<Restartable>(
            [this](const auto& e, const EmitterPtr& emitter) {
                (*emitter)(std::make_shared<Text>(e->tag + ":start"));
                later(e->tag, e->delayMs, emitter);
            },
            EventScheduling::Restartable);
        on<Fixed>([](const auto&, const EmitterPtr& emitter) {
            (*emitter)(std::make_shared<FixedError>());
        });
        // seen records only delivered changes, so the initial state never appears in it.
        connect(this, &BlocBase::stateChanged, this, [this] { seen << text(); });
    }

    // Gives a Text's value; any other state gives its toString, e.g. instanceText("FixedError")
    // for a FixedError.
    QString text() const {
        auto t = std::dynamic_pointer_cast<const Text>(state());
        return t ? t->value : state()->toString();
    }
    QStringList seen;
    // Counts single-shot timers started by later that have not fired yet; settled waits for it to
    // reach zero.
    int timersRunning = 0;

private:
    // A negative delay emits at once, inside the handler.
    void later(const QString& tag, int delayMs, const EmitterPtr& emitter) {
        if (delayMs < 0) return (*emitter)(std::make_shared<Text>(tag));
        ++timersRunning;
        // The timer uses this as its context and copies the emitter, so the delayed emission still
        // has it after the handler has returned.
        QTimer::singleShot(delayMs, this, [this, tag, emitter] {
            --timersRunning;
            (*emitter)(std::make_shared<Text>(tag));
        });
    }
};

// Every event added so far has run its handler, and every handler's delayed
// emission has come (delivered or, from a replaced handler, not).
bool settled(TestBloc& bloc) {
    // waitUntilHandled alone is not enough, because a handler counts as run before its timer
    // fires.
    return quendra::testing::waitUntilHandled(bloc) &&
           QTest::qWaitFor([&] { return bloc.timersRunning == 0; });
}

// Records every change line the default observer would write.
class RecordingObserver : public BlocObserver {
public:
    // Formats each change with DefaultObserver::changeLine, so the tests can compare exact output
    // without writing to a stream.
    void onChange(const BlocBase& bloc, const BlocState& current, const BlocState& next) override {
        lines << DefaultObserver::changeLine(bloc, current, next);
    }
    QStringList lines;
};

class BlocTest : public ::testing::Test {
protected:
    // Each test starts with the recording observer installed; TearDown removes it so a later test
    // does not reach this destroyed fixture member.
    void SetUp() override { BlocObserver::install(&observer); }
    void TearDown() override { BlocObserver::install(nullptr); }
    RecordingObserver observer;
};

// add only queues the event: right after it returns, nothing has been seen and the state is still
// the initial one.
TEST_F(BlocTest, EventsAreHandledAfterAddReturns) {
    TestBloc bloc;
    bloc.add<Restartable>("a", 50);
    EXPECT_TRUE(bloc.seen.isEmpty());
    EXPECT_EQ(bloc.text(), "initial");
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    // Only "a:start" appears, because waitUntilHandled returns before the 50 ms timer emits "a".
    EXPECT_EQ(bloc.seen, QStringList{"a:start"});
}

// Both handlers run at the same time, so the 5 ms timer for fast emits before the 60 ms timer for
// slow.
TEST_F(BlocTest, ConcurrentHandlersInterleave) {
    TestBloc bloc;
    bloc.add<Concurrent>("slow", 60);
    bloc.add<Concurrent>("fast", 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bloc.seen.size() == 2; }, 2000));
    EXPECT_EQ(bloc.seen, (QStringList{"fast", "slow"}));
}

// The handler for new replaces the one for old before old's 60 ms timer fires; that late emission
// is then not delivered.
TEST_F(BlocTest, RestartableEventReplacesTheRunningHandler) {
    TestBloc bloc;
    bloc.add<Restartable>("old", 60);
    bloc.add<Restartable>("new", 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.seen.contains("new"); }, 2000));
    ASSERT_TRUE(settled(bloc));  // the replaced handler's timer too
    // The replaced handler started, but its late result changes nothing.
    EXPECT_EQ(bloc.seen, (QStringList{"old:start", "new:start", "new"}));
    EXPECT_EQ(bloc.text(), "new");
}

// Restarting applies only within one event kind: r2 cancels r1, but the Concurrent handler still
// delivers "other".
TEST_F(BlocTest, RestartingOneKindLeavesOtherKindsRunning) {
    TestBloc bloc;
    bloc.add<Concurrent>("other", 30);
    bloc.add<Restartable>("r1", 60);
    bloc.add<Restartable>("r2", 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return bloc.seen.contains("other"); }, 2000));
    ASSERT_TRUE(settled(bloc));
    EXPECT_TRUE(bloc.seen.contains("other"));
    EXPECT_FALSE(bloc.seen.contains("r1"));
}

// The second Fixed equals the first and is dropped. "x" comes in between, so the third Fixed
// differs from the current state and is delivered: 3 changes and 3 observer lines.
TEST_F(BlocTest, EqualStatesAreDeliveredOnceInARow) {
    TestBloc bloc;
    bloc.add<Fixed>();
    bloc.add<Fixed>();
    bloc.add<Concurrent>("x", -1);
    bloc.add<Fixed>();
    ASSERT_TRUE(settled(bloc));
    const QString fixed = instanceText("FixedError");
    EXPECT_EQ(bloc.seen, (QStringList{fixed, "x", fixed}));
    EXPECT_EQ(observer.lines.size(), 3);
}

// The first Fixed equals the initial FixedError and is dropped; the second follows "x" and is
// delivered.
TEST_F(BlocTest, AFirstEmissionEqualToTheInitialStateIsNotDelivered) {
    TestBloc bloc(std::make_shared<FixedError>());
    bloc.add<Fixed>();
    bloc.add<Concurrent>("x", -1);
    bloc.add<Fixed>();
    ASSERT_TRUE(settled(bloc));
    EXPECT_EQ(bloc.seen, (QStringList{"x", instanceText("FixedError")}));
    EXPECT_EQ(observer.lines.size(), 2);
}

// A delay of 0 still goes through a timer, and each of the two equal Text states is delivered.
TEST_F(BlocTest, StatesWithoutValueEqualityAreAlwaysDelivered) {
    TestBloc bloc;
    bloc.add<Concurrent>("same", 0);
    bloc.add<Concurrent>("same", 0);
    ASSERT_TRUE(settled(bloc));
    EXPECT_EQ(bloc.seen, (QStringList{"same", "same"}));
}

// "a" gives a Text to Text line; the first Fixed gives Text to FixedError; the second Fixed is
// dropped, so no third line appears.
TEST_F(BlocTest, ObserverWritesOneLinePerDeliveredChange) {
    TestBloc bloc;
    bloc.add<Concurrent>("a", -1);
    bloc.add<Fixed>();
    bloc.add<Fixed>();
    ASSERT_TRUE(settled(bloc));
    EXPECT_EQ(
        observer.lines,
        (QStringList{
            "TestBloc Change { currentState: Instance of 'Text', nextState: Instance of 'Text' }",
            "TestBloc Change { currentState: Instance of 'Text', nextState: Instance of "
            "'FixedError' }"}));
}

TEST_F(BlocTest, DefaultObserverWritesToItsStream) {
    char buffer[512] = {};
    // The size leaves the last byte of the zeroed buffer untouched, so the buffer stays terminated
    // for EXPECT_STREQ.
    std::FILE* stream = fmemopen(buffer, sizeof buffer - 1, "w");
    ASSERT_NE(stream, nullptr);
    DefaultObserver printer(stream);
    BlocObserver::install(&printer);
    TestBloc bloc;
    bloc.add<Fixed>();
    ASSERT_TRUE(settled(bloc));
    // Closing flushes the written line into buffer before the comparison.
    std::fclose(stream);
    EXPECT_STREQ(buffer,
                 "TestBloc Change { currentState: Instance of 'Text', nextState: Instance of "
                 "'FixedError' }\n");
}

// close comes after the handler has run but before its 20 ms timer fires; the Fixed added after
// close is ignored as well.
TEST_F(BlocTest, ClosedControllerIgnoresEventsAndLateStates) {
    TestBloc bloc;
    bloc.add<Concurrent>("late", 20);
    ASSERT_TRUE(quendra::testing::waitUntilHandled(bloc));
    bloc.close();
    bloc.add<Fixed>();
    // The handler's late emission comes and changes nothing.
    ASSERT_TRUE(settled(bloc));
    EXPECT_TRUE(bloc.seen.isEmpty());
}

// The factory runs only on the first lookup, and later lookups return the same instance; after
// closeAll, a lookup throws std::logic_error.
TEST_F(BlocTest, RegistryCreatesOnFirstLookupAndKeepsTheInstance) {
    BlocRegistry registry;
    int created = 0;
    registry.registerFactory<TestBloc>([&] {
        ++created;
        return std::make_unique<TestBloc>();
    });
    EXPECT_FALSE(registry.isCreated<TestBloc>());
    EXPECT_EQ(created, 0);
    TestBloc& first = registry.lookup<TestBloc>();
    TestBloc& second = registry.lookup<TestBloc>();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(created, 1);
    registry.closeAll();
    EXPECT_THROW(registry.lookup<TestBloc>(), std::logic_error);
}

}  // namespace
