// The white panel with rounded corners and a hairline border that screens lay
// their sections on. Painted, not styled: a style sheet on a panel restyles
// every widget put in it.
#pragma once

#include <QWidget>

#include "metrics.h"

class QLabel;
class QVBoxLayout;

namespace quendra {

class Panel : public QWidget {
    Q_OBJECT
public:
    // Laid out by its owner.
    explicit Panel(QWidget* parent = nullptr);
    // A padded column under a title line: the title at the left, a note at the
    // right (hidden until the owner shows it). An empty title: no title line.
    explicit Panel(const QString& title, QWidget* parent = nullptr);

    // The column of a titled panel; nullptr for one laid out by its owner.
    QVBoxLayout* body() const { return body_; }
    QLabel* title() const { return title_; }
    QLabel* note() const { return note_; }

    void setCornerRadius(double radius);
    // Without the border: a white shape on white, set apart by its corners.
    void setBorderVisible(bool visible);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* body_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* note_ = nullptr;
    double radius_ = metrics::kPanelCornerRadius;
    bool border_ = true;
};

}  // namespace quendra
