/*
 * Builds the catalogue's search-option panel: an expanded view with one row per catalogue
 * category, each a title and a sideways-scrolling strip of checkable option buttons, and a
 * collapsed bar that lists the current selection as removable tags above a centred button that
 * opens the options again. The owner calls refresh with the selected options, which syncs each
 * button's state and rebuilds the tags, and setHeaderHeight as its header shrinks. placeChildren
 * then slides the expanded view up by the same amount and fades the bar in once the header is low
 * enough and something is selected. Buttons and tags report presses only through signals; what is
 * shown as selected follows the list last passed to refresh.
 */
#include "search_option_panel.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "catalog_icons.h"
#include "catalog_style.h"
#include "focus_ring.h"
#include "icons.h"
#include "panel.h"
#include "pixmap_utils.h"
#include "scroll_edge_hint.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace cs = catalog_style;

namespace {

const QString kShowOptionsText = QStringLiteral("검색옵션  보기");
const QString kFeePrefix = QStringLiteral("연회비 ");
const QString kSpendingPrefix = QStringLiteral("실적금액 ");
const QString kTagDescription = QStringLiteral("누르면 이 옵션의 선택이 해제됩니다.");

// Space is a button's own key; these buttons take Enter as well.
bool isEnterKey(const QKeyEvent* event) {
    // The main Return key and the keypad Enter both count.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Made at the ratio of the widget that draws it: sharp on a 2× screen.
QPixmap companyLogo(const SearchOption& option, qreal devicePixelRatio) {
    // The resource path is ":/" followed by the option's iconPath; sizeHint and paintEvent each
    // call this again rather than keeping a pixmap.
    return PixmapUtils::pictureToHeight(QStringLiteral(":/") + option.iconPath,
                                        cs::kCompanyLogoHeight, devicePixelRatio);
}

// An invalid QColor means no fill; the box is inset by half the hairline so the stroke stays
// inside it.
void drawOutline(QPainter& painter, const QRectF& box, const QColor& fill, bool border) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double inset = style::kHairlineWidth / 2.0;
    painter.setPen(border ? QPen(QColor::fromRgba(style::kHairlineColor), style::kHairlineWidth)
                          : QPen(Qt::NoPen));
    painter.setBrush(fill.isValid() ? QBrush(fill) : QBrush(Qt::NoBrush));
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset),
                            cs::kOptionButtonCornerRadius, cs::kOptionButtonCornerRadius);
}

// The "검색옵션  보기" button: text and a drop-down arrow on the panel colour,
// hiding the line behind it.
class ShowOptionsButton : public QAbstractButton {
public:
    explicit ShowOptionsButton(QWidget* parent) : QAbstractButton(parent) {
        setText(kShowOptionsText);
        setFixedSize(cs::kShowOptionsButtonWidth, cs::kShowOptionsStripHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        FocusRing::attach(this);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Filling the whole button with the panel colour is what hides the strip's line behind it.
        painter.fillRect(rect(), QColor::fromRgba(cs::kOptionPanelBackground));
        const QFont font = textFont(cs::kShowOptionsTextSize, style::kWeightRegular);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(cs::kShowOptionsTextColor));
        const int textWidth = QFontMetrics(font).horizontalAdvance(text());
        const int contentWidth = textWidth + cs::kShowOptionsIconSize;
        // Text and arrow together are centred in the width left after the left padding. Example:
        // width 120, padding 10, text 70, icon 20 gives x = 10 + (120 - 10 - 90) / 2 = 20.
        const int x = cs::kShowOptionsLeftPadding +
                      (width() - cs::kShowOptionsLeftPadding - contentWidth) / 2;
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter, text());
        // The arrow follows the text directly and is centred vertically.
        paintCatalogIcon(painter, CatalogIcon::arrowDropDown,
                         QRectF(x + textWidth, (height() - cs::kShowOptionsIconSize) / 2.0,
                                cs::kShowOptionsIconSize, cs::kShowOptionsIconSize),
                         QColor::fromRgba(cs::kShowOptionsTextColor));
    }
};

