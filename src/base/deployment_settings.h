// Settings fixed per deployment: built-in defaults from the build, overridden by
// a config file in the user's config folder, overridden by QUENDRA_* variables.
#pragma once

#include <QProcessEnvironment>
#include <QString>

#include "services.h"

namespace quendra {

struct DeploymentSettings {
    QString apiBaseUrl;     // ends in "/proxy/card"
    QString apiToken;       // secret: never logged
    QString clientCode;     // secret: never logged
    QString keyFiller;      // secret: never logged
    QString myCardDataUrl;  // base of <base>/<qd_card_id>.json
    QString webVersionUrl;
    QString probeHost;
    QString caCertificates;  // PEM file of extra authorities, may be empty
    engine::AnalyticsOptions androidAnalytics;
    engine::AnalyticsOptions appleAnalytics;
    QString analyticsEndpoint;  // empty: events are recorded locally only
    // Largest answer body read from the back-end or a document address; a
    // longer one is cut off and fails. 0 when the configured value is not a
    // positive whole number.
    qint64 maxResponseBytes = 0;

    // The settings in force for this run (loaded once on first use).
    static const DeploymentSettings& current();
    // Built-in defaults, then configFile (INI; skipped when absent), then env.
    static DeploymentSettings load(const QString& configFile, const QProcessEnvironment& env);
    // The config file looked at by current().
    static QString defaultConfigFile();
};

}  // namespace quendra
