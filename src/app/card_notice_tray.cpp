#include "card_notice_tray.h"

#include <QApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QWidget>

#include "settings_list.h"

namespace quendra {

Q_LOGGING_CATEGORY(lcNotices, "quendra.notices")

CardNoticeTray::CardNoticeTray(CardNoticeStore store, CardNoticeWatcher::Hooks hooks,
                               QWidget* window, std::function<void()> openAdvice, QObject* parent)
    : QObject(parent), window_(window) {
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(QApplication::windowIcon(), this);
        tray_->setToolTip(QApplication::applicationDisplayName());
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
    QSystemTrayIcon* tray = tray_;
    hooks.show = [tray](const CardNotice& notice) {
        if (tray) tray->showMessage(notice.title, notice.text, QSystemTrayIcon::Information);
    };
    QPointer<QWidget> shown = window;
    hooks.windowInFront = [shown] {
        return shown && shown->isVisible() && !shown->isMinimized() && shown->isActiveWindow();
    };
    watcher_ = new CardNoticeWatcher(store, std::move(hooks), this);
}

void CardNoticeTray::start() {
    if (!tray_) return;
    tray_->show();
    watcher_->start();
}

SettingsSection* buildCardNoticeSection(CardNoticeStore store, const QColor& active) {
    const CardNoticeSettings settings = store.read();
    auto* section = new SettingsSection(QStringLiteral("카드 알림"));
    auto* toggle = new SettingsSwitch(settings.enabled, active);
    auto* amount = new QSpinBox;
    amount->setObjectName(QStringLiteral("CardNoticeAmount"));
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
