// The month picker: a modal one-column sheet of months (for the my-card
// screens, September down to April of the current year) that announces the
// chosen one. Its date comes from a clock that tests can set.
#pragma once

#include <QDate>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <functional>

#include "palette.h"

class QLabel;
class QPainterPath;

namespace quendra {

class AppUtils;

namespace picker_style {

constexpr int kSheetMaxWidth = 700;
constexpr int kSheetTopPadding = 12;
constexpr int kSheetBottomPadding = 16;
constexpr int kSheetSidePadding = 16;
constexpr int kSheetCornerRadius = 12;
constexpr QRgb kSheetBackground = palette::kWhite;
constexpr QRgb kSheetBorder = palette::kGreyDD;
constexpr int kTitleFontSize = 16;
constexpr QRgb kTitleColor = palette::kGrey33;
constexpr int kButtonFontSize = 15;
constexpr QRgb kCancelColor = palette::kGrey88;
constexpr int kButtonHeight = 36;
constexpr int kButtonMinWidth = 64;
constexpr int kEntryHeight = 36;
constexpr int kEntryFontSize = 17;
constexpr QRgb kEntryColor = palette::kGrey33;
constexpr QRgb kSelectionBand = palette::kGreyEE;
constexpr int kListTopGap = 8;

}  // namespace picker_style

// One month the picker offers: its label and the texts it announces.
struct YearMonthEntry {
    QString label;  // "y년 M월"
    QString year;   // "y"
    QString month;  // "M", no leading zero
    bool operator==(const YearMonthEntry&) const = default;
};

class YearMonthPicker : public QDialog {
    Q_OBJECT
public:
    using Clock = std::function<QDate()>;
    // Today as the picker sees it.
    static QDate today();
    // Replaces the clock; an empty one restores the system date. Tests only.
    static void setClock(Clock clock);

    // September down to April of `today`'s calendar year (fixed months).
    static QList<YearMonthEntry> entriesFor(const QDate& today);
    // The entry of this year and month, else the first.
    static int preselectedIndex(const QList<YearMonthEntry>& entries, const QString& year,
                                const QString& month);

    // Draws the selection in the theme colour of preferences.
    YearMonthPicker(const AppUtils& preferences, QList<YearMonthEntry> entries, int selected,
                    QWidget* parent);

    const QList<YearMonthEntry>& entries() const { return entries_; }
    int selectedIndex() const { return selected_; }
    void setSelectedIndex(int index);
    // The label of an entry as drawn (for tests: its colour shows the selection).
    QLabel* entryLabel(int index) const { return labels_.value(index); }

signals:
    // "선택" with an entry selected.
    void chosen(const YearMonthEntry& entry);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static QPainterPath sheetOutline(const QRectF& area);
    void choose();
    void refreshEntries();
    void placeOverParent();

    const AppUtils& preferences_;
    QList<YearMonthEntry> entries_;
    QList<QLabel*> labels_;
    int selected_ = -1;
};

}  // namespace quendra
