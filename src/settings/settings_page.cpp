/*
 * Builds the settings tab as a scrollable column of grouped sections read from AppUtils, and
 * rebuilds the whole column on every applyPreferences. Tiles and switches call an AppUtils setter,
 * pass the returned future to watchWrite, and usually ask for a hotReload at once. If a write
 * fails, the page rebuilds and reloads again so the stored value is shown. The title bar exists
 * only while the bottom-navigation preference is on. The lookup methods at the end search the
 * current content by tile title, and the version text is cached once per process for every page.
 */
#include "settings_page.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>

#include "app_services.h"
#include "app_utils.h"
#include "deployment_settings.h"
#include "pixmap_label.h"
#include "services.h"
#include "settings_list.h"
#include "settings_log.h"
#include "settings_style.h"
#include "title_bar.h"
#include "uiutils.h"

namespace quendra {
namespace {

// Function-local static shared by every SettingsPage in the process; empty until a
// PackageInfoService answers, and cleared only by resetVersionForTesting.
std::optional<QString>& versionCache() {
    static std::optional<QString> version;
    return version;
}

// The title is both the tile's text and the key checkedTheme and tile use to find it; id is what
// setThemeId writes and getThemeId is compared with.
struct ThemeEntry {
    QString title;
    int id;
};

// The array order is the order of the theme tiles on screen.
const std::array<ThemeEntry, 3>& themes() {
    static const std::array<ThemeEntry, 3> all = {
        ThemeEntry{QStringLiteral("기본 테마"), 0},
        ThemeEntry{QStringLiteral("한결 테마"), 1},
        ThemeEntry{QStringLiteral("다온 테마"), 2},
    };
    return all;
}

}  // namespace

// The layout is created with this as parent, so the page owns it; applyPreferences runs here so
// title bar and content exist as soon as the page is constructed.
SettingsPage::SettingsPage(AppUtils& preferences, WebPageOpener openWebPage, QWidget* parent)
    : QWidget(parent),
      preferences_(preferences),
      openWebPage_(std::move(openWebPage)),
      layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("SettingsPage"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    applyPreferences();
}

// The continuation uses the application object as context, so it outlives the page; the QPointer
// lets it skip the page once that is deleted. Successful writes are not observed.
void SettingsPage::watchWrite(QFuture<void> written) {
    QPointer<SettingsPage> self(this);
    written.onFailed(QCoreApplication::instance(),
                     [self, preferences = &preferences_](const std::exception& error) {
                         qCDebug(lcSettings).noquote()
                             << (QStringLiteral("preference not stored: %1").arg(error.what()));
                         // The box went back to the stored value: show that value, here and
                         // everywhere.
                         if (self) self->applyPreferences();
                         // Reloads even when the page is gone, through the preferences pointer
                         // that the header requires to outlive the page.
                         preferences->hotReload();
                     });
}

// The opener is not called when it is empty or the address fails strict parsing; either case, or
// the opener returning false, shows kWebPageFailedSnackBar.
void SettingsPage::openWebVersion(const QString& openedMessage) {
    const QUrl address(DeploymentSettings::current().webVersionUrl, QUrl::StrictMode);
    const bool opened = openWebPage_ && address.isValid() && openWebPage_(address);
    if (!opened) qCDebug(lcSettings).noquote() << QStringLiteral("web version not opened");
    UIUtils::showSnackBar(this, opened ? openedMessage : kWebPageFailedSnackBar);
}

// Only an answer from the package service is cached, so the fallback is asked again until the
// service is registered, and later calls then return the service's version.
QString SettingsPage::appVersion(const AppServices& services) {
    if (versionCache()) return *versionCache();
    if (auto info = services.get<engine::PackageInfoService>()) {
        versionCache() = info->version();
        return *versionCache();
    }
    // No package information registered (yet): the program's own version.
    return QCoreApplication::applicationVersion();
}

void SettingsPage::resetVersionForTesting() {
    versionCache().reset();
}

// The content is rebuilt from scratch each time; the new widget replaces the old one at the same
// layout position, so it stays below the title bar.
void SettingsPage::applyPreferences() {
    const bool wantTitleBar = preferences_.getUseBottomNavigationBar();
    // Deleting titleBar_ nulls the QPointer, so a later call with the preference on creates a
    // fresh one.
    if (wantTitleBar && !titleBar_) {
        titleBar_ =
            new TitleBar(preferences_, QStringLiteral("더보기"), /*implyBackButton=*/false, this);
        // Index 0 keeps the title bar above the content even when it is added after the content.
        layout_->insertWidget(0, titleBar_);
    } else if (!wantTitleBar && titleBar_) {
        // In the top-tab style the tab bar is the screen's top.
        delete titleBar_;
    }
    QWidget* next = buildContent();
    if (content_) {
        // The old content is hidden and only scheduled for deletion, so a handler still running
        // inside it is not destroyed under it.
        layout_->replaceWidget(content_, next);
        content_->hide();
        content_->deleteLater();
    } else {
        // The first content takes all spare height (stretch 1).
        layout_->addWidget(next, 1);
    }
    content_ = next;
}

// The builder is kept and called on every rebuild, so it must return a new section each time; the
// previous one goes away with the old content.
void SettingsPage::addSection(std::function<SettingsSection*()> builder) {
    extraSections_ << std::move(builder);
    applyPreferences();
}

// Fixed sections come first, then the added ones in the order addSection received them; the
// trailing stretch keeps a short list at the top.
QWidget* SettingsPage::buildContent() {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("SettingsList"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, settings_style::kSettingsBottomSpace);
    column->setSpacing(0);
    column->addWidget(basicInfoSection());
    column->addWidget(testSection());
    column->addWidget(uiSection());
    column->addWidget(themeSection());
    for (const auto& builder : extraSections_) column->addWidget(builder());
    column->addStretch();

    auto* frame = new MaxWidthBox(list, QMargins());
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(settings_style::kSettingsBackground));
    frame->setPalette(palette);

