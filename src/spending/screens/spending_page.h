// The body of the expenses tab: where the money went in the chosen month.
// It draws only from SpendingBloc's states: the loading, no-cards, no-data and
// error panels, or the month with its headline, the six-month chart by card,
// the categories, the cards, the spending that did not count toward
// performance, the top merchants and the approvals, with CSV export, printing
// and PDF. Left/Right or PageUp/PageDown step months (a focused chart keeps
// Left/Right for its bars).
#pragma once

#include <QHBoxLayout>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "preferences_aware.h"
#include "spending_bloc.h"
#include "spending_presenter.h"

class QLabel;
class QPagedPaintDevice;
class QPrinter;
class QScrollArea;
class QVBoxLayout;

namespace quendra {

class ChartLegend;
class DonutChart;
class SpendingPanel;
class SpendingRowList;
class StackedBarChart;
class TapArea;

class SpendingPage : public QWidget, public PreferencesAware {
    Q_OBJECT
public:
    enum class Mode { Loading, NoCards, NoData, Error, Loaded };

    // Asks the user for a file to write; `done` gets its path, or an empty
    // text when the user cancelled. Tests put in one that answers at once.
    using FileChooser =
        std::function<void(QWidget* parent, const QString& title, const QString& suggestedName,
                           const QString& filter, std::function<void(const QString&)> done)>;
    // The system's save dialog, opened without blocking.
    static FileChooser systemFileChooser();

    explicit SpendingPage(SpendingBloc& bloc, QWidget* parent = nullptr);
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
    QLabel* monthLabel() const { return monthLabel_; }
    TapArea* monthHeader() const { return monthHeader_; }
    TapArea* olderButton() const { return olderButton_; }
    TapArea* newerButton() const { return newerButton_; }
    QLabel* totalLabel() const { return totalLabel_; }
    QLabel* changeLabel() const { return changeLabel_; }
    QLabel* missingLabel() const { return missingLabel_; }
    StackedBarChart* barChart() const { return barChart_; }
    ChartLegend* legend() const { return legend_; }
    DonutChart* donut() const { return donut_; }
    SpendingRowList* categoryList() const { return categoryList_; }
    SpendingRowList* cardList() const { return cardList_; }
    SpendingRowList* notCountedList() const { return notCountedList_; }
    SpendingRowList* merchantList() const { return merchantList_; }
    SpendingRowList* approvalList() const { return approvalList_; }
    // The cards' rows of the loading and no-data panels.
    SpendingRowList* stateCardList() const { return stateCardList_; }
    QLabel* approvalsHeading() const { return approvalsHeading_; }
    TapArea* showAllButton() const { return showAllButton_; }
    TapArea* csvButton() const { return csvButton_; }
    TapArea* printButton() const { return printButton_; }
    TapArea* pdfButton() const { return pdfButton_; }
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
    void buildMonthRow(QVBoxLayout* column);
    void buildContent();
    void onState();
    void setStatePanel(Mode mode, QWidget* panel);
    void showStatePanel(const SpendingState& state, Mode mode);
    void showLoaded();
    void updateStateCards(const SpendingPageModel& model, bool failedOnly);
    void fitStatePanel();
    void requestFirstLoad();
    void stepMonth(SpendingStep step);
    void onCardRow(int index);
    void showSnack(const QString& message);

    SpendingBloc& bloc_;
    FileChooser chooser_;
    QHBoxLayout* extraActions_ = nullptr;
    Mode mode_ = Mode::Loading;
    SpendingView view_;
    bool firstLoadRequested_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* column_ = nullptr;
    QWidget* monthRow_ = nullptr;
    TapArea* monthHeader_ = nullptr;
    QLabel* monthLabel_ = nullptr;
    TapArea* olderButton_ = nullptr;
    TapArea* newerButton_ = nullptr;
    QPointer<QWidget> statePanel_;
    QPointer<SpendingRowList> stateCardList_;
    QWidget* content_ = nullptr;

    QLabel* totalLabel_ = nullptr;
    QLabel* changeLabel_ = nullptr;
    QLabel* missingLabel_ = nullptr;
    TapArea* csvButton_ = nullptr;
    TapArea* printButton_ = nullptr;
    TapArea* pdfButton_ = nullptr;
    StackedBarChart* barChart_ = nullptr;
    ChartLegend* legend_ = nullptr;
    DonutChart* donut_ = nullptr;
    SpendingRowList* categoryList_ = nullptr;
    SpendingRowList* cardList_ = nullptr;
    QLabel* notCountedTotal_ = nullptr;
    SpendingRowList* notCountedList_ = nullptr;
    SpendingRowList* merchantList_ = nullptr;
    QLabel* approvalsHeading_ = nullptr;
    TapArea* showAllButton_ = nullptr;
    SpendingRowList* approvalList_ = nullptr;

    QPointer<QMenu> categoryMenu_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace quendra
