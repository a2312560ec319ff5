/*
 * Builds a frame whose single navigator fills it edge to edge. Each rebuild leaves the navigator
 * and its pages alone and only takes the default locale, theme, window title and palette afresh.
 */
#include "app_frame.h"

#include <QLocale>
#include <QVBoxLayout>

#include "app_utils.h"
#include "no_thumb_scroll_behavior.h"
#include "style.h"
#include "theme_applier.h"

namespace quendra {

AppFrame::AppFrame(QWidget* parent) : QWidget(parent), navigator_(new Navigator(this)) {
    setObjectName(QStringLiteral("AppFrame"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(navigator_);
    // One handle to the navigator for the whole run, the same on every rebuild.
    AppUtils::naviagatorState() = navigator_;
    NoThumbScrollBehavior::install();
}

void AppFrame::rebuild() {
    ++buildCount_;
    // This is reset on every rebuild, so numbers and dates shown by later pages format the same
    // whatever locale the system gives.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ThemeApplier::apply(AppUtils::shared().getThemeData());
    if (QWidget* top = window()) top->setWindowTitle(QString::fromUtf8(style::kWindowTitle));
    setAutoFillBackground(true);
    setPalette(QPalette());
    update();
}

}  // namespace quendra
