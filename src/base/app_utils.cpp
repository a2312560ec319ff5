#include "app_utils.h"

#include <QCoreApplication>

#include "app_services.h"
#include "box_store.h"
#include "firebase_options.h"
#include "frame_callbacks.h"
#include "logger_utils.h"

namespace quendra {
namespace {

std::unique_ptr<AppUtils>& singleton() {
    static std::unique_ptr<AppUtils> instance;
    return instance;
}

AppUtils::ThemeDataProvider& themeDataProvider() {
    static AppUtils::ThemeDataProvider provider;
    return provider;
}

std::function<void()>& hotReloadHandler() {
    static std::function<void()> handler;
    return handler;
}

const QString kAppBox = QStringLiteral("app");

// A value of another type than the key's (written by another version, or a
// damaged file) gives the key's default; the next write repairs it.
template <typename T>
T read(const Box* box, const char* key, T fallback) {
    if (!box) return fallback;  // the stores are closed (the run is ending)
    const std::optional<QVariant> value = box->get(QString::fromLatin1(key));
    if (!value) return fallback;
    if (value->typeId() != QMetaType::fromType<T>().id()) {
        LoggerUtils::shared().d(QStringLiteral("preference %1 holds a %2; its default is used")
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

AppUtils& AppUtils::shared() {
    auto& instance = singleton();
    if (!instance) instance.reset(new AppUtils);
    return *instance;
}

void AppUtils::resetForTesting() {
    singleton().reset();
}

AppUtils::AppUtils() {
    if (!box()) throw std::logic_error("box \"app\" must be open before AppUtils is used");
    platformsUtils_ = PlatformsUtilsImplement::createDefault();
    // Started once and never awaited: the first frame does not wait for analytics.
    initFirebase().onFailed(QCoreApplication::instance(), [](const std::exception& error) {
        qWarning("Unhandled asynchronous error: %s", error.what());
    });
    if (auto connectivity = AppServices::get<engine::ConnectivityService>()) {
        connectivity->subscribe([this](engine::ConnectionKind) {
            LoggerUtils::shared().d("connectivity changed");
            platformsUtils_->checkInternetConnection();
        });
    }
}

Box* AppUtils::box() const {
    // Looked up on every use: the store closes its boxes when the run ends.
    return BoxStore::instance().box(kAppBox);
}

int AppUtils::getThemeId() const {
    return int(read<qint64>(box(), keyForThemeId, 0));
}

QFuture<void> AppUtils::setThemeId(int id) {
    return writeValue(box(), keyForThemeId, QVariant::fromValue<qint64>(id));
}

bool AppUtils::getUseBottomNavigationBar() const {
    return read<bool>(box(), keyForUseBottomNavigationBar, true);
}

QFuture<void> AppUtils::setUseBottomNavigationBar(bool value) {
    LoggerUtils::shared().d(value);
    return writeValue(box(), keyForUseBottomNavigationBar, value);
}

bool AppUtils::getUsePortraitCardImage() const {
    return read<bool>(box(), keyForUsePortraitCardImage, true);
}

QFuture<void> AppUtils::setUsePortraitCardImage(bool value) {
    return writeValue(box(), keyForUsePortraitCardImage, value);
}

QFuture<void> AppUtils::setIntroPageShouldShow() {
    return writeValue(box(), keyForShouldShownIntroPage3, true);
}

QString AppUtils::getSpendingCategoryOverrides() const {
    return read<QString>(box(), keyForSpendingCategoryOverrides, QString());
}

QFuture<void> AppUtils::setSpendingCategoryOverrides(const QString& json) {
    return writeValue(box(), keyForSpendingCategoryOverrides, json);
}

void AppUtils::setThemeDataProvider(ThemeDataProvider provider) {
    themeDataProvider() = std::move(provider);
}

void AppUtils::setHotReloadHandler(std::function<void()> handler) {
    hotReloadHandler() = std::move(handler);
}

ThemeData AppUtils::themeDataFor(int themeId) {
    const ThemeDataProvider& provider = themeDataProvider();
    if (!provider) throw std::logic_error("no theme colours are installed");
    return provider(themeId);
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
    FrameCallbacks::shared().addPostFrameCallback([] {
        if (naviagatorState().isNull()) return;
        if (const auto& handler = hotReloadHandler()) handler();
    });
}

QFuture<void> AppUtils::initFirebase() {
    engine::AnalyticsOptions options;
    try {
        options = DefaultFirebaseOptions::currentPlatform();
    } catch (...) {
        return QtFuture::makeExceptionalFuture(std::current_exception());
    }
    auto core = AppServices::get<engine::AnalyticsCoreService>();
    if (!core) {
        return QtFuture::makeExceptionalFuture(
            std::make_exception_ptr(std::runtime_error("no analytics service is registered")));
    }
    // The event's own future is part of the result, so its failure is reported too.
    return core->initializeApp(options)
        .then(QCoreApplication::instance(),
              [] {
                  auto service = analytics();
                  return service ? service->logEvent(QStringLiteral("app_open"), {})
                                 : QtFuture::makeReadyFuture();
              })
        .unwrap();
}

QPointer<QObject>& AppUtils::naviagatorState() {
    static QPointer<QObject> navigator;
    return navigator;
}

std::shared_ptr<engine::AnalyticsService> AppUtils::analytics() {
    return AppServices::get<engine::AnalyticsService>();
}

}  // namespace quendra
