// The expenses tab: the title bar "지출 분석" in the bottom-navigation style,
// above the analysis that the application plugs in as its body.
#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "preferences_aware.h"
#include "title_bar.h"

namespace quendra {

class ExpensesPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    // Takes `body`; a preference change reaches it too when it draws from them.
    explicit ExpensesPage(QWidget* body, QWidget* parent = nullptr);
    // The title bar comes and goes with the bottom navigation style.
    void applyPreferences() override;
    TitleBar* titleBar() const { return titleBar_; }
    QWidget* body() const { return body_; }

private:
    void applyTitleBar();

    QVBoxLayout* layout_;
    QPointer<TitleBar> titleBar_;
    QWidget* body_;
};

}  // namespace quendra
