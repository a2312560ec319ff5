#include "my_card_detail_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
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

namespace quendra {
namespace ms = mycard_style;

void openMonthPicker(QWidget* context, MyCardBloc& bloc) {
    UIUtils::instance().showYearMonthPicker(context, bloc);
}

MonthLabel::MonthLabel(const QString& text, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), text_(text) {
    setObjectName(QStringLiteral("MonthLabel"));
    setFont(textFont(ms::kMonthLabelSize, style::kWeightBold));
    setFixedSize(fontMetrics().horizontalAdvance(text_) + ms::kMonthArrowSize,
                 fontMetrics().height());
}

void MonthLabel::paintEvent(QPaintEvent* event) {
    TapArea::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor::fromRgba(ms::kMonthLabelColor));
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    painter.drawText(QRect(0, 0, textWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, text_);
    // The drop-down arrow: a small triangle pointing down.
    const double size = ms::kMonthArrowSize;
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
    QLabel* noteLabel =
        makeLabel(note, ms::kSectionNoteSize, style::kWeightRegular, ms::kSectionNoteColor);
    noteLabel->setTextFormat(Qt::PlainText);
    noteLabel->setObjectName(QStringLiteral("SectionNote"));
    layout->addWidget(noteLabel, 0, Qt::AlignBottom);
    layout->addStretch();
    return row;
}

void addPerformanceHeading(QVBoxLayout* layout, QWidget* page, MyCardBloc& bloc,
                           const MyCardModel& card) {
    layout->addWidget(new MonthLabel(timeline_texts::monthLabel(card),
                                     [page, &bloc] { openMonthPicker(page, bloc); }),
                      0, Qt::AlignLeft);
    layout->addSpacing(ms::kMonthGapBelow);
    layout->addWidget(new MyCardCardHeader(card));
    layout->addSpacing(ms::kSectionGapAbove);
    layout->addWidget(buildSectionTitle(QStringLiteral("이번 달 혜택별 실적"),
                                        timeline_texts::approvalTotal(card)));
    layout->addSpacing(ms::kSectionGapBelow);
}

PagedSection buildPerformancePages(const MyCardPtr& card, bool summarized,
                                   const std::function<void()>& onMore) {
    PagedSection section;
    section.widget = new QWidget;
    auto* column = new QVBoxLayout(section.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ms::kDotsTopGap);
    section.view = new MyCardPageView;
    section.view->setObjectName(QStringLiteral("PerformancePages"));
    const auto monthly = card->getMonthlyPerformanceModel();
    const int count = monthly ? int(monthly->performances.size()) : 0;
    section.view->setPages(count, [card, summarized, onMore](int i) {
        const TimelineHelper& helper = TimelineHelper::shared();
        const auto index = std::size_t(i);
        const TimelineNodes nodes =
            summarized ? helper.buildSummarizedApprovalTimelineNodeViewModelsFrom(*card, index)
                       : helper.buildApprovalTimelineNodeViewModelsFrom(*card, index);
        return buildTimelineBox(nodes, timeline_texts::performancePage(*card, index, summarized),
                                onMore);
    });
    column->addWidget(section.view);
    column->addWidget(new PageDots(section.view));
    return section;
}

QString contentKeyOf(const MyCardModel& card) {
    return card.year + QLatin1Char('/') + card.month + QLatin1Char('/') +
           QString::number(quintptr(card.getMonthlyPerformanceModel().get())) + QLatin1Char('/') +
           QString::number(quintptr(card.getMonthlyBenefitModel().get()));
}

QScrollArea* makeDetailScrollArea(QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Presses reach the page views at once, so a sideways drag turns their pages.
    QScrollerProperties properties = QScroller::scroller(scroll->viewport())->scrollerProperties();
    properties.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    QScroller::scroller(scroll->viewport())->setScrollerProperties(properties);
    return scroll;
}

bool popPage(QWidget* page) {
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(w)) {
            if (navigator->widget(navigator->count() - 1) != page) return false;
            return navigator->pop();
        }
    }
    return false;
}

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
