/*
 * Tests addPostFrameCallback: its callback runs after events already posted, never inside the call
 * itself, only once, and not at all when its context is destroyed first or is null.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <memory>

#include "frame_callbacks.h"

namespace quendra {
namespace {

TEST(PostFrameCallbackTest, RunsAfterWhatIsAlreadyQueuedNeverAtOnce) {
    QObject context;
    QStringList order;
    QMetaObject::invokeMethod(
        &context, [&] { order << "queued earlier"; }, Qt::QueuedConnection);
    addPostFrameCallback(&context, [&] { order << "callback"; });
    EXPECT_TRUE(order.isEmpty());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(order, QStringList({"queued earlier", "callback"}));
    // Once only.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(order.size(), 2);
}

TEST(PostFrameCallbackTest, DroppedWhenItsContextIsGoneOrMissing) {
    int runs = 0;
    auto context = std::make_unique<QObject>();
    addPostFrameCallback(context.get(), [&] { ++runs; });
    // Destroying the context before the posted events are processed must drop its pending
    // callback.
    context.reset();
    addPostFrameCallback(nullptr, [&] { ++runs; });
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace quendra
