// The sections of the expenses page. Each is a panel drawn from the page's
// view data (SpendingView) and sends what the user picks in it to
// SpendingBloc; the category menu and the month picker are the page's.
#pragma once

#include <QStringList>
#include <functional>

#include "my_card_model.h"
#include "panel.h"
#include "shared_widgets.h"
#include "spending_bloc.h"

class QHBoxLayout;
class QLabel;

namespace quendra {

class ChartLegend;
class DonutChart;
class SpendingRowList;
class StackedBarChart;
struct SpendingView;

// A tap on a card's row: a card whose document failed is fetched again; a
// loaded one filters the approvals, and tapped again lists them all.
void activateCardRow(SpendingBloc& bloc, const MyCardPtr& card);

// An outlined button with a text.
class SpendingActionButton : public TapArea {
public:
    SpendingActionButton(const QString& text, std::function<void()> onTap, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Older and newer arrows round the month, which opens the picker.
class SpendingMonthRow : public QWidget {
    Q_OBJECT
public:
    explicit SpendingMonthRow(QWidget* parent = nullptr);
    void setView(const SpendingView& view);

    TapArea* header() const { return header_; }
    QLabel* label() const { return label_; }
    TapArea* older() const { return older_; }
    TapArea* newer() const { return newer_; }

signals:
    void stepRequested(SpendingStep step);
    void pickerRequested();

private:
    TapArea* header_;
    QLabel* label_;
    TapArea* older_;
    TapArea* newer_;
};

// A panel of the page. Rows that name a merchant offer its category menu.
class SpendingSection : public Panel {
    Q_OBJECT
public:
    SpendingSection(const QString& title, const QString& name, QWidget* parent);
    virtual void setView(const SpendingView& view) = 0;

signals:
    void categoryMenuRequested(const QString& merchant, const QPoint& globalPosition);

protected:
    // The rows of `list` open the menu of their entry in `merchants_` from their
    // menu button, and on Enter too when `onActivate`.
    void offerCategoryMenu(SpendingRowList* list, bool onActivate);
    QStringList merchants_;
};

// The month's total, the change against the last month, missing cards, and
// the report's buttons with any others the page is given.
class SpendingHeadline : public SpendingSection {
    Q_OBJECT
public:
    explicit SpendingHeadline(QWidget* parent = nullptr);
    void setView(const SpendingView& view) override;
    TapArea* addAction(const QString& text, std::function<void()> onTap);

    QLabel* total() const { return total_; }
    QLabel* change() const { return change_; }
    QLabel* missing() const { return missing_; }
    TapArea* csvButton() const { return csv_; }
    TapArea* printButton() const { return print_; }
    TapArea* pdfButton() const { return pdf_; }

signals:
    void csvRequested();
    void printRequested();
    void pdfRequested();

private:
    QLabel* total_;
    QLabel* change_;
    QLabel* missing_;
    TapArea* csv_;
    TapArea* print_;
    TapArea* pdf_;
    QHBoxLayout* extraActions_;
};

// Six months by card; a bar chooses its month.
class SpendingMonthChart : public SpendingSection {
    Q_OBJECT
public:
    SpendingMonthChart(SpendingBloc& bloc, QWidget* parent = nullptr);
    void setView(const SpendingView& view) override;
    StackedBarChart* chart() const { return chart_; }
    ChartLegend* legend() const { return legend_; }

private:
    StackedBarChart* chart_;
    ChartLegend* legend_;
};

// The donut above the category rows; either chooses a category.
class SpendingCategories : public SpendingSection {
    Q_OBJECT
public:
    SpendingCategories(SpendingBloc& bloc, QWidget* parent = nullptr);
    void setView(const SpendingView& view) override;
    DonutChart* donut() const { return donut_; }
    SpendingRowList* list() const { return list_; }

private:
    DonutChart* donut_;
    SpendingRowList* list_;
    QStringList categories_;
};

// The user's cards with what each spent and earned; a row chooses its card.
class SpendingCards : public SpendingSection {
    Q_OBJECT
public:
    SpendingCards(SpendingBloc& bloc, QWidget* parent = nullptr);
    void setView(const SpendingView& view) override;
    SpendingRowList* list() const { return list_; }

private:
    SpendingRowList* list_;
    QList<MyCardPtr> cards_;
};

// Spending that did not count toward performance, by reason.
class SpendingNotCounted : public SpendingSection {
    Q_OBJECT
public:
    explicit SpendingNotCounted(QWidget* parent = nullptr);
    void setView(const SpendingView& view) override;
    SpendingRowList* list() const { return list_; }

private:
    SpendingRowList* list_;
};

// The top merchants.
class SpendingMerchants : public SpendingSection {
    Q_OBJECT
public:
    explicit SpendingMerchants(QWidget* parent = nullptr);
    void setView(const SpendingView& view) override;
    SpendingRowList* list() const { return list_; }

private:
    SpendingRowList* list_;
};

// The month's approvals, or those of the chosen category or card.
class SpendingApprovals : public SpendingSection {
    Q_OBJECT
public:
    SpendingApprovals(SpendingBloc& bloc, QWidget* parent = nullptr);
    void setView(const SpendingView& view) override;
    QLabel* heading() const { return heading_; }
    TapArea* showAll() const { return showAll_; }
    SpendingRowList* list() const { return list_; }

private:
    QLabel* heading_;
    TapArea* showAll_;
    SpendingRowList* list_;
};

}  // namespace quendra
