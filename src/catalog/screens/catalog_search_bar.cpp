/*
 * Builds the catalogue's top bar and its floating go-to-top button. KeywordField keeps the input
 * method's preedit beside the committed text, so keywordEdited reports the text as shown,
 * composition included, once per change. CatalogSearchBar forwards that signal and the field's
 * Escape and Down keys as its own signals. rebuild() switches between the title with its search
 * icon and the field box, restyles the box for the bottom-navigation or top-tab look, and resets
 * the text. placeClearButton() positions the clear button by hand over the spacing the field
 * reserves, and runs again on each resize and each added action. GoToTopButton paints a ringed
 * white circle with an up arrow and treats Enter like Space.
 */
#include "catalog_search_bar.h"

#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "catalog_icons.h"
#include "catalog_style.h"
#include "focus_ring.h"
#include "icons.h"
#include "pixmap_label.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace cs = catalog_style;

namespace {

// The bar's title, also used as the field's accessible name.
const QString kTitle = QStringLiteral("카드 검색");
// The placeholder hint, also the field's accessible description.
const QString kHint = QStringLiteral("카드명, 회사명, 혜택을 검색하세요.");
// Accessible name of the go-to-top button.
const QString kGoToTopName = QStringLiteral("맨 위로");
// The bar's right padding in the bottom-navigation style.
constexpr int kSearchBarRightPadding = cs::kSearchBarSidePadding / 2;

// Keeps only the RGB part as six lowercase hex digits for a style sheet, dropping alpha:
// 0xFF0000FF gives "#0000ff", the zeros padded by the field width.
QString hexColor(QRgb color) {
    return QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// The label ignores the mouse so that presses fall through to the TapArea around it.
QLabel* pixmapLabel(PixmapLabel::Maker pixmap, QWidget* parent) {
    auto* label = new PixmapLabel(std::move(pixmap), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// --- KeywordField ------------------------------------------------------------------

KeywordField::KeywordField(QWidget* parent) : QLineEdit(parent) {
    // textEdited fires for user edits only, not for setText. Inside an input method event it is
    // skipped because inputMethodEvent emits keywordEdited itself once the preedit is known, so
    // one change is never reported twice.
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Edits made by the input method are reported once, with the preedit.
        if (!inInputMethodEvent_) emit keywordEdited(visibleText());
    });
    // textChanged also fires for setText, as in rebuild. Outside an input method event it means
    // the program replaced the text, so a leftover preedit would otherwise be spliced into
    // visibleText.
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A text set by the program ends any composition.
        if (!inInputMethodEvent_) preedit_.clear();
    });
}

// Inserts the preedit at the cursor: text "ab", cursor 1 and preedit "x" give "axb".
QString KeywordField::visibleText() const {
    if (preedit_.isEmpty()) return text();
    QString shown = text();
    shown.insert(cursorPosition(), preedit_);
    return shown;
}

