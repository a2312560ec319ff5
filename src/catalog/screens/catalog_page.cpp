#include "catalog_page.h"

#include <QMenu>

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app_utils.h"
#include "catalog_icons.h"
#include "catalog_list_view.h"
#include "catalog_screens_log.h"
#include "catalog_style.h"
#include "focus_ring.h"
#include "icons.h"
#include "navigator.h"
#include "pixmap_label.h"
#include "route_manager.h"
#include "search_option_panel.h"
#include "shared_widgets.h"
#include "style.h"

namespace quendra {
namespace cs = catalog_style;
using Kind = CatalogState::Kind;

namespace {

const QString kTitle = QStringLiteral("카드 검색");
const QString kHint = QStringLiteral("카드명, 회사명, 혜택을 검색하세요.");
const QString kGoToTopName = QStringLiteral("맨 위로");
// The bar's right padding in the bottom-navigation style.
constexpr int kSearchBarRightPadding = cs::kSearchBarSidePadding / 2;

// States after which the results area and the footer are left as they were.
bool keepsResults(Kind kind) {
    return kind == Kind::GoToTopAppeared || kind == Kind::GoToTopDisappeared ||
           kind == Kind::SearchOptionAppeared || kind == Kind::SearchOptionDisappeared;
}

QString hexColor(QRgb color) {
    return QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString tagKey(const SearchOption& option) {
    return QString::number(int(option.category)) + QLatin1Char('|') + option.label;
}

// Whether the option is among the selected ones of a state.
bool isSelected(const SearchOption& option, const CatalogPageModel& model) {
    for (const SearchOption& selected : model.selectedOptions) {
        if (selected.category == option.category && selected.label == option.label) return true;
    }
    return false;
}

QLabel* pixmapLabel(PixmapLabel::Maker pixmap, QWidget* parent) {
    auto* label = new PixmapLabel(std::move(pixmap), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace

// --- KeywordField ------------------------------------------------------------------

KeywordField::KeywordField(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Edits made by the input method are reported once, with the preedit.
        if (!inInputMethodEvent_) emit keywordEdited(visibleText());
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        // A text set by the program ends any composition.
        if (!inInputMethodEvent_) preedit_.clear();
    });
}

QString KeywordField::visibleText() const {
    if (preedit_.isEmpty()) return text();
    QString shown = text();
    shown.insert(cursorPosition(), preedit_);
    return shown;
}

void KeywordField::keyPressEvent(QKeyEvent* event) {
    // While a syllable is being composed the keys are the input method's.
    if (preedit_.isEmpty()) {
        if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
            emit escapePressed();
            return;
        }
        if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier) {
            emit downPressed();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void KeywordField::inputMethodEvent(QInputMethodEvent* event) {
    const QString before = visibleText();
    inInputMethodEvent_ = true;
    QLineEdit::inputMethodEvent(event);
    inInputMethodEvent_ = false;
    preedit_ = event->preeditString();
    const QString after = visibleText();
    if (after != before) emit keywordEdited(after);
}

// --- CatalogSearchBar --------------------------------------------------------------

CatalogSearchBar::CatalogSearchBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CatalogSearchBar"));
    setFixedHeight(cs::kSearchBarHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(cs::kSearchBarSidePadding, 0, kSearchBarRightPadding, 0);
    row->setSpacing(0);

    title_ =
        makeLabel(kTitle, cs::kSearchTitleSize, style::kWeightBold, cs::kSearchTitleColor, this);
    title_->setObjectName(QStringLiteral("CatalogTitle"));
    row->addWidget(title_, 1);
    search_ = new TapArea([this] { emit searchPressed(); }, this);
    search_->setObjectName(QStringLiteral("SearchIconButton"));
    search_->setAccessibleName(QStringLiteral("카드 검색 열기"));
    search_->setFixedSize(cs::kSearchIconButtonSize, cs::kSearchIconButtonSize);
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
    QPalette palette = field_->palette();
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgba(cs::kSearchHintColor));
    field_->setPalette(palette);
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The hint takes its own size while the field is empty.
        field_->setFont(text.isEmpty() ? textFont(cs::kSearchHintSize, style::kWeightRegular)
                                       : textFont(cs::kSearchTextSize, style::kWeightBold));
    });
    field_->setFont(textFont(cs::kSearchHintSize, style::kWeightRegular));
    connect(field_, &KeywordField::keywordEdited, this, &CatalogSearchBar::textEdited);
    connect(field_, &KeywordField::escapePressed, this, &CatalogSearchBar::clearPressed);
    connect(field_, &KeywordField::downPressed, this, &CatalogSearchBar::downPressed);
    fieldRow->addWidget(field_, 1);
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
    actionsBox_->hide();
    row->addWidget(actionsBox_);
}

TapArea* CatalogSearchBar::addAction(const QString& iconName, const QString& accessibleName,
                                     std::function<void()> onPressed) {
    auto* action = new TapArea(std::move(onPressed), actionsBox_);
    action->setAccessibleName(accessibleName);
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
    const bool showField = !bottomNavigationStyle || searchOptionVisible;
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
    layout()->setContentsMargins(cs::kSearchBarSidePadding, 0,
                                 bottomNavigationStyle ? kSearchBarRightPadding : 0, 0);
    clear_->setVisible(showField);
    placeClearButton();
    field_->setText(keyword);
    field_->setCursorPosition(int(keyword.size()));
    if (showField && !wasShown) field_->setFocus(Qt::OtherFocusReason);
    update();
}

void CatalogSearchBar::placeClearButton() {
    // In the top-tab style the button sits kSearchClearExtraInset further right
    // than in the bottom style; the bar cuts off the outer edge of its tap area.
    int right = width() - kSearchBarRightPadding;
    if (!bottomNavigation_) right += cs::kSearchClearExtraInset;
    // Title actions sit right of the field.
    if (!actions_.isEmpty()) right -= int(actions_.size()) * cs::kSearchIconButtonSize;
    clear_->move(right - clear_->width(), (height() - clear_->height()) / 2);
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
        painter.fillRect(rect(), QColor::fromRgba(cs::kSearchBarPanelBackground));
    }
}

