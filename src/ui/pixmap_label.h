// A label whose pixmap is made for the screen it is on.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <functional>

namespace quendra {

// Each paint asks the maker for a pixmap at the label's own pixel ratio (the
// makers cache theirs), so a window moved to a screen of another ratio stays
// sharp instead of showing a pixmap made for the first screen.
class PixmapLabel : public QLabel {
public:
    using Maker = std::function<QPixmap(qreal devicePixelRatio)>;

    explicit PixmapLabel(Maker maker, QWidget* parent = nullptr);
    // The line icon `name` (Icons::pixmap) in `color`, `size` logical pixels square.
    static PixmapLabel* icon(const QString& name, const QColor& color, int size,
                             QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Maker maker_;
};

}  // namespace quendra
