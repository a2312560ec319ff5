// Pieces the my-card detail screens share: the month label that opens the
// month picker, section titles, the performance pages with their dots, and
// leaving a pushed screen.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "my_card_model.h"
#include "shared_widgets.h"

class QScrollArea;
class QVBoxLayout;

namespace quendra {

class MyCardBloc;

class MyCardPageView;

// Opens the month picker for the my-cards controller's month.
void openMonthPicker(QWidget* context, MyCardBloc& bloc);

// The month label: year + "년 " + month + "월" with a drop-down arrow.
class MonthLabel : public TapArea {
    Q_OBJECT
public:
    MonthLabel(const QString& text, std::function<void()> onTap, QWidget* parent = nullptr);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// A bold section title with a smaller note beside it.
QWidget* buildSectionTitle(const QString& title, const QString& note);

// The top of the performance screens: the month label (its picker opened over
// `page`), the card header and the title "이번 달 혜택별 실적" with the month's total.
void addPerformanceHeading(QVBoxLayout* layout, QWidget* page, MyCardBloc& bloc,
                           const MyCardModel& card);

// A page view and its dots, stacked.
struct PagedSection {
    QWidget* widget = nullptr;
    MyCardPageView* view = nullptr;
};
// One performance page per performance of the selected month. `summarized`:
// the short stage timeline with the "전체보기" button, else the full one.
// Pages are built as they are first shown.
PagedSection buildPerformancePages(const MyCardPtr& card, bool summarized,
                                   const std::function<void()>& onMore);

// The month and the identity of its records: content built for the same key stays valid.
QString contentKeyOf(const MyCardModel& card);

// The vertical scroll area of the detail screens.
QScrollArea* makeDetailScrollArea(QWidget* parent);

// Removes `page` from its navigator when it is the top page.
bool popPage(QWidget* page);
// Pushes an unnamed page onto the application's navigator.
bool pushPage(QWidget* page);

}  // namespace quendra
