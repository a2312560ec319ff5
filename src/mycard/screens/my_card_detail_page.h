// "내 카드 상세보기": one of the user's cards for the selected month — the
// performance pages with their short stage timelines and the benefit pages.
// Draws MyCardDetailBloc's state; listens to MyCardBloc for month changes and
// for the end of its card's detail load.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <any>

#include "my_card_list_bloc.h"
#include "my_card_model.h"
#include "my_card_page_view.h"

class QScrollArea;

namespace quendra {

class MyCardBloc;
class MyCardDetailBloc;
class TitleBar;

class MyCardDetailPage : public QWidget {
    Q_OBJECT
public:
    struct Blocs {
        MyCardDetailBloc& detail;
        MyCardBloc& myCard;
        MyCardApprovalListBloc& approvalList;
        MyCardBenefitDetailListBloc& benefitDetailList;
    };

    MyCardDetailPage(Blocs blocs, MyCardPtr card, QWidget* parent = nullptr);
    // The page of the my-card detail route: sends the controller the pushed
    // card and shows a new page for it; nothing when the argument is no card.
    static MyCardDetailPage* open(Blocs blocs, const std::any& argument);

    enum class Body { Loading, Error, Content };
    Body body() const { return body_; }
    const MyCardPtr& card() const { return card_; }
    int performancePosition() const { return performancePosition_; }
    int benefitPosition() const { return benefitPosition_; }
    QWidget* bodyWidget() const { return bodyWidget_; }
    MyCardPageView* performancePages() const { return performancePages_; }
    MyCardPageView* benefitPages() const { return benefitPages_; }

    // "전체보기" of the performance page shown, and the benefit more-button of group i.
    void openApprovalList();
    void openBenefitDetailList(std::size_t group);

private:
    void rebuild();
    void onMyCardState();
    QWidget* buildContent();
    void onRetry();

    Blocs blocs_;
    MyCardPtr card_;
    int performancePosition_ = 0;
    int benefitPosition_ = 0;
    TitleBar* titleBar_;
    QScrollArea* scroll_;
    QPointer<QWidget> bodyWidget_;
    QPointer<MyCardPageView> performancePages_;
    QPointer<MyCardPageView> benefitPages_;
    Body body_ = Body::Loading;
    // What the content was built for: the month and its records.
    QString contentKey_;
    bool cardWasLoaded_ = false;
};

}  // namespace quendra
