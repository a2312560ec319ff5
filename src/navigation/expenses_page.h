// The expenses tab: a notice that the feature opens soon.
#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/preferences_aware.h"
#include "ui/title_bar.h"

namespace quendra {

class ExpensesPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    explicit ExpensesPage(QWidget* parent = nullptr);
    // The title bar comes and goes with the bottom navigation style.
    void applyPreferences() override;
    TitleBar* titleBar() const { return titleBar_; }

private:
    QVBoxLayout* layout_;
    QPointer<TitleBar> titleBar_;
};

}  // namespace quendra