// The strip under the tags: a line across with the button centred over it.
class ShowOptionsStrip : public QWidget {
public:
    explicit ShowOptionsStrip(QWidget* parent) : QWidget(parent) {
        // The strip is exactly the button's height, so the button sits at y = 0 and covers the
        // strip top to bottom.
        setFixedHeight(cs::kShowOptionsStripHeight);
        button = new ShowOptionsButton(this);
    }
    ShowOptionsButton* button;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // A one-pixel line across the full width at kShowOptionsLineOffset.
        painter.fillRect(QRect(0, cs::kShowOptionsLineOffset, width(), 1),
                         QColor::fromRgba(cs::kShowOptionsLineColor));
    }
    // Recentred on every resize, since the strip's width follows the bar.
    void resizeEvent(QResizeEvent*) override { button->move((width() - button->width()) / 2, 0); }
};

// The collapsed bar draws the panel colour itself, under its opacity effect.
class CollapsedBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        // Painting its own background lets the opacity effect fade the panel colour together with
        // the tags.
        QPainter(this).fillRect(rect(), QColor::fromRgba(cs::kOptionPanelBackground));
    }
};

// A strip over `background`, into which its edge hint fades.
QScrollArea* horizontalStrip(QWidget* content, int height, QRgb background) {
    auto* strip = new QScrollArea;
    // Not a stop of its own: Tab goes to its buttons, and it scrolls to the focused one.
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidget(content);
    // Not resizable, so the content keeps its own width, can be wider than the viewport and
    // scrolls sideways.
    strip->setWidgetResizable(false);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setFixedHeight(height);
    // Transparent viewport and content let the parent's background show behind them.
    strip->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // No scroll bar: at the window's edge a fade and an arrow say there is more.
    ScrollEdgeHint::attach(strip, QColor::fromRgba(background));
    return strip;
}

}  // namespace

// Zero without a selection or while the header is at least kCollapsedFadeStart high. Below that,
// how far the header is past the start, as a share of kCollapsedFadeLength, is clamped to [0, 1]
// and square-rooted, so the bar appears quickly and eases to full. Example: start 100, length 40,
// header 90 gives share 0.25 and opacity 0.5.
double collapsedBarOpacity(double headerHeight, bool hasSelection) {
    if (!hasSelection || headerHeight >= cs::kCollapsedFadeStart) return 0;
    const double share = (cs::kCollapsedFadeStart - headerHeight) / cs::kCollapsedFadeLength;
    return std::sqrt(std::min(1.0, std::max(0.0, share)));
}

QString tagText(const SearchOption& option) {
    // Fee and minimum-spending options get their prefix so the tag reads on its own; other
    // categories show the bare label.
    switch (option.category) {
        case SearchOptionCategory::membershipFee:
            return kFeePrefix + option.label;
        case SearchOptionCategory::minimumCostToGetBenefit:
            return kSpendingPrefix + option.label;
        default:
            return option.label;
    }
}

// --- SearchOptionButton ------------------------------------------------------------

SearchOptionButton::SearchOptionButton(SearchOption option, QWidget* parent)
    : QAbstractButton(parent), option_(std::move(option)) {
    setCheckable(true);
    // Emits option_ as it stands; a click does not change option_.isSelected, so the receiver sees
    // the state from before the press.
    connect(this, &QAbstractButton::clicked, this, [this] { emit optionPressed(option_); });
    setFixedHeight(cs::kOptionButtonHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tagText(option_));
    FocusRing::attach(this, cs::kOptionButtonCornerRadius);
    // Applies margins, width and checked state for the initial selection.
    setSelected(option_.isSelected);
}

void SearchOptionButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    emit focused();
}

void SearchOptionButton::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        click();
        return;
    }
    // Arrow keys are ignored so the event goes on to the parent.
    if (isArrowKey(event)) return event->ignore();
    QAbstractButton::keyPressEvent(event);
}

void SearchOptionButton::setSelected(bool selected) {
    option_.isSelected = selected;
    setChecked(selected);  // tells screen readers when it changes
    // Company and selected buttons draw an outline, so they get side margins around it; unselected
    // text buttons get none.
    const int side = (isCompany() || selected) ? cs::kOptionButtonSideMargin : 0;
    setContentsMargins(side, 0, side, 0);
    // The width is fixed again from sizeHint because it depends on the margins just changed.
    setFixedWidth(sizeHint().width());
    update();
}

