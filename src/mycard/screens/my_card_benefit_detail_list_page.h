// "혜택 건별 전체보기": the detail boxes of one benefit group, largest benefit first.
#pragma once

#include <QPointer>
#include <QWidget>

#include "my_card_list_bloc.h"
#include "my_card_model.h"

class QScrollArea;

namespace quendra {

class MyCardBenefitDetailListPage : public QWidget {
    Q_OBJECT
public:
    MyCardBenefitDetailListPage(MyCardBenefitDetailListBloc& bloc, MyCardPtr card,
                                MyCardBenefitPtr group, QWidget* parent = nullptr);

    bool isShowingError() const { return showingError_; }
    QWidget* bodyWidget() const { return body_; }

private:
    void rebuild();

    MyCardBenefitDetailListBloc& bloc_;
    MyCardPtr card_;
    MyCardBenefitPtr group_;
    QScrollArea* scroll_;
    QPointer<QWidget> body_;
    bool showingError_ = false;
};

}  // namespace quendra