void KeywordField::keyPressEvent(QKeyEvent* event) {
    // While a syllable is being composed the keys are the input method's.
    if (preedit_.isEmpty()) {
        // Only an unmodified Escape is taken; Escape with a modifier goes on to QLineEdit.
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            emit escapePressed();
            return;
        }
        // Down likewise; every other key, and these keys during composition, reach QLineEdit.
        if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
            emit downPressed();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void KeywordField::inputMethodEvent(QInputMethodEvent* event) {
    // Taken before the event so that a commit which only turns the preedit into committed text,
    // leaving the visible text the same, emits nothing.
    const QString before = visibleText();
    // Silences the textEdited and textChanged handlers while the base class applies the event.
    inInputMethodEvent_ = true;
    QLineEdit::inputMethodEvent(event);
    inInputMethodEvent_ = false;
    // Read after the base call, which may have committed text and moved the cursor that
    // visibleText uses.
    preedit_ = event->preeditString();
    const QString after = visibleText();
    // Composing a syllable emits on each change of it; committing it unchanged emits no second
    // time.
    if (after != before) emit keywordEdited(after);
}

// --- CatalogSearchBar --------------------------------------------------------------

CatalogSearchBar::CatalogSearchBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CatalogSearchBar"));
    setFixedHeight(cs::kSearchBarHeight);
    auto* row = new QHBoxLayout(this);
    // The right padding starts at the bottom-navigation value; rebuild sets it to zero for the
    // top-tab style.
    row->setContentsMargins(cs::kSearchBarSidePadding, 0, kSearchBarRightPadding, 0);
    row->setSpacing(0);

    title_ =
        makeLabel(kTitle, cs::kSearchTitleSize, style::kWeightBold, cs::kSearchTitleColor, this);
    title_->setObjectName(QStringLiteral("CatalogTitle"));
    row->addWidget(title_, 1);
    // The icon only emits searchPressed; the bar shows the field only when rebuild is called with
    // it visible.
    search_ = new TapArea([this] { emit searchPressed(); }, this);
    search_->setObjectName(QStringLiteral("SearchIconButton"));
    search_->setAccessibleName(QStringLiteral("카드 검색 열기"));
    search_->setFixedSize(cs::kSearchIconButtonSize, cs::kSearchIconButtonSize);
    // A radius of half the side makes the tap highlight a circle.
    search_->setCornerRadius(cs::kSearchIconButtonSize / 2.0);
    auto* searchLayout = new QHBoxLayout(search_);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    searchLayout->addWidget(pixmapLabel(
        [](qreal ratio) {
            return Icons::pixmap(QStringLiteral("search"), QColor::fromRgba(cs::kSearchIconColor),
                                 cs::kSearchIconSize, ratio);
        },
        search_));
    row->addWidget(search_);

    fieldBox_ = new QWidget(this);
    fieldBox_->setObjectName(QStringLiteral("SearchFieldBox"));
    // A plain QWidget paints style-sheet borders only with this attribute, and rebuild gives the
    // box its underline that way.
    fieldBox_->setAttribute(Qt::WA_StyledBackground, true);
    auto* fieldRow = new QHBoxLayout(fieldBox_);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(0);
    field_ = new KeywordField(fieldBox_);
    field_->setObjectName(QStringLiteral("SearchField"));
    field_->setPlaceholderText(kHint);
    field_->setAccessibleName(kTitle);
    field_->setAccessibleDescription(kHint);
    field_->setFrame(false);
    field_->setFont(textFont(cs::kSearchTextSize, style::kWeightBold));
    // The hint is smaller and lighter than the typed text.
    field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                              .arg(hexColor(cs::kSearchTextColor)));
    // The style sheet sets only the typed text's colour, so the hint colour goes through the
    // palette.
    QPalette palette = field_->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(cs::kSearchHintColor));
    field_->setPalette(palette);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The hint takes its own size while the field is empty.
        field_->setFont(text.isEmpty() ? textFont(cs::kSearchHintSize, style::kWeightRegular)
                                       : textFont(cs::kSearchTextSize, style::kWeightBold));
    });
    // The field starts empty, and the handler above runs only on later changes, so the hint font
    // is set here.
    field_->setFont(textFont(cs::kSearchHintSize, style::kWeightRegular));
    connect(field_, &KeywordField::keywordEdited, this, &CatalogSearchBar::textEdited);
    // Escape in the field acts as the clear button.
    connect(field_, &KeywordField::escapePressed, this, &CatalogSearchBar::clearPressed);
    connect(field_, &KeywordField::downPressed, this, &CatalogSearchBar::downPressed);
    fieldRow->addWidget(field_, 1);
    // The clear button is a child of the bar, outside any layout, so placeClearButton can move it
    // freely over the field's reserved spacing.
    clear_ = new TapArea([this] { emit clearPressed(); }, this);
    clear_->setObjectName(QStringLiteral("ClearButton"));
    clear_->setAccessibleName(QStringLiteral("검색어 지우기"));
    clear_->setFixedSize(cs::kSearchIconButtonSize, cs::kSearchIconButtonSize);
    clear_->setCornerRadius(cs::kSearchIconButtonSize / 2.0);
    auto* clearLayout = new QHBoxLayout(clear_);
    clearLayout->setContentsMargins(0, 0, 0, 0);
    clearLayout->addWidget(pixmapLabel(
        [](qreal ratio) {
            return catalogIconPixmap(CatalogIcon::close, QColor::fromRgba(cs::kSearchIconColor),
                                     cs::kSearchIconSize, ratio);
        },
        clear_));
    // The clear button is placed by placeClearButton(); the field leaves room for it.
    fieldRow->addSpacing(cs::kSearchIconButtonSize);
    row->addWidget(fieldBox_, 1);
    actionsBox_ = new QWidget(this);
    actionsBox_->setObjectName(QStringLiteral("TitleActions"));
    auto* actionsRow = new QHBoxLayout(actionsBox_);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(0);
    // Hidden until the first addAction, so an empty box takes no room.
    actionsBox_->hide();
    row->addWidget(actionsBox_);
}

// Each action moves the clear button left by one button width, hence the call to placeClearButton.
TapArea* CatalogSearchBar::addAction(const QString& iconName, const QString& accessibleName,
                                     std::function<void()> onPressed) {
    auto* action = new TapArea(std::move(onPressed), actionsBox_);
    action->setAccessibleName(accessibleName);
    // The tooltip repeats the accessible name.
    action->setToolTip(accessibleName);
    action->setFixedSize(cs::kSearchIconButtonSize, cs::kSearchIconButtonSize);
    action->setCornerRadius(cs::kSearchIconButtonSize / 2.0);
    auto* layout = new QHBoxLayout(action);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pixmapLabel(
        [iconName](qreal ratio) {
            return Icons::pixmap(iconName, QColor::fromRgba(cs::kSearchIconColor),
                                 cs::kSearchIconSize, ratio);
        },
        action));
    actionsBox_->layout()->addWidget(action);
    actions_ << action;
    actionsBox_->show();
    placeClearButton();
    return action;
}

