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
#include "support/sample_backend_process.h"

namespace quendra::catalog_testing {

// quendra-sample-backend on a loopback port (0: any free one).
using SampleBackend = quendra::testing::SampleBackendProcess;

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
