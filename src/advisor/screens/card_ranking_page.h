// "내 소비에 맞는 카드": the spending profile the ranking used (with its
// conversions, which the user can change), then every catalogue card ranked by
// its estimated monthly benefit for that spending. A row opens into the whole
// breakdown. Draws CardRankingBloc's states; the profile comes from the
// expenses controller.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>
#include <vector>

#include "accessibility.h"
#include "advisor_conversions.h"
#include "card_ranking_bloc.h"
#include "preferences_aware.h"

class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace quendra {

class SpendingProfileSource;
class TitleBar;

// The three conversions, each a number field in won.
class ConversionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ConversionsDialog(const AdvisorConversions& conversions, QWidget* parent = nullptr);
    AdvisorConversions conversions() const;
    QSpinBox* fuelField() const { return fuel_; }
    QSpinBox* pointField() const { return point_; }
    QSpinBox* mileField() const { return mile_; }

signals:
    void conversionsChosen(const AdvisorConversions& conversions);

private:
    QSpinBox* fuel_;
    QSpinBox* point_;
    QSpinBox* mile_;
};

// One ranked card: rank, picture, name, company, figure and its three largest
// contributions (or why it earns nothing). Enter or a click opens it.
class RankingRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    RankingRow(int rank, const CardEstimate& estimate, QWidget* parent = nullptr);

    const CardEstimate& estimate() const { return estimate_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // The second line under the name: the figure, or the status.
    QString figureText() const;
    QString detailText() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QAccessible::State accessibleState() const override;
    void accessiblePress(int) override { emit toggled(); }

signals:
    void toggled();
    void stepFocus(int delta);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateAccessibleName();

    int rank_;
    CardEstimate estimate_;
    bool expanded_ = false;
    bool hovered_ = false;
    bool pictureRequested_ = false;
};

// Every benefit of a card with what it pays, and what was left out and why.
class RankingBreakdown : public QWidget {
    Q_OBJECT
public:
    explicit RankingBreakdown(const CardEstimate& estimate, QWidget* parent = nullptr);
    QStringList lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CardRankingPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("내 소비에 맞는 카드");
    static inline const QString kNoDataTitle = QStringLiteral("분석할 소비 내역이 없습니다.");
    static inline const QString kNoDataDescription =
        QStringLiteral("내 카드의 최근 3개월 승인 내역으로 카드를 추천해 드려요.");

    enum class View { WaitingForSpending, NoSpending, SpendingError, Loading, Error, Ranking };

    CardRankingPage(CardRankingBloc& bloc, SpendingProfileSource& spending,
                    QWidget* parent = nullptr);

    void applyPreferences() override;

    View view() const { return view_; }
    const std::vector<RankingRow*>& rows() const { return rows_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* progressLabel() const { return progressLabel_; }
    QWidget* body() const { return body_; }
    TitleBar* titleBar() const { return titleBar_; }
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
    TitleBar* titleBar_;
    QScrollArea* scroll_;
    QPointer<QWidget> body_;
    QPointer<QProgressBar> progress_;
    QPointer<QLabel> progressLabel_;
    std::vector<RankingRow*> rows_;
    View view_ = View::WaitingForSpending;
    std::shared_ptr<const CardRankingState> shown_;
};

}  // namespace quendra
