// The compare tray at the bottom of the catalogue: the chosen cards (at most
// three) with a remove button each and "비교하기". Hidden while empty.
#pragma once

#include <QList>
#include <QWidget>

#include "compare_tray.h"

class QLabel;
class QMenu;
class QPushButton;

namespace quendra {

class TapArea;

class CompareTrayBar : public QWidget {
    Q_OBJECT
public:
    explicit CompareTrayBar(CompareTray& tray, QWidget* parent = nullptr);

    QPushButton* compareButton() const { return compare_; }
    // The remove buttons, one per card in tray order.
    const QList<TapArea*>& removeButtons() const { return removeButtons_; }
    QStringList shownNames() const;
    // The names as drawn in their chips, "…" where a chip cuts one short.
    QStringList drawnNames() const;

signals:
    void compareRequested(const QStringList& ids);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    CompareTray& tray_;
    QWidget* chips_;
    QLabel* count_;
    QPushButton* compare_;
    QList<TapArea*> removeButtons_;
};

// "비교에 담기": adds the card, or when the tray is full opens a menu that asks
// which card it replaces (returned, so tests can choose). A snack bar says
// that the card was added, or that it was in the tray already.
QMenu* addToCompareTray(CompareTray& tray, const CompareTrayCard& card, QWidget* context);

}  // namespace quendra
