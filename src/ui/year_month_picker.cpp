/*
 * Builds the month picker as a modal, frameless sheet. A top bar holds cancel, title and choose
 * buttons, with one centred label per entry below it. The selected index moves with arrow keys,
 * the wheel and clicks caught by an event filter on the labels, and each move repaints every label
 * through refreshEntries. choose emits chosen for a valid selection and then accepts. The same
 * rounded outline is painted as the border and also cut as the window mask on resize, and on show
 * the sheet is placed on the bottom edge of its parent's window.
 */
#include "year_month_picker.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app_utils.h"
#include "shared_widgets.h"
#include "style.h"
#include "year_month.h"

namespace quendra {
namespace ps = picker_style;

namespace {

const QString kTitle = QStringLiteral("날짜 선택");
const QString kCancel = QStringLiteral("취소");
const QString kChoose = QStringLiteral("선택");
// The loop counts down from 9 to 4 inclusive, so entriesFor always gives six entries.
constexpr int kFirstMonth = 9;
constexpr int kLastMonth = 4;

// A function-local static, so one clock is shared by every picker; while it is empty, today()
// falls back to the system date.
YearMonthPicker::Clock& clock() {
    static YearMonthPicker::Clock current;
    return current;
}

// The label ignores the mouse so presses land on the TapArea and run onTap; the corner radius of
// half the height gives a pill shape.
TapArea* textButton(const QString& text, QRgb color, int weight, std::function<void()> onTap,
                    QWidget* parent) {
    auto* button = new TapArea(std::move(onTap), parent);
    button->setMinimumSize(ps::kButtonMinWidth, ps::kButtonHeight);
    button->setCornerRadius(ps::kButtonHeight / 2.0);
    auto* layout = new QHBoxLayout(button);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = makeLabel(text, ps::kButtonFontSize, weight, color, button);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(label);
    return button;
}

}  // namespace

QDate YearMonthPicker::today() {
    return clock() ? clock()() : QDate::currentDate();
}

void YearMonthPicker::setClock(Clock clock) {
    quendra::clock() = std::move(clock);
}

// Only the year of today is used: any date in 2024 gives 2024-9, 2024-8, down to 2024-4, and
// QString::number writes the month with no leading zero.
QList<YearMonthEntry> YearMonthPicker::entriesFor(const QDate& today) {
    QList<YearMonthEntry> entries;
    const int year = today.year();
    for (int month = kFirstMonth; month >= kLastMonth; --month) {
        entries.append(
            {YearMonth(year, month).heading(), QString::number(year), QString::number(month)});
    }
    return entries;
}

// Falls back to index 0 when nothing matches, and also for an empty list; the constructor then
// clamps or drops that index.
int YearMonthPicker::preselectedIndex(const QList<YearMonthEntry>& entries, const QString& year,
                                      const QString& month) {
    for (int i = 0; i < entries.size(); ++i) {
        if (entries[i].year == year && entries[i].month == month) return i;
    }
    return 0;
}

// preferences is kept by reference for the theme colour in refreshEntries, so it must outlive the
// dialog.
YearMonthPicker::YearMonthPicker(const AppUtils& preferences, QList<YearMonthEntry> entries,
                                 int selected, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      preferences_(preferences),
      entries_(std::move(entries)) {
    setObjectName(QStringLiteral("YearMonthPicker"));
    // Opaque, its rounded top cut out by a mask (see resizeEvent): a translucent
    // window shows black corners where no compositor runs.
    setWindowTitle(kTitle);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ps::kSheetSidePadding, ps::kSheetTopPadding, ps::kSheetSidePadding,
                               ps::kSheetBottomPadding);
    column->setSpacing(0);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(0);
    auto* cancel = textButton(
        kCancel, ps::kCancelColor, style::kWeightRegular, [this] { reject(); }, this);
    cancel->setObjectName(QStringLiteral("PickerCancel"));
    bar->addWidget(cancel);
    auto* title = makeLabel(kTitle, ps::kTitleFontSize, style::kWeightBold, ps::kTitleColor, this);
    title->setObjectName(QStringLiteral("PickerTitle"));
    title->setAlignment(Qt::AlignCenter);
    bar->addWidget(title, 1);
    auto* choose = textButton(
        kChoose, preferences_.getThemeData().primary.rgba(), style::kWeightBold,
        [this] { this->choose(); }, this);
    choose->setObjectName(QStringLiteral("PickerChoose"));
    bar->addWidget(choose);
    column->addLayout(bar);
    column->addSpacing(ps::kListTopGap);

    // Each label gets this dialog as its event filter, so eventFilter can map a click back to its
    // entry index.
    for (int i = 0; i < entries_.size(); ++i) {
        auto* label = new QLabel(entries_[i].label, this);
        label->setObjectName(QStringLiteral("PickerEntry"));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedHeight(ps::kEntryHeight);
        label->setFont(textFont(ps::kEntryFontSize, style::kWeightRegular));
        label->installEventFilter(this);
        column->addWidget(label);
        labels_.append(label);
    }
    // For example, 10 with six entries becomes 5. With no entries it passes -1, which
    // setSelectedIndex ignores, so selected_ stays -1.
    setSelectedIndex(entries_.isEmpty() ? -1 : qBound(0, selected, int(entries_.size()) - 1));
    setFocusPolicy(Qt::StrongFocus);
}

void YearMonthPicker::setSelectedIndex(int index) {
    // Out-of-range indices are ignored, so Up on the first entry and Down on the last leave the
    // selection where it is.
    if (index < 0 || index >= entries_.size()) return;
    selected_ = index;
    refreshEntries();
}

// Every label is rewritten on each change. All of them get the band colour as their Window colour,
// but only the selected one fills its background, which is what makes the band visible.
void YearMonthPicker::refreshEntries() {
    const QColor primary = preferences_.getThemeData().primary;
    for (int i = 0; i < labels_.size(); ++i) {
        QLabel* label = labels_[i];
        const bool selected = i == selected_;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
                         selected ? primary : QColor::fromRgba(ps::kEntryColor));
        palette.setColor(QPalette::Window, QColor::fromRgba(ps::kSelectionBand));
        label->setPalette(palette);
        label->setAutoFillBackground(selected);
        label->setFont(textFont(ps::kEntryFontSize,
                                selected ? style::kWeightSemiBold : style::kWeightRegular));
    }
}

