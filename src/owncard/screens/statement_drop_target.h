// Lets statement files be dropped anywhere on a window: local files are
// accepted while dragged over it and handed on when dropped.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QMimeData;
class QWidget;

namespace quendra {

class StatementDropTarget : public QObject {
    Q_OBJECT
public:
    StatementDropTarget(QWidget* window, std::function<void(const QStringList&)> dropped);

    // The local files a drag carries; empty when it carries none.
    static QStringList localFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> dropped_;
};

}  // namespace quendra
