// Shared pieces of the catalogue tests: the sample back-end on a loopback
// port, fresh boxes and services, a repository pointed at the back-end, a
// state recorder.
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

#include "api_manager.h"
#include "app_utils.h"
#include "bloc.h"
#include "box_store.h"
#include "cache_manager.h"
#include "card_repository.h"
#include "deployment_settings.h"
#include "firebase_options.h"
#include "search_context_manager.h"
#include "support/printers.h"
#include "support/sample_backend_process.h"
#include "support/screen_environment.h"
#include "support/test_support.h"

namespace quendra::catalog_testing {

// quendra-sample-backend on a loopback port (0: any free one).
using SampleBackend = quendra::testing::SampleBackendProcess;

// A loopback port nobody listens on (for a dead back-end that comes alive later).
inline int unusedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

using testing::settingsFor;

// The option of the catalogue (nothing selected) with this label.
inline SearchOption catalogueOption(const QString& label) {
    for (const auto& row : SearchOption::catalogue()) {
        for (const SearchOption& option : row) {
            if (option.label == label && !option.isCategoryTitle) return option;
        }
    }
    throw std::logic_error("no option " + label.toStdString());
}

// Boxes "cache" and "app" in a temporary folder, fresh preferences, the
// response cache, an empty search context and what the screens are handed.
class FreshStore : public testing::ScreenEnvironment {
public:
    CacheManager cache{boxes};
    SearchContextManager search;

    // A manager for the back-end at baseUrl over this store's cache.
    std::unique_ptr<APIManager> api(const QString& baseUrl) {
        return std::make_unique<APIManager>(settingsFor(baseUrl), cache);
    }
};

using testing::StateRecorder;

// A controller of type B on a repository pointed at a back-end address, with
// a recorder of its states.
template <typename B>
struct BlocHarness {
    BlocHarness(FreshStore& store, const QString& baseUrl)
        : api(settingsFor(baseUrl), store.cache),
          repository(std::make_shared<CardRepository>(api, store.search)),
          bloc(repository),
          recorder(bloc) {}
    APIManager api;
    std::shared_ptr<CardRepository> repository;
    B bloc;
    StateRecorder<B> recorder;
};

// Waits for the answer to a request the client sends now. Answers the
// back-end wrote before it have been read and handled by then.
inline bool settle(APIManager& api, const SampleBackend& backend) {
    QFuture<Json> probe = api.getJsonObject(QUrl(backend.origin() + QStringLiteral("/health")));
    return QTest::qWaitFor([&] { return probe.isFinished(); }, 15000);
}

inline QString instance(const char* name) {
    return QStringLiteral("Instance of '%1'").arg(QLatin1String(name));
}

}  // namespace quendra::catalog_testing
