// A word-wrapped plain-text label that lays its text out once per width. A
// QLabel lays a wrapped text out anew for every size query and every paint,
// and a page of long texts from the back-end asks for many: that held the
// window for a quarter of a second. This one remembers the heights it found
// and keeps its lines for painting, and does not measure a long text for its
// preferred and minimum widths (the caps below decide those anyway).
#pragma once

#include <QHash>
#include <QLabel>
#include <QTextLayout>
#include <optional>

namespace quendra {

class WrappedLabel : public QLabel {
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The text's height in lines of the given width. A word longer than the
    // width is broken inside.
    int linesHeight(int width) const;
    // Lays the lines out at width for painting, unless they are.
    void layOutLines(int width) const;
    // The widest line at width, for the preferred and minimum widths.
    qreal widestLine(qreal width, QTextOption::WrapMode wrap) const;
    // Starts anew when the text, font or alignment changed since the last use.
    void ensureCurrent() const;

    mutable QTextLayout layout_;
    mutable QString laidOutText_;
    mutable QFont laidOutFont_;
    mutable Qt::Alignment laidOutAlignment_;
    mutable bool current_ = false;
    mutable int linesWidth_ = -1;
    mutable QHash<int, int> heights_;
    mutable std::optional<QSize> sizeHint_;
    mutable std::optional<QSize> minimumSizeHint_;
};

// A WrappedLabel in a font and colour, as makeLabel gives a QLabel.
WrappedLabel* makeWrappedLabel(const QString& text, int pixelSize, int weight, QRgb color,
                               QWidget* parent = nullptr);

}  // namespace quendra