// The dialog accepts and closes even when nothing is selected; only the signal depends on a valid
// index.
void YearMonthPicker::choose() {
    if (selected_ >= 0 && selected_ < entries_.size()) emit chosen(entries_[selected_]);
    accept();
}

// Keys that are handled are accepted here. Any other key goes to QDialog and returns early,
// skipping the accept below.
void YearMonthPicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
            setSelectedIndex(selected_ - 1);
            break;
        case Qt::Key_Down:
            setSelectedIndex(selected_ + 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            choose();
            break;
        case Qt::Key_Escape:
            reject();
            break;
        default:
            QDialog::keyPressEvent(event);
            return;
    }
    event->accept();
}

// One step per wheel event whatever the size of the delta. A positive y (turned away from the
// user) moves up the list, toward September.
void YearMonthPicker::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta != 0) setSelectedIndex(selected_ + (delta > 0 ? -1 : 1));
    event->accept();
}

// The cast is used only to look the pointer up in labels_; any other watched object gives -1 and
// falls through. A double-click arrives after a press, so it selects first and then chooses.
bool YearMonthPicker::eventFilter(QObject* watched, QEvent* event) {
    const int index = labels_.indexOf(static_cast<QLabel*>(watched));
    if (index >= 0 && event->type() == QEvent::MouseButtonPress) {
        setSelectedIndex(index);
        return true;
    }
    if (index >= 0 && event->type() == QEvent::MouseButtonDblClick) {
        setSelectedIndex(index);
        choose();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The rectangle is extended downward by the radius, so its bottom corners fall outside the widget
// and only the top corners stay rounded.
QPainterPath YearMonthPicker::sheetOutline(const QRectF& area) {
    // A sheet rising from the bottom edge: rounded at the top only.
    QPainterPath outline;
    outline.addRoundedRect(area.adjusted(0, 0, 0, ps::kSheetCornerRadius), ps::kSheetCornerRadius,
                           ps::kSheetCornerRadius);
    return outline;
}

// The outline is inset by half a pixel so the hairline border lies fully inside the widget.
void YearMonthPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Every pixel opaque; the mask keeps the corners out.
    painter.fillRect(rect(), QColor::fromRgba(ps::kSheetBackground));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ps::kSheetBorder), style::kHairlineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(sheetOutline(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5)));
}

// The mask is rebuilt from the outline on every resize, so the cut-out corners follow the new
// size.
void YearMonthPicker::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    setMask(QRegion(sheetOutline(QRectF(rect())).toFillPolygon().toPolygon()));
}

// Placement runs after the base show. Focus is taken so arrow and Enter keys reach keyPressEvent.
void YearMonthPicker::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    placeOverParent();
    setFocus(Qt::OtherFocusReason);
}

// Without a parent, the dialog stays where Qt put it. For example, a host window 1000 wide at
// global x 100 gives a width of 700 and x = 599 - 350 = 249. The bottom edge is set to the host's
// bottom from the current sizeHint height.
void YearMonthPicker::placeOverParent() {
    QWidget* host = parentWidget() ? parentWidget()->window() : nullptr;
    if (!host) return;
    const QRect frame(host->mapToGlobal(QPoint(0, 0)), host->size());
    const int width = qMin(frame.width(), ps::kSheetMaxWidth);
    const int height = sizeHint().height();
    setFixedWidth(width);
    move(frame.center().x() - width / 2, frame.bottom() + 1 - height);
}

}  // namespace quendra
