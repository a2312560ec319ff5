// Small pieces the advisor screens share: the white rounded panel and money texts.
#pragma once

#include <QString>
#include <QWidget>

#include "common_utils.h"

namespace quendra {

// A white panel with rounded corners and a hairline border.
class AdvisorPanel : public QWidget {
    Q_OBJECT
public:
    explicit AdvisorPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The theme's primary colour now (green, or red for theme 1).
QColor advisorPrimaryColor();
bool advisorUsesPortraitCardImage();

}  // namespace quendra
