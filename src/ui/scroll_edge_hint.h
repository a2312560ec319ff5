// The sign that a sideways-scrolling area holds more than it shows. Scroll
// areas draw no scroll bars, so without it a strip that stops at the window's
// edge looks complete: a fade into the area's background and a small arrow at
// each edge beyond which there is more.
#pragma once

#include <QColor>
#include <QPointer>
#include <QRgb>
#include <QWidget>

#include "palette.h"

class QAbstractScrollArea;

namespace quendra {

namespace scroll_hint_style {

// A fade to the strip's background and an arrow at each edge with more beyond it.
constexpr int kWidth = 28;
constexpr int kArrowSize = 8;
constexpr double kArrowStroke = 2;
constexpr QRgb kArrowColor = palette::kGrey77;

}  // namespace scroll_hint_style

class ScrollEdgeHint : public QWidget {
    Q_OBJECT
public:
    // Lies over `area`'s viewport (a child of the area, so that scrolling the
    // viewport does not carry it along) and follows its horizontal scrolling.
    static ScrollEdgeHint* attach(QAbstractScrollArea* area, QColor background);

    bool showsMoreLeft() const;
    bool showsMoreRight() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    ScrollEdgeHint(QAbstractScrollArea* area, QColor background);
    void follow();

    QPointer<QAbstractScrollArea> area_;
    QColor background_;
};

}  // namespace quendra
