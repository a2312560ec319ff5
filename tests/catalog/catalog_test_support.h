// Shared pieces of the catalogue tests: the sample back-end on a loopback
// port, fresh boxes, a repository pointed at the back-end, a state recorder.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app/app_utils.h"
#include "app/bloc.h"
#include "app/deployment_settings.h"
#include "app/firebase_options.h"
#include "backend/api_manager.h"
#include "backend/card_repository.h"
#include "catalog/search_context_manager.h"
#include "store/box_store.h"
#include "support/printers.h"

namespace quendra::catalog_testing {

// quendra-sample-backend on a loopback port (0: any free one).
class SampleBackend {
public:
    explicit SampleBackend(QStringList extraArgs = {}, int port = 0) {
        process_.setProgram(QStringLiteral(QUENDRA_BIN_DIR "/quendra-sample-backend"));
        process_.setArguments(QStringList{QStringLiteral("--port"), QString::number(port)} +
                              extraArgs);
        process_.setStandardErrorFile(QProcess::nullDevice());
        process_.start();
        if (!process_.waitForStarted(5000)) throw std::runtime_error("back-end did not start");
        QByteArray output;
        while (!output.contains('\n')) {
            if (!process_.waitForReadyRead(10000)) {
                throw std::runtime_error("back-end printed no address");
            }
            output += process_.readAllStandardOutput();
        }
        static const QRegularExpression listening(QStringLiteral("listening on (\\S+):(\\d+) "));
        const auto match = listening.match(QString::fromUtf8(output));
        if (!match.hasMatch()) throw std::runtime_error("unexpected back-end output");
        origin_ = match.captured(1) + QLatin1Char(':') + match.captured(2);
        port_ = match.captured(2).toInt();
    }
    ~SampleBackend() {
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }
    int port() const { return port_; }
    QString baseUrl(const QString& fault = {}) const {
        return origin_ + (fault.isEmpty() ? QString() : QStringLiteral("/fault/") + fault) +
               QStringLiteral("/proxy/card");
    }

private:
    QProcess process_;
    QString origin_;
    int port_ = 0;
};

// A loopback port nobody listens on (for a dead back-end that comes alive later).
inline int unusedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

inline DeploymentSettings settingsFor(const QString& baseUrl) {
    DeploymentSettings settings = DeploymentSettings::load(QString(), QProcessEnvironment());
    settings.apiBaseUrl = baseUrl;
    return settings;
}

// The search context of the run back to nothing typed, nothing selected.
inline void resetSearchContext() {
    SearchContextManager& context = SearchContextManager::instance();
    context.keyword.clear();
    context.lastSearchResult.reset();
    context.collectedCards.clear();
    for (auto& row : context.searchOptions) {
        for (SearchOption& option : row) option.isSelected = false;
    }
}

inline SearchOption catalogueOption(const QString& label) {
    for (const auto& row : SearchContextManager::instance().searchOptions) {
        for (const SearchOption& option : row) {
            if (option.label == label && !option.isCategoryTitle) return option;
        }
    }
    throw std::logic_error("no option " + label.toStdString());
}

// Boxes "cache" and "app" in a temporary folder and fresh preferences.
class FreshStore {
public:
    FreshStore() {
        BoxStore::instance().closeAll();
        BoxStore::instance().init(dir_.path());
        BoxStore::instance().openBox(QStringLiteral("cache"), true).waitForFinished();
        BoxStore::instance().openBox(QStringLiteral("app"), false).waitForFinished();
        // Preferences start analytics, which needs a platform with options.
        DefaultFirebaseOptions::overridePlatformForTesting(TargetPlatform::MacOS);
        AppUtils::resetForTesting();
        resetSearchContext();
    }
    ~FreshStore() {
        resetSearchContext();
        AppUtils::resetForTesting();
        DefaultFirebaseOptions::overridePlatformForTesting(std::nullopt);
        BoxStore::instance().closeAll();
    }

private:
    QTemporaryDir dir_;
};

// Records the class names of the states a controller delivers.
template <typename B>
class StateRecorder {
public:
    explicit StateRecorder(B& bloc) : bloc_(bloc) {
        QObject::connect(&bloc, &BlocBase::stateChanged, &context_,
                         [this] { states.push_back(bloc_.state()); });
    }
    std::vector<typename B::StatePtr> states;

    QStringList names() const {
        QStringList list;
        for (const auto& state : states) list << state->toString();
        return list;
    }
    bool waitForCount(size_t count, int timeoutMs = 15000) {
        return QTest::qWaitFor([&] { return states.size() >= count; }, timeoutMs);
    }

private:
    B& bloc_;
    QObject context_;
};

inline QString instance(const char* name) {
    return QStringLiteral("Instance of '%1'").arg(QLatin1String(name));
}

}  // namespace quendra::catalog_testing
