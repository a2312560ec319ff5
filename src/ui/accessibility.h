// What a custom-painted control tells screen readers through Qt's accessibility
// interface: its role and state, and the items it paints itself (list rows,
// tabs), which it exposes as its children. A widget implements AccessibleControl
// and the factory installed with the first such widget gives it an interface.
#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>

class QWidget;

namespace quendra {

struct AccessibleItem {
    QAccessible::Role role = QAccessible::ListItem;
    QString name;
    QString description;
    QAccessible::State state;
    QRect rect;  // in the control's coordinates
};

class AccessibleControl {
public:
    AccessibleControl();
    virtual ~AccessibleControl() = default;

    virtual QAccessible::Role accessibleRole() const = 0;
    // Added to the state every widget has (focusable, focused, invisible...).
    virtual QAccessible::State accessibleState() const { return {}; }
    virtual int accessibleItemCount() const { return 0; }
    virtual AccessibleItem accessibleItem(int index) const;
    // The item with the keyboard focus, or -1.
    virtual int accessibleFocusItem() const { return -1; }
    // A screen reader's press on the control (item -1) or on one of its items.
    virtual void accessiblePress(int item) { Q_UNUSED(item); }
};

// The accessible name of a widget without one of its own: its labels' texts.
QString accessibleTextOf(const QWidget* widget);

// Tells assistive tools that the focus moved to an item of `control`, or that
// the state of the control (item -1) or of an item changed.
void notifyAccessibleItemFocus(QWidget* control, int item);
void notifyAccessibleStateChange(QWidget* control, int item, QAccessible::State changed);

}  // namespace quendra