// --- GoToTopButton -----------------------------------------------------------------

GoToTopButton::GoToTopButton(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("GoToTopButton"));
    setFixedSize(cs::kGoToTopSize, cs::kGoToTopSize);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(kGoToTopName);
    FocusRing::attach(this, cs::kGoToTopSize / 2.0);
}

void GoToTopButton::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own; Enter presses it as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    if (isArrowKey(event)) return event->ignore();
    QAbstractButton::keyPressEvent(event);
}

void GoToTopButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(cs::kGoToTopRingColor), style::kHairlineWidth));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    const double inset = (cs::kGoToTopSize - cs::kGoToTopIconSize) / 2.0;
    paintCatalogIcon(painter, CatalogIcon::arrowUpward,
                     QRectF(inset, inset, cs::kGoToTopIconSize, cs::kGoToTopIconSize),
                     QColor::fromRgba(cs::kGoToTopRingColor));
}

// --- CatalogPage -------------------------------------------------------------------

CatalogPage::CatalogPage(CatalogBloc& bloc, const ScreenServices& services, QWidget* parent)
    : QWidget(parent), bloc_(bloc), services_(services) {
    setObjectName(QStringLiteral("CatalogPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    searchBar_ = new CatalogSearchBar(this);
    column->addWidget(searchBar_);
    list_ = new CatalogListView(services_, this);
    column->addWidget(list_, 1);
    goToTop_ = new GoToTopButton(this);
    goToTop_->hide();

    connect(searchBar_, &CatalogSearchBar::textEdited, this, &CatalogPage::onTextEdited);
    connect(searchBar_, &CatalogSearchBar::clearPressed, this, &CatalogPage::onClearPressed);
    connect(searchBar_, &CatalogSearchBar::downPressed, list_, &CatalogListView::enterFromAbove);
    connect(list_, &CatalogListView::leftAbove, this, [this] {
        if (searchBar_->isFieldShown()) searchBar_->field()->setFocus(Qt::BacktabFocusReason);
    });
    connect(searchBar_, &CatalogSearchBar::searchPressed, this,
            [this] { bloc_.add<CatalogEventShowSearchOption>(); });
    connect(list_, &CatalogListView::scrolled, this, &CatalogPage::onScrolled);
    connect(list_, &CatalogListView::reachedEnd, this, &CatalogPage::loadNextPage);
    connect(list_, &CatalogListView::rowActivated, this, &CatalogPage::onRowTapped);
    connect(list_, &CatalogListView::menuRequested, this,
            [this](int index, const QPoint& globalPos) { showRowMenu(index, globalPos); });
    connect(list_, &CatalogListView::retryPressed, this,
            [this] { bloc_.add<CatalogEventRetrySearch>(); });
    connect(list_, &CatalogListView::topLinkPressed, this, [this] {
        list_->animateToTop(timings_.scrollToTopMs);
        qCDebug(lcCatalogScreens).noquote() << "go to top";
    });
    connect(goToTop_, &GoToTopButton::clicked, this,
            [this] { list_->animateToTop(timings_.scrollToTopMs); });
    connect(
        list_->optionPanel(), &SearchOptionPanel::optionPressed, this,
        [this](const SearchOption& option) { bloc_.add<CatalogEventSearchOptionChanged>(option); });
    connect(list_->optionPanel(), &SearchOptionPanel::tagPressed, this, &CatalogPage::onTagPressed);
    connect(list_->optionPanel(), &SearchOptionPanel::showOptionsPressed, this,
            [this] { list_->animateToTop(timings_.optionScrollToTopMs); });
    connect(&bloc_, &BlocBase::stateChanged, this, &CatalogPage::onState);

    rebuildSearchBar();
    // A page made anew (another navigation style) shows the options still selected.
    list_->refreshOptions(bloc_.state()->pageModel().selectedOptions);
    rebuildResults(*bloc_.state());
    updateGoToTop();
    setTabOrder();
}

TapArea* CatalogPage::addTitleAction(const QString& iconName, const QString& accessibleName,
                                     std::function<void()> onPressed) {
    TapArea* action = searchBar_->addAction(iconName, accessibleName, std::move(onPressed));
    setTabOrder();
    return action;
}

void CatalogPage::addRowAction(RowAction action) {
    rowActions_ << std::move(action);
}

void CatalogPage::setBottomBar(QWidget* bar) {
    bottomBar_ = bar;
    layout()->addWidget(bar);
    // The floating button stays above the bar, whether it shows or not.
    bar->installEventFilter(this);
}

bool CatalogPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == bottomBar_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
                                  event->type() == QEvent::Resize)) {
        placeGoToTop();
    }
    return QWidget::eventFilter(watched, event);
}

