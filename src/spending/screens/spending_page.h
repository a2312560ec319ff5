// The body of the expenses tab: where the money went in the chosen month.
// It draws only from SpendingBloc's states: the loading, no-cards, no-data and
// error panels, or the month row above the sections (headline, the six-month
// chart by card, the categories, the cards, the spending that did not count
// toward performance, the top merchants and the approvals), with CSV export,
// printing and PDF. Left/Right or PageUp/PageDown step months (a focused chart
// keeps Left/Right for its bars).
#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "preferences_aware.h"
#include "spending_bloc.h"
#include "spending_presenter.h"
#include "spending_report_actions.h"
#include "spending_sections.h"

class QLabel;
class QPagedPaintDevice;
class QScrollArea;

namespace quendra {

class AppUtils;

class SpendingPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    enum class Mode { Loading, NoCards, NoData, Error, Loaded };

    using FileChooser = SpendingReportActions::FileChooser;
    static FileChooser systemFileChooser() { return SpendingReportActions::systemFileChooser(); }

    // The error panel and the month picker follow preferences.
    SpendingPage(SpendingBloc& bloc, AppUtils& preferences, QWidget* parent = nullptr);
    ~SpendingPage() override;

    void setFileChooser(FileChooser chooser);
    // A button of another feature under the headline's own buttons; the
    // composition root links the analysis to pages this library knows nothing of.
    TapArea* addAction(const QString& text, std::function<void()> onTap);
    void applyPreferences() override;

    SpendingBloc& bloc() const { return bloc_; }
    Mode mode() const { return mode_; }
    const SpendingView& view() const { return view_; }

    // The parts, for tests.
    QScrollArea* scrollArea() const { return scroll_; }
    QWidget* statePanel() const { return statePanel_; }
    QWidget* content() const { return content_; }
    QLabel* monthLabel() const { return monthRow_->label(); }
    TapArea* monthHeader() const { return monthRow_->header(); }
    TapArea* olderButton() const { return monthRow_->older(); }
    TapArea* newerButton() const { return monthRow_->newer(); }
    QLabel* totalLabel() const { return headline_->total(); }
    QLabel* changeLabel() const { return headline_->change(); }
    QLabel* missingLabel() const { return headline_->missing(); }
    StackedBarChart* barChart() const { return chart_->chart(); }
    ChartLegend* legend() const { return chart_->legend(); }
    DonutChart* donut() const { return categories_->donut(); }
    SpendingRowList* categoryList() const { return categories_->list(); }
    SpendingRowList* cardList() const { return cards_->list(); }
    SpendingRowList* notCountedList() const { return notCounted_->list(); }
    SpendingRowList* merchantList() const { return merchants_->list(); }
    SpendingRowList* approvalList() const { return approvals_->list(); }
    // The cards' rows of the loading and no-data panels.
    SpendingRowList* stateCardList() const { return stateCardList_; }
    QLabel* approvalsHeading() const { return approvals_->heading(); }
    TapArea* showAllButton() const { return approvals_->showAll(); }
    TapArea* csvButton() const { return headline_->csvButton(); }
    TapArea* printButton() const { return headline_->printButton(); }
    TapArea* pdfButton() const { return headline_->pdfButton(); }
    // The category menu last opened, while it is open.
    QMenu* categoryMenu() const { return categoryMenu_; }

    // The buttons' actions.
    void exportCsv();
    void print();
    void savePdf();
    void openMonthPicker();
    void openCategoryMenu(const QString& merchant, const QPoint& globalPosition);

    // Paints the analysis shown, page after page (printer and PDF); false when
    // there is nothing to paint or the device would not start.
    bool paintReport(QPagedPaintDevice& device) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Section, typename... Args>
    Section* addSection(Args&&... args);
    void onState();
    void setStatePanel(Mode mode, QWidget* panel);
    void showStatePanel(const SpendingState& state, Mode mode);
    QWidget* buildCardsStatePanel(Mode mode);
    void showLoaded();
    void updateStateCards(const SpendingPageModel& model, bool failedOnly);
    void fitStatePanel();
    void requestFirstLoad();
    void stepMonth(SpendingStep step);

    SpendingBloc& bloc_;
    AppUtils& preferences_;
    SpendingReportActions* report_;
    Mode mode_ = Mode::Loading;
    SpendingView view_;
    bool firstLoadRequested_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    SpendingMonthRow* monthRow_ = nullptr;
    QPointer<QWidget> statePanel_;
    QPointer<SpendingRowList> stateCardList_;
    QWidget* content_ = nullptr;
    QList<SpendingSection*> sections_;
    SpendingHeadline* headline_ = nullptr;
    SpendingMonthChart* chart_ = nullptr;
    SpendingCategories* categories_ = nullptr;
    SpendingCards* cards_ = nullptr;
    SpendingNotCounted* notCounted_ = nullptr;
    SpendingMerchants* merchants_ = nullptr;
    SpendingApprovals* approvals_ = nullptr;

    QPointer<QMenu> categoryMenu_;
};

}  // namespace quendra
