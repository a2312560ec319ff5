/*
 * Tests the reachability flag of PlatformsUtilsImplement by injecting its inputs: a function that
 * reports the connection kind, a host lookup that returns a QFuture, and a host name. Probe builds
 * the object, and its lambdas read Probe's fields at call time, so a test can change the kind
 * between checks. The cases show the rules: kind None sets the flag to false without a lookup, an
 * address sets it to true, a socket error sets it to false, and a missing or null address leaves
 * it as it was. Other lookup exceptions pass through the returned future and leave the flag
 * unchanged.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "platforms_utils.h"

using namespace quendra;
using engine::ConnectionKind;

namespace {

// NotAsked and NoAddress reach the default branch, which yields a ready QHostInfo with neither
// addresses nor an error.
enum class Resolution { NotAsked, Address, NoAddress, EmptyAddress, SocketError, OtherError };

// The lambdas capture this, so a Probe must outlive every object its make() creates.
struct Probe {
    ConnectionKind kind = ConnectionKind::Wifi;
    Resolution answer = Resolution::Address;
    int lookups = 0;

    std::unique_ptr<PlatformsUtilsImplement> make() {
        return std::make_unique<PlatformsUtilsImplement>(
            [this] { return kind; },
            [this](const QString&) -> QFuture<QHostInfo> {
                // Counted before the answer is chosen, so failing lookups are counted too.
                ++lookups;
                QHostInfo info;
                switch (answer) {
                    case Resolution::Address:
                        info.setAddresses({QHostAddress("93.184.216.34")});
                        break;
                    case Resolution::EmptyAddress:
                        info.setAddresses({QHostAddress()});
                        break;
                    case Resolution::SocketError:
                        info.setError(QHostInfo::HostNotFound);
                        break;
                    case Resolution::OtherError:
                        // Fails the future with an exception instead of reporting an error inside
                        // QHostInfo.
                        return QtFuture::makeExceptionalFuture<QHostInfo>(std::make_exception_ptr(
                            PlatformsUtilsImplement::LookupError("resolver broke")));
                    default:
                        break;
                }
                return QtFuture::makeReadyFuture(info);
            },
            "probe.example");
    }
};

// When the case needs the flag to start false, the loop first runs a check with kind None, which
// sets the flag to false without a lookup, and then restores the kind. For example, "wifi, no
// address keeps false" is primed to false, makes one lookup, gets no address, and stays false.
TEST(Reachability, CheckFollowsTheConnectionKindAndTheResolution) {
    struct Case {
        const char* name;
        ConnectionKind kind;
        Resolution answer;
        bool before;
        bool after;
        bool looksUp;
    };
    const Case cases[] = {
        {"none, no lookup", ConnectionKind::None, Resolution::Address, true, false, false},
        {"wifi, address", ConnectionKind::Wifi, Resolution::Address, false, true, true},
        {"mobile, address", ConnectionKind::Mobile, Resolution::Address, false, true, true},
        {"wifi, socket error", ConnectionKind::Wifi, Resolution::SocketError, true, false, true},
        {"wifi, no address keeps true", ConnectionKind::Wifi, Resolution::NoAddress, true, true,
         true},
        {"wifi, no address keeps false", ConnectionKind::Wifi, Resolution::NoAddress, false, false,
         true},
        {"wifi, empty address keeps", ConnectionKind::Wifi, Resolution::EmptyAddress, false, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe probe{c.kind, c.answer};
        auto utils = probe.make();
        if (!c.before) {
            probe.kind = ConnectionKind::None;
            utils->check().waitForFinished();
            probe.kind = c.kind;
        }
        ASSERT_EQ(utils->isOnline(), c.before);
        // Lookups are counted from here on, so only the check under test counts.
        const int lookupsBefore = probe.lookups;
        QFuture<bool> result = utils->check();
        // The result may complete through continuations on the event loop, and qWaitFor keeps that
        // loop running for up to 1000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return result.isFinished(); }, 1000));
        EXPECT_EQ(result.result(), c.after);
        EXPECT_EQ(utils->isOnline(), c.after);
        EXPECT_EQ(probe.lookups - lookupsBefore, c.looksUp ? 1 : 0);
    }
}

// Kind None and a socket error are both set, yet the flag is true and nothing is looked up, so
// construction alone never checks.
TEST(Reachability, FlagStartsTrueWithoutAnyCheck) {
    Probe probe{ConnectionKind::None, Resolution::SocketError};
    auto utils = probe.make();
    EXPECT_TRUE(utils->isOnline());
    EXPECT_EQ(probe.lookups, 0);
}

// check() rethrows LookupError when its future is waited on, and the flag stays true.
TEST(Reachability, OtherErrorsPassThroughAndKeepTheFlag) {
    Probe probe{ConnectionKind::Wifi, Resolution::OtherError};
    auto utils = probe.make();
    QFuture<bool> result = utils->check();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.isFinished(); }, 1000));
    EXPECT_THROW(result.waitForFinished(), PlatformsUtilsImplement::LookupError);
    EXPECT_TRUE(utils->isOnline());
    // The fire-and-forget form swallows it after reporting.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg) warnings << text;
        });
    utils->checkInternetConnection();
    const bool reported = QTest::qWaitFor([] { return !warnings.isEmpty(); });
    // The previous handler is restored before ASSERT_TRUE, because a failing assertion returns
    // early and would leave the test handler installed.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(reported);
    EXPECT_EQ(warnings, QStringList{"Unhandled asynchronous error: resolver broke"});
    EXPECT_TRUE(utils->isOnline());
}

}  // namespace