QMenu* CatalogPage::showRowMenu(int index, const QPoint& globalPos) {
    const QList<CardModel>& cards = bloc_.state()->pageModel().cards;
    if (rowActions_.isEmpty() || index < 0 || index >= cards.size()) return nullptr;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const CardModel card = cards[index];
    for (const RowAction& action : rowActions_) {
        menu->addAction(action.label, this, [run = action.run, card] { run(card); });
    }
    menu->popup(globalPos);
    return menu;
}

void CatalogPage::setTabOrder() {
    // Reading order: the bar, the options, the tags and their button, the rows,
    // then the floating button.
    QList<QWidget*> chain{searchBar_->searchButton(), searchBar_->field(),
                          searchBar_->clearButton()};
    for (SearchOptionButton* button : list_->optionPanel()->optionButtons()) chain << button;
    chain << list_->optionPanel()->showOptionsButton() << list_ << goToTop_;
    // Title actions come right after the bar's own buttons.
    const QList<TapArea*> actions = searchBar_->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) chain.insert(3 + i, actions[i]);
    for (int i = 0; i + 1 < chain.size(); ++i) QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void CatalogPage::focusSearchField() {
    searchFocusPending_ = true;
    if (!searchBar_->isFieldShown()) bloc_.add<CatalogEventShowSearchOption>();
    applyPendingSearchFocus();
}

void CatalogPage::applyPendingSearchFocus() {
    if (!searchFocusPending_ || !searchBar_->isFieldShown() || !searchBar_->field()->isVisible()) {
        return;
    }
    searchFocusPending_ = false;
    searchBar_->field()->setFocus(Qt::ShortcutFocusReason);
}

void CatalogPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyPendingSearchFocus();
}

void CatalogPage::applyPreferences() {
    rebuildSearchBar();
    list_->refreshLook();
    list_->refreshOptions(bloc_.state()->pageModel().selectedOptions);
}

void CatalogPage::rebuildSearchBar() {
    const CatalogPageModel& model = bloc_.state()->pageModel();
    searchBar_->rebuild(services_.preferences.getUseBottomNavigationBar(),
                        model.isSearchOptionVisible, model.keyword);
}

void CatalogPage::onState() {
    const CatalogState& state = *bloc_.state();
    if (state.kind() == Kind::SearchOptionAppeared ||
        state.kind() == Kind::SearchOptionDisappeared) {
        rebuildSearchBar();
        applyPendingSearchFocus();
    }
    list_->refreshOptions(state.pageModel().selectedOptions);
    if (!keepsResults(state.kind())) rebuildResults(state);
    updateGoToTop();
}

