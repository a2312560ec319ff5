// Runs the current test again in a child program with environment variables
// that must be set before the application starts (the screens' pixel ratios).
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

namespace quendra::testing {

// In the parent: starts the child, checks that the test passed there, and
// returns false. In the child: returns true, and the test goes on.
inline bool runInChildWith(const QMap<QString, QString>& variables) {
    const QString kMarker = QStringLiteral("QUENDRA_TEST_CHILD");
    if (qEnvironmentVariableIsSet(kMarker.toLatin1().constData())) return true;
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kMarker, QStringLiteral("1"));
    for (auto it = variables.begin(); it != variables.end(); ++it) {
        environment.insert(it.key(), it.value());
    }
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    EXPECT_TRUE(child.waitForFinished(60000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return false;
}

}  // namespace quendra::testing
