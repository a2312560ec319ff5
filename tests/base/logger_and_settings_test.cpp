/*
 * Checks logging and deployment settings only through their outside effects. Logging is tested by
 * running separate probe programs, built in a development flavour and a release flavour, and
 * reading what each writes to standard output and standard error. Settings are tested by writing
 * small INI-style files into temporary folders and passing a hand-built process environment to
 * DeploymentSettings::load. A load with no path and an empty environment serves as the baseline of
 * built-in defaults, so each value can be traced to its source: environment over file over
 * defaults.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "deployment_settings.h"
#include "support/printers.h"

using namespace quendra;

namespace {

// Keeps the two streams apart so a test can require that each one is empty.
struct ProbeOutput {
    QByteArray out;
    QByteArray err;
};

// The probe binary is found by appending the flavour to the build's bin folder. EXPECT_* is used
// rather than ASSERT_*, because gtest's ASSERT macros only work in functions that return void. A
// probe that hangs fails after 10 seconds, and its output is then whatever it had written by that
// point.
ProbeOutput runProbe(const char* flavour) {
    QProcess probe;
    probe.start(QStringLiteral(QUENDRA_BIN_DIR "/quendra-logger-probe-%1").arg(flavour), {});
    EXPECT_TRUE(probe.waitForFinished(10000));
    EXPECT_EQ(probe.exitCode(), 0);
    return {probe.readAllStandardOutput(), probe.readAllStandardError()};
}

// The development probe must write its message, the number 42 and the VERBOSE level to stderr. The
// release probe must write nothing to either stream, and any leaked stderr text is printed with
// the failure.
TEST(LoggerUtils, DevelopmentBuildLogsAndReleaseBuildWritesNothing) {
    const ProbeOutput dev = runProbe("dev");
    EXPECT_TRUE(dev.err.contains("probe message"));
    EXPECT_TRUE(dev.err.contains("42"));
    EXPECT_TRUE(dev.err.contains("VERBOSE"));

    const ProbeOutput release = runProbe("release");
    EXPECT_TRUE(release.out.isEmpty());
    EXPECT_TRUE(release.err.isEmpty()) << release.err.toStdString();
}

// The file sets the base URL, the token and the probe host, and the environment replaces the token
// and adds the card-data URL. The client code and key filler appear in neither, so they must equal
// the defaults.
TEST(DeploymentSettings, EnvironmentOverridesTheFileWhichOverridesTheDefaults) {
    QTemporaryDir dir;
    const QString config = dir.filePath("quendra.conf");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[api]\nbaseUrl=https://file.example/proxy/card\ntoken=file-token\n"
        "[probe]\nhost=probe.file.example\n");
    file.close();

    QProcessEnvironment env;
    env.insert("QUENDRA_API_TOKEN", "env-token");
    env.insert("QUENDRA_MY_CARD_DATA_URL", "https://env.example/my");

    // A default-constructed QProcessEnvironment is empty, so these defaults depend only on what is
    // built in.
    const DeploymentSettings defaults = DeploymentSettings::load(QString(), QProcessEnvironment());
    const DeploymentSettings s = DeploymentSettings::load(config, env);
    EXPECT_EQ(s.apiBaseUrl, "https://file.example/proxy/card");
    EXPECT_EQ(s.apiToken, "env-token");
    EXPECT_EQ(s.probeHost, "probe.file.example");
    EXPECT_EQ(s.myCardDataUrl, "https://env.example/my");
    EXPECT_EQ(s.clientCode, defaults.clientCode);
    EXPECT_EQ(s.keyFiller, defaults.keyFiller);
    // The file's base URL is accepted with the same /proxy/card path that the default ends with.
    EXPECT_TRUE(defaults.apiBaseUrl.endsWith("/proxy/card"));

    // A missing file changes nothing.
    const DeploymentSettings none = DeploymentSettings::load(dir.filePath("absent.conf"), {});
    EXPECT_EQ(none.apiToken, defaults.apiToken);
}

TEST(DeploymentSettings, TheAnswerSizeLimitIsAPositiveNumber) {
    const DeploymentSettings defaults = DeploymentSettings::load(QString(), QProcessEnvironment());
    // 8 * 1024 * 1024 is 8,388,608 bytes.
    EXPECT_EQ(defaults.maxResponseBytes, 8 * 1024 * 1024);

    QTemporaryDir dir;
    const QString config = dir.filePath("quendra.conf");
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[api]\nmaxResponseBytes=2000000\n");
    file.close();
    EXPECT_EQ(DeploymentSettings::load(config, {}).maxResponseBytes, 2'000'000);

    // The variable wins; a value that is not a positive number reads as 0,
    // which the back-end access refuses to work with.
    const struct {
        const char* value;
        qint64 limit;
    } cases[] = {{"3000000", 3'000'000},
                 {" 4096 ", 4096},
                 {"0", 0},
                 {"-5", 0},
                 {"8MB", 0},
                 {"", 0},
                 {"1e6", 0}};
    // Each case is loaded over the same file, so the environment value replaces the file's
    // 2,000,000. For example, " 4096 " gives 4096 because surrounding spaces are accepted. "8MB",
    // "1e6", "-5" and "" fall to 0, not back to the file value or the default.
    for (const auto& c : cases) {
        QProcessEnvironment env;
        env.insert("QUENDRA_MAX_RESPONSE_BYTES", c.value);
        EXPECT_EQ(DeploymentSettings::load(config, env).maxResponseBytes, c.limit) << c.value;
    }
}

// The built-in token must be exactly 40 lowercase hex digits, and the key filler exactly one
// character.
TEST(DeploymentSettings, BuiltInTokenAndClientCodeHaveTheirForms) {
    const DeploymentSettings defaults = DeploymentSettings::load(QString(), QProcessEnvironment());
    static const QRegularExpression token(QStringLiteral("^[0-9a-f]{40}$"));
    // The lookahead fixes the length at 7 characters, and the rest allows exactly one uppercase
    // letter with digits on either side.
    static const QRegularExpression clientCode(QStringLiteral("^(?=.{7}$)[0-9]*[A-Z][0-9]*$"));
    EXPECT_TRUE(token.match(defaults.apiToken).hasMatch());
    EXPECT_TRUE(clientCode.match(defaults.clientCode).hasMatch());
    EXPECT_EQ(defaults.keyFiller.size(), 1);
}

}  // namespace
