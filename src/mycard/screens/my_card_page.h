// The my-cards tab: the month header and, by the state of MyCardBloc, the
// error panel, the progress ring, the no-cards panel or the user's cards, each
// built as it scrolls into view. It holds nothing but its scroll position.
#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "my_card_bloc.h"
#include "preferences_aware.h"
#include "screen_services.h"
#include "title_bar.h"

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace quendra {

class MyCardListItem;
class TapArea;

class MyCardPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    enum class ListMode { Progress, Error, NoCards, Cards };

    MyCardPage(MyCardBloc& bloc, const ScreenServices& services, QWidget* parent = nullptr);

    void applyPreferences() override;

    MyCardBloc& bloc() const { return bloc_; }
    TitleBar* titleBar() const { return titleBar_; }
    TapArea* monthHeader() const { return monthHeader_; }
    QLabel* monthLabel() const { return monthLabel_; }
    QScrollArea* scrollArea() const { return scroll_; }
    ListMode listMode() const { return mode_; }
    // The list items built so far, in list order.
    const QList<MyCardListItem*>& builtItems() const { return items_; }
    // The add button, once the list has been scrolled far enough to build it.
    QWidget* addButton() const { return addButton_; }
    QWidget* listPanel() const { return panel_; }
    // Adds a text action at the right of the month header.
    TapArea* addHeaderAction(const QString& text, std::function<void()> onTap);

    // What the add button does ("내 카드 추가하기").
    void setAddCardHandler(std::function<void()> handler) { addCard_ = std::move(handler); }
    // The menu of one of the user's own cards (right click, the menu key or
    // Shift+F10 on its row), at a global position.
    using CardMenuHandler = std::function<void(const MyCardPtr& card, const QPoint& at)>;
    void setCardMenuHandler(CardMenuHandler handler) { cardMenu_ = std::move(handler); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onState();
    void updateMonthHeader(const MyCardState& state);
    void updateList(const MyCardState& state);
    void setPanel(ListMode mode, QWidget* panel);
    void clearList();
    void buildVisibleItems();
    void buildItem(int index);
    void fitPanelHeight();
    void requestFirstLoad();

    MyCardBloc& bloc_;
    ScreenServices services_;
    QVBoxLayout* layout_;
    QPointer<TitleBar> titleBar_;
    QScrollArea* scroll_;
    QWidget* column_;
    QHBoxLayout* headerRow_;
    TapArea* monthHeader_;
    QLabel* monthLabel_;
    QWidget* listArea_;
    QVBoxLayout* listLayout_;
    ListMode mode_ = ListMode::Progress;
    QPointer<QWidget> panel_;  // the panel of a mode other than Cards
    QList<MyCardPtr> cards_;   // the cards the list shows
    QList<MyCardListItem*> items_;
    QPointer<QWidget> addButton_;
    bool firstLoadRequested_ = false;
    std::function<void()> addCard_;
    CardMenuHandler cardMenu_;
};

}  // namespace quendra
