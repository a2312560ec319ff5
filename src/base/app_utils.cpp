#include "app_utils.h"

#include <QCoreApplication>
#include <QSet>

#include "app_services.h"
#include "box_store.h"
#include "firebase_options.h"
#include "frame_callbacks.h"
#include "logger_utils.h"

namespace quendra {
namespace {

const QString kAppBox = QStringLiteral("app");

// A value of another type than the key's (written by another version, or a
// damaged file) gives the key's default; the next write repairs it. So does a
// value larger than maxBytes, which is not even decoded: nothing the app
// writes comes near its key's cap.
template <typename T>
T read(const Box* box, const char* key, T fallback, QSet<QString>& warned,
       qint64 maxBytes = AppUtils::kMaxValueBytes) {
    if (!box) return fallback;  // the stores are closed (the run is ending)
    const Box::BoundedValue bounded = box->getBounded(QString::fromLatin1(key), maxBytes);
    if (bounded.tooLarge) {
        // Once per key: the value is read on every use.
        if (!warned.contains(QLatin1String(key))) {
            warned.insert(QLatin1String(key));
            qCWarning(lcBase).noquote()
                << QStringLiteral("stored value %1 is larger than %2 bytes; ignored")
                       .arg(QLatin1String(key))
                       .arg(maxBytes);
        }
        return fallback;
    }
    const std::optional<QVariant>& value = bounded.value;
    if (!value) return fallback;
    if (value->typeId() != QMetaType::fromType<T>().id()) {
        qCDebug(lcBase).noquote()
            << (QStringLiteral("preference %1 holds a %2; its default is used")
                    .arg(QLatin1String(key), QLatin1String(value->typeName())));
        return fallback;
    }
    return value->value<T>();
}

QFuture<void> writeValue(Box* box, const char* key, const QVariant& value) {
    if (!box) {
        return QtFuture::makeExceptionalFuture(std::make_exception_ptr(
            StoreError(std::string("preference ") + key + " not written: box app is closed")));
    }
    return box->put(QString::fromLatin1(key), value);
}

}  // namespace

AppUtils::AppUtils(BoxStore& store, AppServices services, RunKind kind)
    : store_(store), services_(services) {
    if (!box()) throw std::logic_error("box \"app\" must be open before AppUtils is used");
    platformsUtils_ = PlatformsUtilsImplement::createDefault(services_);
    if (kind == RunKind::Command) return;
    const auto warn = [](const std::exception& error) {
        qWarning("Unhandled asynchronous error: %s", error.what());
    };
    // A desktop has no options: said at once rather than raised through the
    // future, which rethrows it to its handler.
    auto options = DefaultFirebaseOptions::lookup(DefaultFirebaseOptions::runningPlatform());
    if (const auto* unsupported = std::get_if<UnsupportedError>(&options)) {
        warn(*unsupported);
        return;
    }
    // Started once and never awaited: the first frame does not wait for analytics.
    startAnalytics(std::get<engine::AnalyticsOptions>(options))
        .onFailed(QCoreApplication::instance(), warn);
}

void AppUtils::watchConnectivity() {
    if (watchingConnectivity_) return;
    watchingConnectivity_ = true;
    if (auto connectivity = services_.get<engine::ConnectivityService>()) {
        connectivity->subscribe([this](engine::ConnectionKind) {
            qCDebug(lcBase).noquote() << "connectivity changed";
            platformsUtils_->checkInternetConnection();
        });
    }
}

Box* AppUtils::box() const {
    // Looked up on every use: the store closes its boxes when the run ends.
    return store_.box(kAppBox);
}

int AppUtils::getThemeId() const {
    return int(read<qint64>(box(), keyForThemeId, 0, oversizedKeys_));
}

QFuture<void> AppUtils::setThemeId(int id) {
    return writeValue(box(), keyForThemeId, QVariant::fromValue<qint64>(id));
}

bool AppUtils::getUseBottomNavigationBar() const {
    return read<bool>(box(), keyForUseBottomNavigationBar, true, oversizedKeys_);
}

QFuture<void> AppUtils::setUseBottomNavigationBar(bool value) {
    qCDebug(lcBase).noquote() << value;
    return writeValue(box(), keyForUseBottomNavigationBar, value);
}

bool AppUtils::getUsePortraitCardImage() const {
    return read<bool>(box(), keyForUsePortraitCardImage, true, oversizedKeys_);
}

QFuture<void> AppUtils::setUsePortraitCardImage(bool value) {
    return writeValue(box(), keyForUsePortraitCardImage, value);
}

QFuture<void> AppUtils::setIntroPageShouldShow() {
    return writeValue(box(), keyForShouldShownIntroPage3, true);
}

QString AppUtils::getSpendingCategoryOverrides() const {
    return read<QString>(box(), keyForSpendingCategoryOverrides, QString(), oversizedKeys_,
                         kMaxSpendingCategoryOverridesBytes);
}

QFuture<void> AppUtils::setSpendingCategoryOverrides(const QString& json) {
    return writeValue(box(), keyForSpendingCategoryOverrides, json);
}

bool AppUtils::getShowSampleCards() const {
    return read<bool>(box(), keyForShowSampleCards, false, oversizedKeys_);
}

QFuture<void> AppUtils::setShowSampleCards(bool value) {
    return writeValue(box(), keyForShowSampleCards, value);
}

ThemeData AppUtils::themeDataFor(int themeId) const {
    if (!themeDataProvider_) throw std::logic_error("no theme colours are installed");
    return themeDataProvider_(themeId);
}

ThemeData AppUtils::getThemeData() const {
    return themeDataFor(getThemeId());
}

QColor AppUtils::getPointColor() const {
    return getThemeData().pointColor;
}

bool AppUtils::isMobile() const {
    const TargetPlatform platform = DefaultFirebaseOptions::runningPlatform();
    return platform == TargetPlatform::IOS || platform == TargetPlatform::Android;
}

void AppUtils::hotReload() {
    // The callback may outlive these preferences (a test's); it then does nothing.
    addPostFrameCallback(QCoreApplication::instance(),
                         [handler = std::weak_ptr<std::function<void()>>(hotReloadHandler_)] {
                             if (navigatorState().isNull()) return;
                             if (auto reload = handler.lock(); reload && *reload) (*reload)();
                         });
}

QFuture<void> AppUtils::initFirebase() {
    auto options = DefaultFirebaseOptions::lookup(DefaultFirebaseOptions::runningPlatform());
    if (const auto* unsupported = std::get_if<UnsupportedError>(&options))
        return QtFuture::makeExceptionalFuture(std::make_exception_ptr(*unsupported));
    return startAnalytics(std::get<engine::AnalyticsOptions>(options));
}

QFuture<void> AppUtils::startAnalytics(const engine::AnalyticsOptions& options) {
    auto core = services_.get<engine::AnalyticsCoreService>();
    if (!core) {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(std::runtime_error("no analytics service is registered")));
    }
    // The event's own future is part of the result, so its failure is reported too.
    return core->initializeApp(options)
        .then(QCoreApplication::instance(),
              [services = services_] {
                  auto service = services.get<engine::AnalyticsService>();
                  return service ? service->logEvent(QStringLiteral("app_open"), {})
                                 : QtFuture::makeReadyFuture();
              })
        .unwrap();
}

QPointer<QObject>& AppUtils::navigatorState() {
    static QPointer<QObject> navigator;
    return navigator;
}

std::shared_ptr<engine::AnalyticsService> AppUtils::analytics() const {
    return services_.get<engine::AnalyticsService>();
}

}  // namespace quendra
