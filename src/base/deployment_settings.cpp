/*
 * Builds the deployment settings in three layers: the build's defaults, then an INI file, then
 * environment variables, each later layer replacing only the keys it actually holds. Text settings
 * and number settings are driven by two tables that pair a file key and a variable name with a
 * member pointer, so load applies every row the same way. The result for the run is loaded once
 * and cached by current().
 */
#include "deployment_settings.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "deployment_defaults.h"

namespace quendra {
namespace {

// Ties one text setting to its INI key, its environment variable and the DeploymentSettings member
// it fills.
struct Binding {
    const char* configKey;
    const char* envName;
    QString DeploymentSettings::*field;
};

// caCertificates has no built-in default, so it stays empty unless the file or the environment
// sets it; the analytics options have no row here, so only the build's defaults fill them.
const Binding kBindings[] = {
    {"api/baseUrl", "QUENDRA_API_BASE_URL", &DeploymentSettings::apiBaseUrl},
    {"api/token", "QUENDRA_API_TOKEN", &DeploymentSettings::apiToken},
    {"api/clientCode", "QUENDRA_CLIENT_CODE", &DeploymentSettings::clientCode},
    {"api/keyFiller", "QUENDRA_KEY_FILLER", &DeploymentSettings::keyFiller},
    {"api/caCertificates", "QUENDRA_CA_CERTIFICATES", &DeploymentSettings::caCertificates},
    {"myCard/dataUrl", "QUENDRA_MY_CARD_DATA_URL", &DeploymentSettings::myCardDataUrl},
    {"web/versionUrl", "QUENDRA_WEB_VERSION_URL", &DeploymentSettings::webVersionUrl},
    {"probe/host", "QUENDRA_PROBE_HOST", &DeploymentSettings::probeHost},
    {"analytics/endpoint", "QUENDRA_ANALYTICS_ENDPOINT", &DeploymentSettings::analyticsEndpoint},
};

// Number settings: the text as configured, read at the end.
struct NumberBinding {
    const char* configKey;
    const char* envName;
    qint64 DeploymentSettings::*field;
};

// Each number goes through positiveNumber, so a bad or non-positive value in a later layer yields
// 0 rather than keeping the earlier layer's value.
const NumberBinding kNumberBindings[] = {
    {"api/maxResponseBytes", "QUENDRA_MAX_RESPONSE_BYTES", &DeploymentSettings::maxResponseBytes},
};

// A positive whole number, or 0.
qint64 positiveNumber(const QString& text) {
    bool ok = false;
    // Surrounding spaces are allowed: " 4096 " gives 4096, while "4k", "-5" or "" give 0.
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok && value > 0 ? value : 0;
}

DeploymentSettings builtInDefaults() {
    DeploymentSettings s;
    s.apiBaseUrl = QStringLiteral(QUENDRA_DEFAULT_API_BASE_URL);
    s.apiToken = QStringLiteral(QUENDRA_DEFAULT_API_TOKEN);
    s.clientCode = QStringLiteral(QUENDRA_DEFAULT_CLIENT_CODE);
    s.keyFiller = QStringLiteral(QUENDRA_DEFAULT_KEY_FILLER);
    s.myCardDataUrl = QStringLiteral(QUENDRA_DEFAULT_MY_CARD_DATA_URL);
    s.webVersionUrl = QStringLiteral(QUENDRA_DEFAULT_WEB_VERSION_URL);
    s.probeHost = QStringLiteral(QUENDRA_DEFAULT_PROBE_HOST);
    s.analyticsEndpoint = QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_ENDPOINT);
    s.maxResponseBytes = positiveNumber(QStringLiteral(QUENDRA_DEFAULT_MAX_RESPONSE_BYTES));

    // Both platform blocks share the project, sender and bucket values; the last two fields are
    // nullopt for Android and filled from the build for Apple.
    const QString projectId = QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_PROJECT_ID);
    const QString senderId = QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_SENDER_ID);
    const QString bucket = QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_BUCKET);
    s.androidAnalytics = {QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_ANDROID_API_KEY),
                          QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_ANDROID_APP_ID),
                          senderId,
                          projectId,
                          bucket,
                          std::nullopt,
                          std::nullopt};
    s.appleAnalytics = {QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_APPLE_API_KEY),
                        QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_APPLE_APP_ID),
                        senderId,
                        projectId,
                        bucket,
                        QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_IOS_CLIENT_ID),
                        QStringLiteral(QUENDRA_DEFAULT_ANALYTICS_IOS_BUNDLE_ID)};
    return s;
}

}  // namespace

DeploymentSettings DeploymentSettings::load(const QString& configFile,
                                            const QProcessEnvironment& env) {
    DeploymentSettings s = builtInDefaults();
    // An empty path or a file that does not exist skips this layer without any message.
    if (!configFile.isEmpty() && QFileInfo::exists(configFile)) {
        QSettings file(configFile, QSettings::IniFormat);
        for (const Binding& b : kBindings) {
            const QString key = QString::fromLatin1(b.configKey);
            // A key present in the file replaces the default even when its value is empty.
            if (file.contains(key)) s.*(b.field) = file.value(key).toString();
        }
        for (const NumberBinding& b : kNumberBindings) {
            const QString key = QString::fromLatin1(b.configKey);
            if (file.contains(key)) s.*(b.field) = positiveNumber(file.value(key).toString());
        }
    }
    // The environment is applied after the file, so a variable wins over both; a variable that is
    // set but empty still clears the setting.
    for (const Binding& b : kBindings) {
        const QString name = QString::fromLatin1(b.envName);
        if (env.contains(name)) s.*(b.field) = env.value(name);
    }
    for (const NumberBinding& b : kNumberBindings) {
        const QString name = QString::fromLatin1(b.envName);
        if (env.contains(name)) s.*(b.field) = positiveNumber(env.value(name));
    }
    return s;
}

QString DeploymentSettings::defaultConfigFile() {
    // Empty when the platform reports no config folder, and load then skips the file layer.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return dir.isEmpty() ? QString() : dir + QStringLiteral("/quendra/quendra.conf");
}

const DeploymentSettings& DeploymentSettings::current() {
    // A function-local static, so the file and environment are read on the first call only; later
    // changes to either are not seen during the run.
    static const DeploymentSettings settings =
        load(defaultConfigFile(), QProcessEnvironment::systemEnvironment());
    return settings;
}

}  // namespace quendra
