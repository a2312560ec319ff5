// The application frame: title, theme, locale and the navigator with its route
// generator. It is configured anew on every home state; the navigator, its
// stack and the pages survive, only the frame's settings are taken afresh.
#pragma once

#include <QWidget>
#include <functional>

#include "navigator.h"

namespace quendra {

class AppFrame : public QWidget {
    Q_OBJECT
public:
    explicit AppFrame(QWidget* parent = nullptr);

    Navigator* navigator() const { return navigator_; }
    // The root builder: re-reads the theme and applies the frame's settings.
    void rebuild();
    int buildCount() const { return buildCount_; }

private:
    Navigator* navigator_;
    int buildCount_ = 0;
};

}  // namespace quendra
