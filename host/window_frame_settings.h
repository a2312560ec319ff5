// The main window's frame between runs: position, size and maximised state in
// their own file in the user's config folder (quendra/window.conf), apart
// from the deployment settings a person edits by hand.
#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace quendra::host {

struct WindowFrame {
    QRect normal;  // the frame when neither maximised nor full-screen
    bool maximized = false;
};

class WindowFrameSettings {
public:
    static QString filePath();
    // Nothing when no frame was saved or the saved one cannot be read.
    static std::optional<WindowFrame> load();
    // Says on standard error when the file cannot be written.
    static void save(const WindowFrame& frame);
};

}  // namespace quendra::host
