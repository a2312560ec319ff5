// The collapsing search-option panel at the top of the catalogue list: the
// expanded rows of option buttons and, while collapsed with options selected,
// the bar of removable tags with the "검색옵션  보기" button. It has no state of
// its own; refresh() redraws it from the controller's selection.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "accessibility.h"
#include "search_option.h"

class QScrollArea;
class QHBoxLayout;
class QAbstractButton;

namespace quendra {

// The opacity of the collapsed bar at header height h: √(clamp((120 − h) / 40)).
// Zero means it is not drawn.
double collapsedBarOpacity(double headerHeight, bool hasSelection);

// "연회비 ~3만원", "실적금액 무실적" or the label alone.
QString tagText(const SearchOption& option);

class SearchOptionButton;
class SearchOptionTag;

class SearchOptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit SearchOptionPanel(QWidget* parent = nullptr);

    // Redraws buttons and tags for the selected options.
    void refresh(const QList<SearchOption>& selected);
    // The header's current height; places the expanded content and the bar.
    void setHeaderHeight(int height);
    int headerHeight() const { return headerHeight_; }
    double barOpacity() const { return barOpacity_; }
    bool isBarShown() const;

    QList<SearchOptionButton*> optionButtons() const { return buttons_; }
    QList<SearchOptionTag*> tags() const { return tags_; }
    QAbstractButton* showOptionsButton() const { return showOptions_; }
    QWidget* collapsedBar() const { return bar_; }
    // The horizontal strips of option buttons, one per row.
    QList<QScrollArea*> strips() const { return strips_; }

signals:
    void optionPressed(const SearchOption& option);
    void tagPressed(const SearchOption& option);
    void showOptionsPressed();
    // An option button got the keyboard focus (the list shows the panel open).
    void optionFocused();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildExpanded();
    void rebuildTags(const QList<SearchOption>& selected);
    void placeChildren();

    QWidget* expanded_ = nullptr;
    QWidget* bar_ = nullptr;
    QWidget* tagStrip_ = nullptr;
    QHBoxLayout* tagLayout_ = nullptr;
    QAbstractButton* showOptions_ = nullptr;
    QList<SearchOptionButton*> buttons_;
    QList<SearchOptionTag*> tags_;
    QList<QScrollArea*> strips_;
    int headerHeight_ = 0;
    double barOpacity_ = 0;
};

// An option button of the expanded panel; Space or Enter toggles it. Screen
// readers read it as a check box named by its label (a company's name for a logo).
class SearchOptionButton : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    SearchOptionButton(SearchOption option, QWidget* parent = nullptr);
    const SearchOption& option() const { return option_; }
    bool isSelected() const { return option_.isSelected; }
    bool isCompany() const { return option_.category == SearchOptionCategory::company; }
    void setSelected(bool selected);
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QAccessible::State accessibleState() const override;
    void accessiblePress(int) override { emit pressed(option_); }

signals:
    void pressed(const SearchOption& option);
    void focused();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    SearchOption option_;
};

// A tag of the collapsed bar's cloud; Space or Enter removes its option.
class SearchOptionTag : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    SearchOptionTag(SearchOption option, bool first, bool last, QWidget* parent = nullptr);
    const SearchOption& option() const { return option_; }
    QString text() const { return tagText(option_); }
    // Outer margins: none left of the first tag, none right of the last.
    QMargins outerMargins() const { return contentsMargins(); }
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    void accessiblePress(int) override { emit pressed(option_); }

signals:
    void pressed(const SearchOption& option);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QRect box() const;
    SearchOption option_;
};

}  // namespace quendra
