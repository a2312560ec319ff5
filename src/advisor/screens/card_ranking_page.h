// "내 소비에 맞는 카드": the spending profile the ranking used (with its
// conversions, which the user can change), then every catalogue card ranked by
// its estimated monthly benefit for that spending. A row opens into the whole
// breakdown. Draws CardRankingBloc's states; the profile comes from the
// expenses controller.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include "card_ranking_bloc.h"
#include "conversions_dialog.h"
#include "preferences_aware.h"
#include "ranking_list.h"
#include "screen_services.h"
#include "scroll_page.h"

class QScrollArea;
class QVBoxLayout;

namespace quendra {

class SpendingProfileSource;
class TitleBar;

class CardRankingPage : public ScrollPage, public PreferencesAware {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("내 소비에 맞는 카드");
    static inline const QString kNoDataTitle = QStringLiteral("분석할 소비 내역이 없습니다.");
    static inline const QString kNoDataDescription =
        QStringLiteral("내 카드의 최근 3개월 승인 내역으로 카드를 추천해 드려요.");

    enum class View { WaitingForSpending, NoSpending, SpendingError, Loading, Error, Ranking };

    CardRankingPage(CardRankingBloc& bloc, SpendingProfileSource& spending,
                    const ScreenServices& services, QWidget* parent = nullptr);

    void applyPreferences() override;

    View view() const { return view_; }
    // The ranked cards, while the ranking is shown.
    RankingList* rankingList() const { return list_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* progressLabel() const { return progressLabel_; }
    QWidget* body() const { return body_; }
    // Opens the dialog that changes the conversions.
    ConversionsDialog* openConversionsDialog();

    // Draws one state of the controller (also called on every state change).
    void showState(const CardRankingState& state);

private:
    void onSpending();
    void rebuild();
    QWidget* buildProfilePanel(const CardRankingPageModel& model);
    QWidget* buildStatus();
    void buildRanking(QVBoxLayout* column, const CardRankingPageModel& model);

    CardRankingBloc& bloc_;
    SpendingProfileSource& spending_;
    ScreenServices services_;
    QPointer<QWidget> body_;
    QPointer<QProgressBar> progress_;
    QPointer<QLabel> progressLabel_;
    QPointer<RankingList> list_;
    View view_ = View::WaitingForSpending;
    std::shared_ptr<const CardRankingState> shown_;
};

}  // namespace quendra
