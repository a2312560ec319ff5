// The white, rounded timeline boxes of the my-card detail screens: a header,
// the main timeline of nodes with their nested timelines, and a footer. They
// draw what TimelineHelper computed and the texts of timeline_texts.
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "accessibility.h"
#include "app_utils.h"
#include "pulsing_marker.h"
#include "timeline_box_texts.h"
#include "timeline_helper.h"
#include "timeline_rules.h"

class QVariantAnimation;

namespace quendra {

// The theme of the running application; its defaults before the preferences exist.

// One line of plain text, cut with an ellipsis when it does not fit.
// Screen readers read the whole text, not the cut one.
class ElidedLabel : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    ElidedLabel(QString text, const QFont& font, QColor color, QWidget* parent = nullptr);
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    const QString& text() const { return text_; }
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
};

// One node of the main timeline: marker and connector at the left, the
// nested timeline and the title line at the right.
class TimelineTile : public QWidget {
    Q_OBJECT
public:
    TimelineTile(const TimelineNodes& nodes, std::size_t index, const QColor& point,
                 QWidget* parent = nullptr);
    const timeline_rules::Marker& marker() const { return marker_; }
    timeline_rules::Connector connector() const { return connector_; }
    bool isLast() const { return last_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    timeline_rules::Marker marker_;
    timeline_rules::Connector connector_;
    bool last_;
    QColor point_;
};

// One item of a nested timeline: an edge (connector only) or a child.
class SubTimelineItem : public QWidget {
    Q_OBJECT
public:
    SubTimelineItem(const std::vector<TimelineNodeViewModel>& children, std::size_t index,
                    const QColor& point, QWidget* parent = nullptr);
    bool isEdge() const { return edge_; }
    bool markerFilled() const { return filled_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool edge_;
    bool filled_ = false;
    QColor point_;
};

QWidget* buildTimelineHeader(const QString& title, const EmphasizedText& headerLine,
                             const QString& moreLabel, std::function<void()> onMore);
// `point` is the theme's point colour, read once per box.
QWidget* buildTimelineFooter(const QString& buttonLabel, const QString& title,
                             const QString& subtitle, const QColor& point);
QWidget* buildMainTimelineWidget(const TimelineNodes& nodes, const QColor& point);
// Null when the nested timeline is hidden.
QWidget* buildSubTimelineWidget(const TimelineNodeViewModel& node, const QColor& point);

// The full box: header, divider, main timeline, divider, footer; `point` is
// the theme's point colour.
QWidget* buildTimelineBox(const TimelineNodes& nodes, const TimelineBoxTexts& texts,
                          std::function<void()> onMore, const QColor& point);
// A detail box: header without more-button and the main timeline only.
QWidget* buildBenefitDetailTimelineBox(const TimelineNodes& nodes, const QString& title,
                                       const EmphasizedText& headerLine, const QColor& point);
// The detail boxes of a group, largest benefit first.
QWidget* buildBenefitDetailTimelineBoxList(const MyCardBenefitModel& group, const QColor& point);

}  // namespace quendra