    // The scroll area has no parent here; the layout takes it over in applyPreferences.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("SettingsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(frame);
    return scroll;
}

SettingsSection* SettingsPage::basicInfoSection() {
    auto* section = new SettingsSection(QStringLiteral("기본 정보"));
    // The version tile has no action; for a version 1.2.3 it reads "v1.2.3".
    section->addTile(new SettingsTile(QStringLiteral("app_shortcut"),
                                      QStringLiteral("v") + appVersion(preferences_.services()), {},
                                      nullptr, nullptr));
    section->addTile(new SettingsTile(QStringLiteral("start"), QStringLiteral("인트로 페이지"), {},
                                      nullptr, [this] {
                                          qCDebug(lcSettings).noquote() << "intro page requested";
                                          // hotReload runs right away without waiting for the
                                          // write; a failed write triggers a second reload through
                                          // watchWrite.
                                          watchWrite(preferences_.setIntroPageShouldShow());
                                          preferences_.hotReload();
                                      }));
    section->addTile(new SettingsTile(QStringLiteral("apps"), QStringLiteral("앱 다운로드"), {},
                                      nullptr, nullptr));
    // Both web tiles use the same icon and open the same address; only the snack-bar message
    // differs.
    section->addTile(new SettingsTile(QStringLiteral("web"), QStringLiteral("웹버전(웹뷰) 열기"),
                                      {}, nullptr, [this] { openWebVersion(kWebViewSnackBar); }));
    // No iframe host on the desktop: the entry opens the same web version.
    section->addTile(new SettingsTile(QStringLiteral("web"), QStringLiteral("웹버전(iframe) 열기"),
                                      {}, nullptr, [this] { openWebVersion(kIframeSnackBar); }));
    return section;
}

