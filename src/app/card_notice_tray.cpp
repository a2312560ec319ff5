/*
 * Connects a CardNoticeWatcher to the desktop tray and builds the settings rows that write its
 * store. The constructor completes the watcher's hooks: `show` turns a batch of notices into one
 * tray message, and `windowInFront` says whether the window is visible, not minimized and the
 * application active. `start` must be called after construction; it shows the icon, starts the
 * watcher and asks for a check whenever the application stops being active. With no system tray
 * there is no icon, messages are dropped and `start` does nothing.
 */
#include "card_notice_tray.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QWidget>

#include "logger_utils.h"
#include "settings_list.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcNotices, "quendra.notices", kDebugLogThreshold)

CardNoticeTray::CardNoticeTray(CardNoticeStore store, CardNoticeWatcher::Hooks hooks,
                               QWidget* window, std::function<void()> openAdvice, QObject* parent)
    : QObject(parent), window_(window) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
        tray_->setToolTip(QApplication::applicationDisplayName());
        // Clicking a notice restores the window, brings it forward and then opens the advice if a
        // callback was given; a closed window is skipped but the advice still runs.
        connect(tray_, &QSystemTrayIcon::messageClicked, this, [this, openAdvice] {
            if (window_) {
                window_->showNormal();
                window_->raise();
                window_->activateWindow();
            }
            if (openAdvice) openAdvice();
        });
        connect(tray_, &QSystemTrayIcon::activated, this, [this] {
            if (!window_) return;
            window_->showNormal();
            window_->raise();
            window_->activateWindow();
        });
    } else {
        qCDebug(lcNotices) << "no system tray: card notices are not shown";
    }
    // The hook keeps its own copy of the pointer, which is null without a tray; the composed
    // message is then dropped.
    QSystemTrayIcon* tray = tray_;
    hooks.show = [tray](const std::vector<CardNotice>& notices) {
        const CardNotice message = CardNotices::message(notices);
        if (tray) tray->showMessage(message.title, message.text, QSystemTrayIcon::Information);
    };
    // In front while one of the app's windows has the focus (a dialog over the
    // window counts) and the window itself is on screen.
    QPointer<QWidget> shown = window;
    hooks.windowInFront = [shown] {
        return shown && shown->isVisible() && !shown->isMinimized() &&
               QGuiApplication::applicationState() == Qt::ApplicationActive;
    };
    watcher_ = new CardNoticeWatcher(store, std::move(hooks), this);
}

void CardNoticeTray::start() {
    // Without a tray the watcher is never started, so no checks run at all.
    if (!tray_) return;
    tray_->show();
    // At start the window is in front; the moment the user turns to another
    // program is when a notice is worth telling, not only at the next hour.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) watcher_->check();
            });
    watcher_->start();
}

SettingsSection* buildCardNoticeSection(CardNoticeStore store, const QColor& active) {
    const CardNoticeSettings settings = store.read();
    auto* section = new SettingsSection(QStringLiteral("카드 알림"));
    auto* toggle = new SettingsSwitch(settings.enabled, active);
    auto* amount = new QSpinBox;
    amount->setObjectName(QStringLiteral("CardNoticeAmount"));
    // Steps of 10,000 won, so one arrow press moves 50,000 to 60,000; the lower bound of 1 keeps
    // an amount of zero from being entered.
    amount->setRange(1, int(CardNoticeSettings::kMaxAmount));
    amount->setSingleStep(10'000);
    amount->setGroupSeparatorShown(true);
    amount->setSuffix(QStringLiteral("원"));
    amount->setValue(int(settings.amount));
    amount->setAccessibleName(QStringLiteral("다음 구간까지 남은 금액"));
    auto* days = new QSpinBox;
    days->setObjectName(QStringLiteral("CardNoticeDays"));
    days->setRange(1, CardNoticeSettings::kMaxDays);
    days->setSuffix(QStringLiteral("일"));
    days->setValue(settings.days);
    days->setAccessibleName(QStringLiteral("월말 며칠 전부터"));
    // Each change writes all three values together, so editing one field keeps the others as
    // currently shown; the lambda is mutable so it can write through its captured copy of store.
    const auto save = [store, toggle, amount, days]() mutable {
        store.write({toggle->isChecked(), amount->value(), days->value()});
    };
    QObject::connect(toggle, &SettingsSwitch::toggled, section, save);
    QObject::connect(amount, &QSpinBox::valueChanged, section, save);
    QObject::connect(days, &QSpinBox::valueChanged, section, save);
    section->addTile(new SettingsTile(
        QStringLiteral("credit_card"), QStringLiteral("결제 카드 알림"),
        QStringLiteral("다음 구간이 가깝거나 한도를 다 쓰면 알려드려요 (창이 앞에 없을 때)"),
        toggle, nullptr));
    section->addTile(new SettingsTile(QStringLiteral("credit_card"),
                                      QStringLiteral("다음 구간까지 남은 금액"), {}, amount,
                                      nullptr));
    section->addTile(new SettingsTile(QStringLiteral("credit_card"),
                                      QStringLiteral("월말 며칠 전부터"), {}, days, nullptr));
    return section;
}

}  // namespace quendra
