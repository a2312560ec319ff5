// "혜택별 실적 전체 보기": the performance pages of a card's month with their
// full stage timelines, opened on the page the detail screen showed.
#pragma once

#include <QPointer>
#include <QWidget>

#include "my_card_list_bloc.h"
#include "my_card_model.h"
#include "my_card_page_view.h"

class QScrollArea;

namespace quendra {

class MyCardBloc;

class MyCardApprovalListPage : public QWidget {
    Q_OBJECT
public:
    MyCardApprovalListPage(MyCardApprovalListBloc& bloc, MyCardBloc& myCardBloc, MyCardPtr card,
                           int initialPage, QWidget* parent = nullptr);

    bool isShowingError() const { return showingError_; }
    int position() const { return position_; }
    MyCardPageView* performancePages() const { return pages_; }
    QWidget* bodyWidget() const { return body_; }

private:
    void rebuild();
    void onMyCardState();
    QWidget* buildContent();

    MyCardApprovalListBloc& bloc_;
    MyCardBloc& myCardBloc_;
    MyCardPtr card_;
    int position_;
    QScrollArea* scroll_;
    QPointer<QWidget> body_;
    QPointer<MyCardPageView> pages_;
    bool showingError_ = false;
    QString contentKey_;
};

}  // namespace quendra