QSize SearchOptionButton::sizeHint() const {
    const QMargins margins = contentsMargins();
    int content = 0;
    if (isCompany()) {
        // Company buttons are as wide as the logo; others as wide as the label in the bold button
        // font.
        content = PixmapUtils::logicalSize(companyLogo(option_, devicePixelRatioF())).width();
    } else {
        content = QFontMetrics(textFont(cs::kOptionButtonTextSize, style::kWeightBold))
                      .horizontalAdvance(option_.label);
    }
    // Content plus padding on both sides plus the current side margins.
    return {content + 2 * cs::kOptionButtonPadding + margins.left() + margins.right(),
            cs::kOptionButtonHeight};
}

void SearchOptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect box = contentsRect();
    const bool selected = option_.isSelected;
    if (isCompany() || selected) {
        // Selected buttons get the selected fill; unselected company buttons get only the border.
        drawOutline(painter, box,
                    selected ? QColor::fromRgba(cs::kOptionSelectedBackground) : QColor(), true);
    }
    if (isCompany()) {
        const QPixmap logo = companyLogo(option_, devicePixelRatioF());
        const QSize logoSize = PixmapUtils::logicalSize(logo);
        // The logo is centred in the box and nudged one pixel right and down.
        painter.drawPixmap(box.center().x() - logoSize.width() / 2 + 1,
                           box.center().y() - logoSize.height() / 2 + 1, logo);
        // Company buttons show only the logo, never the label.
        return;
    }
    painter.setFont(textFont(cs::kOptionButtonTextSize, style::kWeightBold));
    painter.setPen(
        QColor::fromRgba(selected ? cs::kOptionSelectedText : cs::kOptionUnselectedText));
    painter.drawText(box, Qt::AlignCenter, option_.label);
}

// --- SearchOptionTag ---------------------------------------------------------------

SearchOptionTag::SearchOptionTag(SearchOption option, bool first, bool last, QWidget* parent)
    : QAbstractButton(parent), option_(std::move(option)) {
    connect(this, &QAbstractButton::clicked, this, [this] { emit optionPressed(option_); });
    // The first tag has no left margin and the last no right margin, so the row is flush at both
    // ends; between neighbours the gap is twice kTagOuterMargin.
    setContentsMargins(first ? 0 : cs::kTagOuterMargin, 0, last ? 0 : cs::kTagOuterMargin, 0);
    setFixedHeight(cs::kTagHeight);
    // Margins are set first because sizeHint adds them to the width.
    setFixedWidth(sizeHint().width());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text());
    setAccessibleDescription(kTagDescription);
    FocusRing::attach(this, cs::kOptionButtonCornerRadius);
}

void SearchOptionTag::keyPressEvent(QKeyEvent* event) {
    if (isEnterKey(event)) {
        click();
        return;
    }
    if (isArrowKey(event)) return event->ignore();
    QAbstractButton::keyPressEvent(event);
}

QSize SearchOptionTag::sizeHint() const {
    int content = 0;
    if (option_.category == SearchOptionCategory::company) {
        content = PixmapUtils::logicalSize(companyLogo(option_, devicePixelRatioF())).width();
    } else {
        content = QFontMetrics(textFont(cs::kTagTextSize, style::kWeightMedium))
                      .horizontalAdvance(text());
    }
    const QMargins margins = contentsMargins();
    // Margins, left padding, content, gap, close icon and right padding, left to right.
    return {margins.left() + cs::kTagLeftPadding + content + cs::kTagCloseGap +
                cs::kTagCloseIconSize + cs::kTagRightPadding + margins.right(),
            cs::kTagHeight};
}

QRect SearchOptionTag::box() const {
    return contentsRect();
}

void SearchOptionTag::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = box();
    // Every tag has a border; selected tags also get a white fill.
    drawOutline(painter, frame, option_.isSelected ? QColor(Qt::white) : QColor(), true);
    const QColor color =
        QColor::fromRgba(option_.isSelected ? cs::kTagSelectedText : cs::kTagUnselectedText);
    // Content runs left to right from the left padding: logo or text, then the gap, then the close
    // icon.
    int x = frame.left() + cs::kTagLeftPadding;
    if (option_.category == SearchOptionCategory::company) {
        const QPixmap logo = companyLogo(option_, devicePixelRatioF());
        const QSize logoSize = PixmapUtils::logicalSize(logo);
        painter.drawPixmap(x, frame.center().y() - logoSize.height() / 2 + 1, logo);
        x += logoSize.width();
    } else {
        const QFont font = textFont(cs::kTagTextSize, style::kWeightMedium);
        painter.setFont(font);
        painter.setPen(color);
        const int w = QFontMetrics(font).horizontalAdvance(text());
        painter.drawText(QRect(x, frame.top(), w, frame.height()), Qt::AlignVCenter, text());
        x += w;
    }
    x += cs::kTagCloseGap;
    // The close icon is drawn in the same colour as the text and centred vertically, half a pixel
    // lower.
    paintCatalogIcon(painter, CatalogIcon::close,
                     QRectF(x, frame.center().y() - cs::kTagCloseIconSize / 2.0 + 0.5,
                            cs::kTagCloseIconSize, cs::kTagCloseIconSize),
                     color);
}

