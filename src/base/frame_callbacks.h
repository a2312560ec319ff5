// Callbacks that run right after the next frame is drawn. Registering one
// does not itself ask for a frame.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

namespace quendra {

class FrameCallbacks : public QObject {
    Q_OBJECT
public:
    static FrameCallbacks& shared();
    void addPostFrameCallback(std::function<void()> callback);
    int pendingCount() const { return int(pending_.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrameCallbacks() = default;
    std::vector<std::function<void()>> pending_;
    bool watching_ = false;
};

}  // namespace quendra
