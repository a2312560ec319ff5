/*
 * Builds the pieces shared by the my-card detail screens and connects them to the bloc. Tapping
 * the month label opens a year-month picker, and the chosen month reaches the bloc as a
 * month-changed event. addPerformanceHeading stacks that label, the card header and a section
 * title into the caller's column. buildPerformancePages gives a page view one page per monthly
 * performance, built by a factory from the page index. popPage and pushPage move pages on a
 * Navigator, and popPage acts only on the top page.
 */
#include "my_card_detail_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QScroller>
#include <QVBoxLayout>

#include "app_utils.h"
#include "my_card_bloc.h"
#include "my_card_card_header.h"
#include "my_card_detail_style.h"
#include "my_card_page_view.h"
#include "navigator.h"
#include "style.h"
#include "timeline_box.h"
#include "timeline_box_texts.h"
#include "uiutils.h"
#include "wrapped_label.h"
#include "year_month_picker.h"

namespace quendra {
namespace ms = mycard_style;

// The entries are derived from today, and the preselected index comes from the month the bloc's
// page model holds at the time of the tap. The picker is parented to the context's top-level
// window so it opens over the whole window; with no context it has no parent.
void showYearMonthPicker(const AppUtils& preferences, QWidget* context, MyCardBloc& bloc) {
    const QList<YearMonthEntry> entries = YearMonthPicker::entriesFor(YearMonthPicker::today());
    const MyCardPageModel& model = *bloc.pageModel();
    auto* picker = new YearMonthPicker(
        preferences, entries, YearMonthPicker::preselectedIndex(entries, model.year, model.month),
        context ? context->window() : nullptr);
    // The picker is freed each time it is closed, so repeated taps do not leave closed pickers
    // behind.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // If the bloc is destroyed while the picker is open, the QPointer becomes null and the choice
    // is dropped instead of reaching a dead object.
    QPointer<MyCardBloc> target(&bloc);
    // The picker is the connection's context, so the connection ends when the picker is deleted.
    QObject::connect(picker, &YearMonthPicker::chosen, picker,
                     [target](const YearMonthEntry& entry) {
                         if (target) target->add<MyCardEventMonthChanged>(entry.year, entry.month);
                     });
    picker->open();
}

MonthLabel::MonthLabel(const QString& text, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), text_(text) {
    setObjectName(QStringLiteral("MonthLabel"));
    setFont(textFont(ms::kMonthLabelSize, style::kWeightBold));
    // Width is the text's advance plus one arrow slot, and height is one line of the bold font.
    // paintEvent draws into exactly these two regions, so the size goes stale if the font or text
    // changes after construction.
    setFixedSize(fontMetrics().horizontalAdvance(text_) + ms::kMonthArrowSize,
                 fontMetrics().height());
}

void MonthLabel::paintEvent(QPaintEvent* event) {
    // The base is painted first so that its painting lies under the text and the arrow.
    TapArea::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(ms::kMonthLabelColor));
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
    // The drop-down arrow: a small triangle pointing down.
    const double size = ms::kMonthArrowSize;
    // With kMonthArrowSize 22, the centre is at textWidth + 11 and mid-height. The top edge then
    // runs from x − 4.4 to x + 4.4 at y − 2.2, and the apex sits at y + about 3.1, giving a
    // triangle about 9 px wide.
    const QPointF centre(textWidth + size / 2, height() / 2.0);
    QPainterPath arrow;
    arrow.moveTo(centre + QPointF(-size / 5, -size / 10));
    arrow.lineTo(centre + QPointF(size / 5, -size / 10));
    arrow.lineTo(centre + QPointF(0, size / 7));
    arrow.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(ms::kMonthArrowColor));
    painter.drawPath(arrow);
}

// Both labels are aligned to the bottom. The note has stretch 1 and the title 0, so only the note
// gives way when the row narrows.
QWidget* buildSectionTitle(const QString& title, const QString& note) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("SectionTitle"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ms::kSectionNoteGap);
    QLabel* titleLabel =
        makeLabel(title, ms::kSectionTitleSize, style::kWeightBold, ms::kSectionTitleColor);
    titleLabel->setObjectName(QStringLiteral("SectionTitleText"));
    layout->addWidget(titleLabel, 0, Qt::AlignBottom);
    // A long note ("8,715원 할인, 3,215P 적립, 428M 적립") wraps in a narrow
    // window instead of widening the page past its edge.
    auto* noteLabel = new WrappedLabel;
    styleLabel(noteLabel, note, ms::kSectionNoteSize, style::kWeightRegular, ms::kSectionNoteColor);
    // Plain text keeps data in the note from being read as rich text.
    noteLabel->setTextFormat(Qt::PlainText);
    noteLabel->setObjectName(QStringLiteral("SectionNote"));
    layout->addWidget(noteLabel, 1, Qt::AlignBottom);
    return row;
}

