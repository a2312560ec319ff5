// Small building blocks of the shared screen pieces.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>
#include <optional>

#include "accessibility.h"

namespace quendra {

class FocusRing;

// The application font at a size in logical pixels and a CSS-like weight (100..900).
QFont textFont(int pixelSize, int weight);
// A plain-text label in that font and colour.
// Gives a label of any kind that text, font and colour, as plain text.
void styleLabel(QLabel* label, const QString& text, int pixelSize, int weight, QRgb color);
QLabel* makeLabel(const QString& text, int pixelSize, int weight, QRgb color,
                  QWidget* parent = nullptr);

// An indeterminate circular progress indicator; animates only while visible.
// Screen readers read it as a busy progress bar, "불러오는 중".
class ProgressIndicator : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    // No colour: the theme's grey primary, as the toolkit's indicators use.
    explicit ProgressIndicator(double strokeWidth, std::optional<QColor> color = std::nullopt,
                               QWidget* parent = nullptr);
    double strokeWidth() const { return strokeWidth_; }
    QColor color() const;
    bool isAnimating() const;
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    QAccessible::State accessibleState() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static QColor currentThemeColor();

    double strokeWidth_;
    std::optional<QColor> color_;
    QColor themeColor_;
    QVariantAnimation* animation_;
};

// Arrow keys, which a button leaves to its parent (scrolling, moving a
// selection) instead of moving the focus as QAbstractButton would.
bool isArrowKey(const QKeyEvent* event);

// A tappable area with feedback (a light veil while hovered or pressed, a ring
// while it has the keyboard focus). Its content is whatever layout or children
// it is given. A button: mouse, Space, focus and `clicked` are QAbstractButton's,
// and Enter presses it too. Screen readers read it as a button named by its
// accessible name, else by its labels (a QAbstractButton alone is named by its
// text, which a tap area never has).
class TapArea : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    // `onTap` runs on every click.
    explicit TapArea(std::function<void()> onTap, QWidget* parent = nullptr);
    void setCornerRadius(double radius);
    // For areas filled with the primary colour, where the usual ring would not show.
    void setFocusRingColour(const QColor& colour);

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessiblePress(int item) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> onTap_;
    FocusRing* focusRing_ = nullptr;
    bool hovered_ = false;
    double cornerRadius_ = 0;
};

// Fills its area with the page background and lays its child out in a centred
// column at most the content width wide, inside the given margins.
class MaxWidthBox : public QWidget {
    Q_OBJECT
public:
    MaxWidthBox(QWidget* child, QMargins padding, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    QMargins padding() const { return padding_; }
    // The column's width for an available width.
    static int columnWidth(int availableWidth);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void placeChild();
    QPointer<QWidget> child_;
    QMargins padding_;
};

}  // namespace quendra
