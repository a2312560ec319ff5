// The catalogue tab: the search bar, the list with its option panel, results
// and footer, and the floating go-to-top button. It draws CatalogBloc's states
// and sends it the user's actions; it holds no catalogue data of its own.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

#include "accessibility.h"
#include "catalog_bloc.h"
#include "catalog_search_bar.h"
#include "keyed_debouncer.h"
#include "preferences_aware.h"
#include "screen_services.h"

class QLabel;
class QMenu;

namespace quendra {

class CatalogListView;
class TapArea;

class CatalogPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    CatalogPage(CatalogBloc& bloc, const ScreenServices& services, QWidget* parent = nullptr);

    void applyPreferences() override;
    // Opens the search bar if it is closed and puts the focus in its field,
    // now or as soon as the page and the field are shown.
    void focusSearchField();

    // What other features add to the page (the root plugs them in): icon
    // buttons in the title bar, entries of a row's menu, a bar below the list.
    TapArea* addTitleAction(const QString& iconName, const QString& accessibleName,
                            std::function<void()> onPressed);
    struct RowAction {
        QString label;
        std::function<void(const CardModel&)> run;
    };
    void addRowAction(RowAction action);
    const QList<RowAction>& rowActions() const { return rowActions_; }
    void setBottomBar(QWidget* bar);
    // Opens the row's menu (none without row actions); returns it.
    QMenu* showRowMenu(int index, const QPoint& globalPos);

    CatalogBloc& bloc() const { return bloc_; }
    CatalogSearchBar* searchBar() const { return searchBar_; }
    CatalogListView* list() const { return list_; }
    GoToTopButton* goToTopButton() const { return goToTop_; }

    static inline const QString kDebounceKey = QStringLiteral("keywordChangeDebounce");

    // How long the page waits before it acts, and how long its list travels.
    struct Timings {
        int keywordDebounceMs;
        int tagDeselectDelayMs;
        int scrollToTopMs;
        int optionScrollToTopMs;
    };
    static Timings defaultTimings();
    // Tests shorten or lengthen the waits instead of racing them.
    void setTimings(const Timings& timings) { timings_ = timings; }
    // A typed keyword waits for its search.
    bool isKeywordSearchPending() const { return debouncer_.isPending(kDebounceKey); }
    // A tapped tag waits to remove its option.
    bool isTagRemovalPending() const { return !pendingTagRemovals_.isEmpty(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyPendingSearchFocus();
    void setTabOrder();
    void onState();
    void rebuildSearchBar();
    void rebuildResults(const CatalogState& state);
    void updateGoToTop();
    void placeGoToTop();
    void onScrolled(int offset, int minimum, int maximum);
    // Asks for the next page when there is one and none is on its way.
    void loadNextPage();
    void onRowTapped(int index);
    void onTextEdited(const QString& text);
    void onClearPressed();
    void onTagPressed(const SearchOption& option);

    CatalogBloc& bloc_;
    ScreenServices services_;
    Timings timings_ = defaultTimings();
    KeyedDebouncer debouncer_;
    QList<RowAction> rowActions_;
    QPointer<QWidget> bottomBar_;
    // Tags tapped whose option is about to be removed.
    QSet<QString> pendingTagRemovals_;
    bool searchFocusPending_ = false;
    CatalogSearchBar* searchBar_;
    CatalogListView* list_;
    GoToTopButton* goToTop_;
};

}  // namespace quendra