// The tap lambda holds the preferences by address and the page and bloc by reference, so all three
// must outlive the month label.
void addPerformanceHeading(const ScreenServices& services, QVBoxLayout* layout, QWidget* page,
                           MyCardBloc& bloc, const MyCardModel& card) {
    const AppUtils* preferences = &services.preferences;
    layout->addWidget(new MonthLabel(timeline_texts::monthLabel(card),
                                     [preferences, page, &bloc] {
                                         showYearMonthPicker(*preferences, page, bloc);
                                     }),
                      0, Qt::AlignLeft);
    layout->addSpacing(ms::kMonthGapBelow);
    layout->addWidget(new MyCardCardHeader(services, card));
    layout->addSpacing(ms::kSectionGapAbove);
    layout->addWidget(buildSectionTitle(QStringLiteral("이번 달 혜택별 실적"),
                                        timeline_texts::approvalTotal(card)));
    layout->addSpacing(ms::kSectionGapBelow);
}

PagedSection buildPerformancePages(const AppUtils& preferences, const MyCardPtr& card,
                                   bool summarized, const std::function<void()>& onMore) {
    PagedSection section;
    section.widget = new QWidget;
    auto* column = new QVBoxLayout(section.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ms::kDotsTopGap);
    section.view = new MyCardPageView;
    section.view->setObjectName(QStringLiteral("PerformancePages"));
    const auto monthly = card->getMonthlyPerformanceModel();
    // With no monthly model the view gets zero pages.
    const int count = monthly ? int(monthly->performances.size()) : 0;
    // The factory runs when the view asks for page i, possibly long after this function returns.
    // The card pointer, the flag and onMore are copied into it, but preferences is held by
    // reference and must outlive the view.
    section.view->setPages(count, [&preferences, card, summarized, onMore](int i) {
        const auto index = std::size_t(i);
        const TimelineNodes nodes =
            summarized
                ? TimelineHelper::buildSummarizedApprovalTimelineNodeViewModelsFrom(*card, index)
                : TimelineHelper::buildApprovalTimelineNodeViewModelsFrom(*card, index);
        return buildTimelineBox(nodes, timeline_texts::performancePage(*card, index, summarized),
                                onMore, preferences.getThemeData().pointColor);
    });
    column->addWidget(section.view);
    column->addWidget(new PageDots(section.view, preferences.getThemeData().pointColor));
    return section;
}

// A card with detailVersion 4 gives year + "/" + month + "/4". Raising detailVersion changes the
// key even when the month stays the same.
QString contentKeyOf(const MyCardModel& card) {
    return card.year + QLatin1Char('/') + card.month + QLatin1Char('/') +
           QString::number(card.detailVersion);
}

QScrollArea* makeDetailScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Both scroll bars are hidden, so the area moves only through scrolling input, not through a
    // visible bar.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Presses reach the page views at once, so a sideways drag turns their pages.
    QScrollerProperties properties = QScroller::scroller(scroll->viewport())->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    QScroller::scroller(scroll->viewport())->setScrollerProperties(properties);
    return scroll;
}

// Walks up the ancestors to the nearest Navigator. Returns false when there is none or when page
// is not its top widget; otherwise returns the result of pop.
bool popPage(QWidget* page) {
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(w)) {
            if (navigator->widget(navigator->count() - 1) != page) return false;
            return navigator->pop();
        }
    }
    return false;
}

// When there is no current navigator the page is deleted, so the caller must not touch page after
// a false return. Otherwise the route has no name, and its builder hands back the already built
// page.
bool pushPage(QWidget* page) {
    Navigator* navigator = Navigator::current();
    if (!navigator) {
        delete page;
        return false;
    }
    navigator->push(PageRoute{std::nullopt, [page] { return page; }});
    return true;
}

}  // namespace quendra