void CatalogSearchBar::rebuild(bool bottomNavigationStyle, bool searchOptionVisible,
                               const QString& keyword) {
    bottomNavigation_ = bottomNavigationStyle;
    // The top-tab style always shows the field; the bottom style shows it only while the search
    // options are visible.
    const bool showField = !bottomNavigationStyle || searchOptionVisible;
    // True only if the field was chosen and really visible, so focus is taken only on the change
    // from hidden to shown; a rebuild while the field is already shown leaves focus alone.
    const bool wasShown = fieldShown_ && fieldBox_->isVisible();
    fieldShown_ = showField;
    title_->setVisible(!showField);
    search_->setVisible(!showField);
    fieldBox_->setVisible(showField);
    // The underlined look, and the clear button further right, in the top-tab style.
    fieldBox_->setStyleSheet(
        bottomNavigationStyle
            ? QStringLiteral("#SearchFieldBox { border: none; }")
            : QStringLiteral("#SearchFieldBox { border: none; border-bottom: 1px solid %1; "
                             "border-top-left-radius: %2px; border-top-right-radius: %2px; }")
                  .arg(hexColor(cs::kSearchUnderlineColor))
                  .arg(cs::kSearchUnderlineRadius));
    // No right padding in the top-tab style; there the clear button reaches past the field's edge.
    layout()->setContentsMargins(cs::kSearchBarSidePadding, 0,
                                 bottomNavigationStyle ? kSearchBarRightPadding : 0, 0);
    clear_->setVisible(showField);
    placeClearButton();
    // setText fires textChanged, which ends any composition and picks the font, but not
    // textEdited, so the keyword is not sent back as a user edit.
    field_->setText(keyword);
    field_->setCursorPosition(int(keyword.size()));
    if (showField && !wasShown) field_->setFocus(Qt::OtherFocusReason);
    update();
}

void CatalogSearchBar::placeClearButton() {
    // In the top-tab style the button sits kSearchClearExtraInset further right
    // than in the bottom style; the bar cuts off the outer edge of its tap area.
    int right = width() - kSearchBarRightPadding;
    // With width 360 and no actions, the bottom style gives right 352 and the button's x 304; the
    // top-tab style gives right 364 and x 316, so 4 px of the 48 px button fall outside the bar.
    if (!bottomNavigation_) right += cs::kSearchClearExtraInset;
    // Title actions sit right of the field.
    if (!actions_.isEmpty()) right -= int(actions_.size()) * cs::kSearchIconButtonSize;
    // Centred vertically: (56 - 48) / 2 = 4.
    clear_->move(right - clear_->width(), (height() - clear_->height()) / 2);
    // Raised so the field box, a sibling added later, does not cover it.
    clear_->raise();
}

void CatalogSearchBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeClearButton();
}

void CatalogSearchBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (bottomNavigation_) {
        painter.fillRect(rect(), Qt::white);
        // Elevation 1: a faint shadow along the bottom edge.
        QLinearGradient shadow(0, height() - cs::kSearchShadowHeight, 0, height());
        shadow.setColorAt(0, Qt::transparent);
        shadow.setColorAt(1, QColor::fromRgba(cs::kSearchShadowColor));
        painter.fillRect(
            QRect(0, height() - cs::kSearchShadowHeight, width(), cs::kSearchShadowHeight), shadow);
    } else {
        // The top-tab style has a flat panel background and no shadow.
        painter.fillRect(rect(), QColor::fromRgba(cs::kSearchBarPanelBackground));
    }
}

// --- GoToTopButton -----------------------------------------------------------------

GoToTopButton::GoToTopButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("GoToTopButton"));
    setFixedSize(cs::kGoToTopSize, cs::kGoToTopSize);
    setCursor(Qt::PointingHandCursor);
    // Tab focus only, so clicking the button does not take focus from the list.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(kGoToTopName);
    // A ring radius of half the side makes the focus ring a circle.
    FocusRing::attach(this, cs::kGoToTopSize / 2.0);
}

void GoToTopButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own; Enter presses it as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    // Keys that isArrowKey matches are ignored so they go on to the parent instead of being
    // handled by QAbstractButton.
    if (isArrowKey(event)) return event->ignore();
    QAbstractButton::keyPressEvent(event);
}

void GoToTopButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(cs::kGoToTopRingColor), style::kHairlineWidth));
    painter.setBrush(Qt::white);
    // Inset by half a pixel so the hairline ring lies inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // (40 - 20) / 2 = 10 px centres the icon.
    const double inset = (cs::kGoToTopSize - cs::kGoToTopIconSize) / 2.0;
    paintCatalogIcon(painter, CatalogIcon::arrowUpward,
                     QRectF(inset, inset, cs::kGoToTopIconSize, cs::kGoToTopIconSize),
                     QColor::fromRgba(cs::kGoToTopRingColor));
}

}  // namespace quendra