void CatalogPage::rebuildResults(const CatalogState& state) {
    const CatalogPageModel& model = state.pageModel();
    const Kind kind = state.kind();
    using Mode = CatalogListView::ResultsMode;
    Mode mode = Mode::List;
    if (kind == Kind::Loading || kind == Kind::Searching || model.isLoading) {
        mode = Mode::Loading;
    } else if (kind == Kind::Error || model.hasError) {
        mode = Mode::Error;
    } else if (model.cards.isEmpty()) {
        mode = Mode::Empty;
    }
    const qint64 count = model.totalCount;
    list_->setHeaderSticky(!model.isScrollOnTop);

    using Footer = CatalogListView::FooterMode;
    Footer footer = Footer::None;
    if (kind == Kind::Error) {
        footer = Footer::None;
    } else if (model.hasNextPage && kind != Kind::Loading && kind != Kind::Searching) {
        footer = Footer::Loading;
    } else if (!model.hasNextPage && model.cards.size() > cs::kMoreCardsThreshold) {
        footer = Footer::TopLink;
    }
    list_->setFooter(footer);
    list_->setResults(mode, model.cards, count);
}

void CatalogPage::updateGoToTop() {
    const bool show =
        bloc_.state()->pageModel().isGoToTopVisible && list_->offset() > cs::kGoToTopButtonOffset;
    goToTop_->setVisible(show);
    if (show) {
        placeGoToTop();
        goToTop_->raise();
    }
}

void CatalogPage::placeGoToTop() {
    const int bar = bottomBar_ && bottomBar_->isVisible() ? bottomBar_->height() : 0;
    goToTop_->move(width() - cs::kGoToTopMargin - cs::kGoToTopSize,
                   height() - bar - cs::kGoToTopMargin - cs::kGoToTopSize);
}

void CatalogPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeGoToTop();
}

void CatalogPage::onScrolled(int offset, int minimum, int maximum) {
    if (offset <= minimum || offset >= maximum) {
        if (offset == 0) {
            qCDebug(lcCatalogScreens).noquote() << "At the top";
        } else {
            loadNextPage();
        }
    }
    bloc_.add<CatalogEventScrollOnTop>(offset <= 0);
    if (offset > cs::kGoToTopShowOffset) {
        bloc_.add<CatalogEventShowGoToTop>();
    } else {
        bloc_.add<CatalogEventHideGoToTop>();
    }
    updateGoToTop();
}

void CatalogPage::loadNextPage() {
    // The flag outlives the scroll and panel states emitted while the page is
    // on its way; the state kind alone does not.
    const CatalogState& state = *bloc_.state();
    const Kind kind = state.kind();
    if (state.pageModel().hasNextPage && kind != Kind::Loading && kind != Kind::LoadingNextPage &&
        !state.pageModel().isLoadingNextPage) {
        bloc_.add<CatalogEventLoadNextPage>();
    }
}

CatalogPage::Timings CatalogPage::defaultTimings() {
    return {cs::kKeywordDebounceMs, cs::kTagDeselectDelayMs, cs::kScrollToTopMs,
            cs::kOptionScrollToTopMs};
}

void CatalogPage::onRowTapped(int index) {
    const CardModel& card = bloc_.state()->pageModel().getByPosition(index);
    Navigator* navigator = Navigator::current();
    if (!navigator) return;
    navigator->pushNamed(services_.routes.getCardDetailURLString(card.qdCardId), card);
}

void CatalogPage::onTextEdited(const QString& text) {
    QPointer<CatalogPage> self(this);
    debouncer_.debounce(kDebounceKey, timings_.keywordDebounceMs, [self, text] {
        if (!self) return;
        qCDebug(lcCatalogScreens).noquote() << "debounce";
        self->bloc_.add<CatalogEventSearchKeywordChanged>(text);
    });
}

void CatalogPage::onClearPressed() {
    // A keystroke still waiting would bring the cleared text back.
    debouncer_.cancel(kDebounceKey);
    searchBar_->field()->clear();
    // The empty keyword goes first: the bar rebuilt for the hide event then
    // shows it, instead of bringing the cleared keyword back into the field.
    if (!bloc_.state()->pageModel().keyword.isEmpty()) {
        bloc_.add<CatalogEventSearchKeywordChanged>(QString());
    }
    bloc_.add<CatalogEventHideSearchOption>();
}

void CatalogPage::onTagPressed(const SearchOption& option) {
    list_->animateToTop(timings_.optionScrollToTopMs);
    // A tag only removes its option: a second tap while one is waiting, or a
    // tap on an option that is already off, would select it again.
    const QString key = tagKey(option);
    if (pendingTagRemovals_.contains(key)) return;
    pendingTagRemovals_.insert(key);
    QPointer<CatalogPage> self(this);
    QTimer::singleShot(timings_.tagDeselectDelayMs, this, [self, option, key] {
        if (!self) return;
        self->pendingTagRemovals_.remove(key);
        if (isSelected(option, self->bloc_.state()->pageModel()))
            self->bloc_.add<CatalogEventSearchOptionChanged>(option);
    });
}

}  // namespace quendra