// --- SearchOptionPanel -------------------------------------------------------------

SearchOptionPanel::SearchOptionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SearchOptionPanel"));
    // The expanded view is created before the bar, so the bar stacks above it as a later child.
    buildExpanded();

    bar_ = new CollapsedBar(this);
    bar_->setObjectName(QStringLiteral("CollapsedBar"));
    auto* column = new QVBoxLayout(bar_);
    column->setContentsMargins(0, cs::kCollapsedTopGap, 0, 0);
    column->setSpacing(0);
    tagStrip_ = new QWidget;
    tagLayout_ = new QHBoxLayout(tagStrip_);
    tagLayout_->setContentsMargins(0, 0, 0, 0);
    tagLayout_->setSpacing(0);
    // The tag strip takes exactly the size of its tags, which lets its scroll area scroll it.
    tagLayout_->setSizeConstraint(QLayout::SetFixedSize);
    QScrollArea* tagScroll = horizontalStrip(tagStrip_, cs::kTagHeight, cs::kOptionPanelBackground);
    column->addWidget(tagScroll);
    column->addSpacing(cs::kCollapsedGapAfterTags);
    auto* strip = new ShowOptionsStrip(bar_);
    showOptions_ = strip->button;
    showOptions_->setObjectName(QStringLiteral("ShowOptionsButton"));
    // The button's click is passed on as showOptionsPressed.
    connect(showOptions_, &QAbstractButton::clicked, this, &SearchOptionPanel::showOptionsPressed);
    column->addWidget(strip);
    column->addStretch();
    // placeChildren casts graphicsEffect() to QGraphicsOpacityEffect, so this must remain the
    // bar's effect.
    bar_->setGraphicsEffect(new QGraphicsOpacityEffect(bar_));
    bar_->hide();

    // An empty selection: no tags, the bar stays hidden, and children are placed for the current
    // size.
    refresh({});
}

