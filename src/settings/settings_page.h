// The settings tab: version, web-version entries, the picture-orientation and
// navigation-style switches and the theme choice. Every change is written and
// applied at once through AppUtils::hotReload.
#pragma once

#include <QFuture>
#include <QPointer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>

#include "preferences_aware.h"
#include "title_bar.h"

namespace quendra {

class AppServices;
class AppUtils;
class SettingsSection;
class SettingsSwitch;
class SettingsTile;

class SettingsPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    // Opens an address in the default browser; false when nothing was opened.
    using WebPageOpener = std::function<bool(const QUrl&)>;

    // Shows and changes preferences, which must outlive the page.
    SettingsPage(AppUtils& preferences, WebPageOpener openWebPage, QWidget* parent = nullptr);

    // Rebuilds the content from the current preferences.
    void applyPreferences() override;

    // The application's version, asked of the package information once per run.
    static QString appVersion(const AppServices& services);
    static void resetVersionForTesting();

    static inline const QString kWebViewSnackBar =
        QStringLiteral("웹뷰를 통해서 바로 \npellar-card페이지를 열었습니다.");
    static inline const QString kWebPageFailedSnackBar =
        QStringLiteral("웹 페이지를 열지 못했습니다.");
    static inline const QString kIframeSnackBar = QStringLiteral(
        "웹뷰를 통해 Pellar Playground 페이지를 열어\niframe으로 pellar-card페이지를 열었습니다.");

    TitleBar* titleBar() const { return titleBar_; }
    // A section the app adds after the page's own; built anew with the page.
    void addSection(std::function<SettingsSection*()> builder);
    QList<SettingsSection*> sections() const;
    // The tile whose title is `title`, or null.
    SettingsTile* tile(const QString& title) const;
    SettingsSwitch* switchOf(const QString& title) const;
    // The title of the theme tile carrying the check mark.
    QString checkedTheme() const;

    static inline const QString kSampleCardsTitle = QStringLiteral("테스트 데이터 샘플 설정");

signals:
    // The switch that shows the built-in sample cards instead of the user's
    // own was turned; the preference is written already.
    void sampleCardsToggled(bool shown);

private:
    // A write the box could not keep is logged, and the page and the
    // application show the value that is stored again.
    void watchWrite(QFuture<void> written);
    // Opens the web version and says so with openedMessage, or says it could not.
    void openWebVersion(const QString& openedMessage);
    QWidget* buildContent();
    SettingsSection* basicInfoSection();
    SettingsSection* testSection();
    SettingsSection* uiSection();
    SettingsSection* themeSection();

    AppUtils& preferences_;
    WebPageOpener openWebPage_;
    QVBoxLayout* layout_;
    QPointer<TitleBar> titleBar_;
    QPointer<QWidget> content_;
    QList<std::function<SettingsSection*()>> extraSections_;
};

}  // namespace quendra
