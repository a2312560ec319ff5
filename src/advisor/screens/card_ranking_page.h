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
#include <QSet>
#include <QWidget>
#include <map>
#include <vector>

#include "accessibility.h"
#include "advisor_conversions.h"
#include "card_ranking_bloc.h"
#include "preferences_aware.h"
#include "screen_services.h"

class QScrollArea;
class QSpinBox;
class QVBoxLayout;

namespace quendra {

class RankingBreakdown;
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

// The ranked cards, painted: one row per card with rank, picture, name,
// company, figure and its three largest contributions (or why it earns
// nothing); only the rows in view are drawn. Up/Down move the focus ring,
// Enter, Space or a click opens a row into its breakdown. Screen readers read
// a list whose items are the rows (expandable), and the opened breakdowns.
class RankingList : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    RankingList(const ScreenServices& services, std::vector<CardEstimate> ranking,
                std::map<QString, HeldCardBacktest> backtests = {}, QWidget* parent = nullptr);

    int rowCount() const { return int(ranking_.size()); }
    const CardEstimate& estimate(int row) const { return ranking_[size_t(row)]; }
    // The card's documents beside the engine, when the user holds it.
    const HeldCardBacktest* backtest(int row) const;
    bool isExpanded(int row) const;
    // Opens or closes a row; its breakdown is built when first opened.
    void setExpanded(int row, bool expanded);
    int focusedRow() const { return focused_; }
    void setFocusedRow(int row);
    // The breakdown under an opened row, or null when it was never opened.
    RankingBreakdown* breakdown(int row) const;
    QRect rowRect(int row) const;
    // What a row says: the figure (or the status) and the contributions.
    static QString figureText(const CardEstimate& estimate);
    static QString detailText(const CardEstimate& estimate);
    // "1위 카드, 카드사, 연회비 반영 월 …, …"
    QString rowName(int row) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::List; }
    int accessibleItemCount() const override { return rowCount(); }
    AccessibleItem accessibleItem(int index) const override;
    int accessibleFocusItem() const override { return focused_; }
    void accessiblePress(int item) override;

signals:
    // A part of the list (its own coordinates) to bring into view.
    void revealRequested(const QRect& rect);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int rowTop(int row) const;
    int rowAt(int y) const;
    int breakdownHeight(int row, int width) const;
    // Places the opened breakdowns under their rows.
    void relayout();
    void paintRow(QPainter& painter, int row, const QRect& rect);

    ScreenServices services_;
    std::vector<CardEstimate> ranking_;
    std::map<QString, HeldCardBacktest> backtests_;
    std::vector<bool> expanded_;
    std::map<int, RankingBreakdown*> breakdowns_;  // by row, built when first opened
    int focused_ = -1;
    int hovered_ = -1;
    bool ringShown_ = false;  // the focus came from the keyboard
    QSet<QString> requestedPictures_;
};

// Every benefit of a card with what it pays, and what was left out and why.
class RankingBreakdown : public QWidget {
    Q_OBJECT
public:
    explicit RankingBreakdown(const CardEstimate& estimate,
                              const HeldCardBacktest* backtest = nullptr,
                              QWidget* parent = nullptr);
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
                    const ScreenServices& services, QWidget* parent = nullptr);

    void applyPreferences() override;

    View view() const { return view_; }
    // The ranked cards, while the ranking is shown.
    RankingList* rankingList() const { return list_; }
    QProgressBar* progressBar() const { return progress_; }
    QLabel* progressLabel() const { return progressLabel_; }
    QWidget* body() const { return body_; }
    QScrollArea* scrollArea() const { return scroll_; }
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
    ScreenServices services_;
    TitleBar* titleBar_;
    QScrollArea* scroll_;
    QPointer<QWidget> body_;
    QPointer<QProgressBar> progress_;
    QPointer<QLabel> progressLabel_;
    QPointer<RankingList> list_;
    View view_ = View::WaitingForSpending;
    std::shared_ptr<const CardRankingState> shown_;
};

}  // namespace quendra
