// The pieces of a grouped settings list: sections with a grey title, tiles with
// a leading icon, a title, an optional description and an optional trailing
// widget, and the switch.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include "shared_widgets.h"

namespace quendra {

class SettingsSwitch : public QAbstractButton {
    Q_OBJECT
public:
    SettingsSwitch(bool value, const QColor& activeColor, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    QColor activeColor_;
    QVariantAnimation* slide_;
};

class SettingsTile : public TapArea {
    Q_OBJECT
public:
    // No action: the tile takes no taps and shows no feedback.
    SettingsTile(const QString& iconName, const QString& title, const QString& description,
                 QWidget* trailing, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString title() const { return title_->text(); }
    QString description() const;
    QWidget* trailing() const { return trailing_; }
    bool isTappable() const { return tappable_; }

    // A tile without an action is a line of the list, not a button.
    QAccessible::Role accessibleRole() const override {
        return tappable_ ? QAccessible::Button : QAccessible::ListItem;
    }
    void accessiblePress(int item) override {
        if (tappable_) TapArea::accessiblePress(item);
    }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* title_;
    QLabel* description_ = nullptr;
    QWidget* trailing_;
    bool tappable_;
};

class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& title, QWidget* parent = nullptr);
    void addTile(SettingsTile* tile);
    QString title() const { return title_->text(); }
    QList<SettingsTile*> tiles() const { return tiles_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_;
    QWidget* group_;
    QVBoxLayout* groupLayout_;
    QList<SettingsTile*> tiles_;
};

}  // namespace quendra