SettingsSection* SettingsPage::testSection() {
    auto* section = new SettingsSection(QStringLiteral("테스트 설정"));
    // The switch starts from the stored value and uses the theme's primary colour as its active
    // colour.
    auto* samples =
        new SettingsSwitch(preferences_.getShowSampleCards(), preferences_.getThemeData().primary);
    // Unlike the UI switches, no hotReload here: listeners of sampleCardsToggled react instead.
    // The connection ends when the page is destroyed.
    connect(samples, &SettingsSwitch::toggled, this, [this](bool value) {
        watchWrite(preferences_.setShowSampleCards(value));
        emit sampleCardsToggled(value);
    });
    section->addTile(new SettingsTile(QStringLiteral("data_object"), kSampleCardsTitle,
                                      QStringLiteral("내 카드/혜택 데이터 샘플을 설정합니다."),
                                      samples, nullptr));
    return section;
}

SettingsSection* SettingsPage::uiSection() {
    AppUtils& utils = preferences_;
    const QColor active = utils.getThemeData().primary;
    auto* section = new SettingsSection(QStringLiteral("UI 설정"));

    auto* portrait = new SettingsSwitch(utils.getUsePortraitCardImage(), active);
    connect(portrait, &SettingsSwitch::toggled, this, [this](bool value) {
        watchWrite(preferences_.setUsePortraitCardImage(value));
        preferences_.hotReload();
    });
    section->addTile(new SettingsTile(QStringLiteral("portrait"),
                                      QStringLiteral("목록에서 세로형 카드이미지 사용"), {},
                                      portrait, nullptr));

    auto* bottomBar = new SettingsSwitch(utils.getUseBottomNavigationBar(), active);
    // After the reload, applyPreferences adds or removes this page's title bar according to the
    // new value.
    connect(bottomBar, &SettingsSwitch::toggled, this, [this](bool value) {
        watchWrite(preferences_.setUseBottomNavigationBar(value));
        preferences_.hotReload();
    });
    section->addTile(
        new SettingsTile(QStringLiteral("view_agenda"), QStringLiteral("하단 네비게이션 바 사용"),
                         QStringLiteral("사용해제시 상단 탭바 노출"), bottomBar, nullptr));
    return section;
}

SettingsSection* SettingsPage::themeSection() {
    AppUtils& utils = preferences_;
    const int current = utils.getThemeId();
    const QColor checkColor = utils.getThemeData().primary;
    auto* section = new SettingsSection(QStringLiteral("테마 설정"));
    for (const ThemeEntry& theme : themes()) {
        QLabel* check = nullptr;
        // Only the current theme's tile gets a trailing widget; checkedTheme depends on every
        // other theme tile having none.
        if (theme.id == current) {
            check = PixmapLabel::icon(QStringLiteral("check"), checkColor,
                                      settings_style::kSettingsCheckSize);
            check->setObjectName(QStringLiteral("ThemeCheck"));
            check->setFixedSize(settings_style::kSettingsCheckSize,
                                settings_style::kSettingsCheckSize);
        }
        // Choosing the current theme again still writes it and reloads.
        section->addTile(new SettingsTile({}, theme.title, {}, check, [this, id = theme.id] {
            watchWrite(preferences_.setThemeId(id));
            preferences_.hotReload();
        }));
    }
    return section;
}

// Empty when the content widget no longer exists.
QList<SettingsSection*> SettingsPage::sections() const {
    return content_ ? content_->findChildren<SettingsSection*>() : QList<SettingsSection*>{};
}

// Titles are compared exactly and the first match in section order wins, so a duplicate title
// hides later tiles.
SettingsTile* SettingsPage::tile(const QString& title) const {
    for (SettingsSection* section : sections()) {
        for (SettingsTile* tile : section->tiles()) {
            if (tile->title() == title) return tile;
        }
    }
    return nullptr;
}

SettingsSwitch* SettingsPage::switchOf(const QString& title) const {
    SettingsTile* found = tile(title);
    // Null also when the tile's trailing widget is not a switch, as with a theme check mark.
    return found ? qobject_cast<SettingsSwitch*>(found->trailing()) : nullptr;
}

// Empty when no theme tile carries a check, e.g. when getThemeId returns an id not in themes().
QString SettingsPage::checkedTheme() const {
    for (const ThemeEntry& theme : themes()) {
        SettingsTile* found = tile(theme.title);
        if (found && found->trailing()) return theme.title;
    }
    return {};
}

}  // namespace quendra
