// An engine for tests: services are whatever the test registers.
#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "engine.h"
#include "services.h"

namespace quendra::testing {

// Stands in for the engine: the view is a member widget, arguments are whatever a test puts in
// arguments_, and plugin names and services are those given to add, in the order added.
class FakeEngine : public engine::Engine {
public:
    QWidget* view() override { return &view_; }
    QStringList arguments() const override { return arguments_; }
    QStringList pluginNames() const override { return names_; }
    // Records the status instead of ending the program; -1 means exit was never called.
    void exit(int status) override { exitStatus = status; }

    // Names and services are kept in two parallel lists; adding the same name twice lists it
    // twice.
    void add(const QString& name, std::shared_ptr<engine::Service> service) {
        names_ << name;
        services_.push_back(std::move(service));
    }
    QStringList arguments_;
    int exitStatus = -1;

protected:
    // Visits services in the order they were added.
    void forEachService(
        const std::function<void(const std::shared_ptr<engine::Service>&)>& visit) const override {
        for (const auto& s : services_) visit(s);
    }

private:
    QWidget view_;
    QStringList names_;
    std::vector<std::shared_ptr<engine::Service>> services_;
};

// Records what analytics is asked to do; core and events share one record.
struct AnalyticsRecord {
    std::vector<engine::AnalyticsOptions> initializedWith;
    QStringList events;
    bool initialized = false;
};

// initializeApp appends the options and marks the shared record initialized. It returns an already
// finished future, so code awaiting it continues at once.
class RecordingAnalyticsCore : public engine::AnalyticsCoreService {
public:
    explicit RecordingAnalyticsCore(std::shared_ptr<AnalyticsRecord> record)
        : record(std::move(record)) {}
    QFuture<void> initializeApp(const engine::AnalyticsOptions& options) override {
        record->initializedWith.push_back(options);
        record->initialized = true;
        return QtFuture::makeReadyFuture();
    }
    bool isInitialized() const override { return record->initialized; }
    std::shared_ptr<AnalyticsRecord> record;
};

// Keeps only the event names in the shared record; event parameters are dropped.
class RecordingAnalytics : public engine::AnalyticsService {
public:
    explicit RecordingAnalytics(std::shared_ptr<AnalyticsRecord> record)
        : record(std::move(record)) {}
    QFuture<void> logEvent(const QString& name, const QVariantMap&) override {
        record->events << name;
        return QtFuture::makeReadyFuture();
    }
    std::shared_ptr<AnalyticsRecord> record;
};

}  // namespace quendra::testing
