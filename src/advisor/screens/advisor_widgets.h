// Small pieces the advisor screens share.
#pragma once

#include <QLabel>
#include <QString>

#include "common_utils.h"
#include "panel.h"
#include "shared_widgets.h"

namespace quendra {

// A plain-text label in a font and colour whose lines wrap.
inline QLabel* wrappedLabel(const QString& text, int size, int weight, QRgb colour) {
    QLabel* label = makeLabel(text, size, weight, colour);
    label->setWordWrap(true);
    return label;
}

}  // namespace quendra