void SearchOptionPanel::buildExpanded() {
    expanded_ = new QWidget(this);
    expanded_->setObjectName(QStringLiteral("ExpandedOptions"));
    auto* outer = new QVBoxLayout(expanded_);
    outer->setContentsMargins(0, cs::kOptionPanelTopGap, 0, 0);
    auto* panel = new Panel;
    panel->setObjectName(QStringLiteral("OptionsPanel"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(cs::kOptionPanelInnerSide, cs::kOptionPanelInnerVertical,
                             cs::kOptionPanelInnerSide, cs::kOptionPanelInnerVertical);
    rows->setSpacing(0);
    for (const auto& row : SearchOption::catalogue()) {
        auto* line = new QWidget;
        line->setFixedHeight(cs::kOptionRowHeight);
        auto* lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(0);
        for (const SearchOption& option : row) {
            // Only the first title option names the row; a row with none gets no name label.
            if (!option.isCategoryTitle) continue;
            auto* name = makeLabel(option.label, cs::kOptionRowNameSize, style::kWeightBold,
                                   cs::kOptionRowNameColor);
            name->setFixedSize(cs::kOptionRowNameWidth, cs::kOptionRowHeight);
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            lineLayout->addWidget(name);
            break;
        }
        auto* buttons = new QWidget;
        auto* buttonLayout = new QHBoxLayout(buttons);
        // Buttons centred in the row's height.
        const int inset = (cs::kOptionRowHeight - cs::kOptionButtonHeight) / 2;
        buttonLayout->setContentsMargins(0, inset, 0, inset);
        buttonLayout->setSpacing(0);
        buttonLayout->setSizeConstraint(QLayout::SetFixedSize);
        for (const SearchOption& option : row) {
            // Titles and placeholders get no button.
            if (option.isCategoryTitle || option.isPlaceholder) continue;
            auto* button = new SearchOptionButton(option);
            connect(button, &SearchOptionButton::optionPressed, this,
                    &SearchOptionPanel::optionPressed);
            connect(button, &SearchOptionButton::focused, this, &SearchOptionPanel::optionFocused);
            buttonLayout->addWidget(button, 0, Qt::AlignVCenter);
            // buttons_ keeps catalogue order; refresh walks it, and its last entry anchors the tag
            // Tab order.
            buttons_.append(button);
        }
        QScrollArea* strip = horizontalStrip(buttons, cs::kOptionRowHeight, style::kPanelFill);
        strips_.append(strip);
        // Stretch 1 gives the strip all width left after the name.
        lineLayout->addWidget(strip, 1);
        rows->addWidget(line);
    }
    outer->addWidget(panel);
    outer->addStretch();
}

void SearchOptionPanel::refresh(const QList<SearchOption>& selected) {
    // Matching by category and label, not by identity, lets options built elsewhere select the
    // matching button.
    const auto isSelected = [&selected](const SearchOption& option) {
        for (const SearchOption& s : selected) {
            if (s.category == option.category && s.label == option.label) return true;
        }
        return false;
    };
    for (SearchOptionButton* button : buttons_) {
        // Only buttons whose state differs are updated, so the others are not resized or
        // repainted.
        if (button->isSelected() != isSelected(button->option())) {
            button->setSelected(!button->isSelected());
        }
    }
    // Tags are rebuilt before placing, since the bar's opacity depends on whether tags_ is empty.
    rebuildTags(selected);
    placeChildren();
}

void SearchOptionPanel::rebuildTags(const QList<SearchOption>& selected) {
    for (SearchOptionTag* tag : tags_) {
        // Out of the line at once; deleted once its own press has been handled.
        tagLayout_->removeWidget(tag);
        tag->hide();
        // Deletion waits for the event loop because refresh may run inside a tag's own press.
        tag->deleteLater();
    }
    tags_.clear();
    QList<SearchOption> options;
    for (const SearchOption& option : selected) {
        // Category titles never become tags.
        if (!option.isCategoryTitle) options.append(option);
    }
    for (int i = 0; i < options.size(); ++i) {
        auto* tag = new SearchOptionTag(options[i], i == 0, i + 1 == options.size());
        connect(tag, &SearchOptionTag::optionPressed, this, &SearchOptionPanel::tagPressed);
        tagLayout_->addWidget(tag);
        tags_.append(tag);
    }
    // New tags join the Tab order where they stand: after the options, before
    // the button that opens them again.
    QWidget* previous = buttons_.isEmpty() ? nullptr : buttons_.last();
    for (SearchOptionTag* tag : std::as_const(tags_)) {
        if (previous) QWidget::setTabOrder(previous, tag);
        previous = tag;
    }
    // With neither buttons nor tags, previous stays null and the Tab order is left as it was.
    if (previous) QWidget::setTabOrder(previous, showOptions_);
}

void SearchOptionPanel::setHeaderHeight(int height) {
    // An unchanged height skips the relayout.
    if (height == headerHeight_) return;
    headerHeight_ = height;
    placeChildren();
}

bool SearchOptionPanel::isBarShown() const {
    // Matches the bar's visibility, which placeChildren ties to a non-zero opacity.
    return barOpacity_ > 0;
}

void SearchOptionPanel::placeChildren() {
    // The expanded content moves up as the header collapses.
    expanded_->setGeometry(0, headerHeight_ - cs::kOptionPanelExpandedHeight, width(),
                           cs::kOptionPanelExpandedHeight);
    barOpacity_ = collapsedBarOpacity(headerHeight_, !tags_.isEmpty());
    // The bar is never shorter than the collapsed height, even when the header is.
    bar_->setGeometry(0, 0, width(), qMax(headerHeight_, int(cs::kOptionPanelCollapsedHeight)));
    static_cast<QGraphicsOpacityEffect*>(bar_->graphicsEffect())->setOpacity(barOpacity_);
    bar_->setVisible(barOpacity_ > 0);
    // Raised above the expanded view whenever shown.
    if (bar_->isVisible()) bar_->raise();
    update();
}

void SearchOptionPanel::resizeEvent(QResizeEvent*) {
    // Children depend on width() and are repositioned on each resize.
    placeChildren();
}

void SearchOptionPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The panel colour fills whatever the children leave uncovered.
    painter.fillRect(rect(), QColor::fromRgba(cs::kOptionPanelBackground));
}

}  // namespace quendra
