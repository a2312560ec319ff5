/*
 * Gives every widget that implements AccessibleControl an accessible interface, through a factory
 * that Qt consults when it needs one for an object. ControlInterface wraps the widget and lists
 * its children in one order: its shown child widgets first, then the items the control paints. It
 * creates an ItemInterface for an item on first request, registers it with QAccessible and reuses
 * its id afterwards. An ItemInterface keeps only the control and an index and asks the control
 * again on every call. The two notify functions compute child indexes the same way child() does,
 * so their events name the interface a reader would get.
 */
#include "accessibility.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace quendra {
namespace {

// The child order that childCount, child, indexOfChild, focusChild, childAt and both notify
// functions share. It is computed afresh on every call, so showing or hiding a child widget shifts
// the index of every painted item.
QList<QWidget*> shownChildWidgets(const QWidget* widget) {
    QList<QWidget*> children;
    for (QObject* child : widget->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // The focus ring is drawing, not content.
        if (w && !w->isWindow() && !w->isHidden() &&
            w->objectName() != QLatin1String("FocusRing")) {
            children.append(w);
        }
    }
    return children;
}

// Whether any of `rect` (in the widget's coordinates) shows through the widget
// and every widget around it: a row of a list inside a page's scroll area is
// out of view when the page is scrolled away from it.
bool showsThrough(const QWidget& widget, QRect rect) {
    // Clips the rect to each widget in turn, then moves it into the parent's coordinates. For
    // example, a row at (0,200) sized 100×20 in a 100×400 list placed at (0,-100) in a 100×150
    // viewport becomes (0,100) and still shows. With the list at (0,-250) it becomes (0,-50) and
    // falls outside the viewport.
    for (const QWidget* w = &widget;; w = w->parentWidget()) {
        rect &= w->rect();
        if (rect.isEmpty() || w->isWindow() || !w->parentWidget()) break;
        rect.translate(w->pos());
    }
    return !rect.isEmpty();
}

// An item painted by a control; it reads the control's live data.
class ItemInterface : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemInterface(QWidget* control, int index) : control_(control), index_(index) {}

    // False once the widget is destroyed (the QPointer turns null), when it is not an
    // AccessibleControl, or when the control now has fewer items. A cached interface then reads
    // nothing instead of asking for a row that is gone.
    bool isValid() const override {
        return controlOf() && index_ < controlOf()->accessibleItemCount();
    }
    // Null marks this as a painted item: ControlInterface::indexOfChild relies on that to tell
    // items from child widgets.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return control_ && control_->window() ? control_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return control_ ? QAccessible::queryAccessibleInterface(control_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        const AccessibleItem item = controlOf()->accessibleItem(index_);
        if (t == QAccessible::Name) return item.name;
        if (t == QAccessible::Description) return item.description;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    // The control gives item rects in its own coordinates; accessibility wants screen coordinates.
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = controlOf()->accessibleItem(index_).rect;
        return QRect(control_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override {
        return isValid() ? controlOf()->accessibleItem(index_).role : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // The item's own state, plus invisible when the control is hidden or the item is scrolled
        // out of every enclosing widget. It is focused only while the control itself holds the
        // keyboard focus.
        state = controlOf()->accessibleItem(index_).state;
        const QRect r = controlOf()->accessibleItem(index_).rect;
        if (!control_->isVisible() || !showsThrough(*control_, r)) state.invisible = true;
        if (controlOf()->accessibleFocusItem() == index_ && control_->hasFocus()) {
            state.focused = true;
        }
        return state;
    }
    // Only the action interface is offered, so a reader can press an item but not edit its text or
    // value.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) controlOf()->accessiblePress(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The pointer is held as a QWidget and AccessibleControl is a separate base, so only a
    // dynamic_cast reaches it. The result is null once the widget is gone.
    AccessibleControl* controlOf() const {
        return control_ ? dynamic_cast<AccessibleControl*>(control_.data()) : nullptr;
    }

    QPointer<QWidget> control_;
    int index_;
};

class ControlInterface : public QAccessibleWidget {
public:
    ControlInterface(QWidget* widget, AccessibleControl* control)
        : QAccessibleWidget(widget, control->accessibleRole()), control_(control) {}
    // Unregisters and deletes every item interface this control created; the ids come from the
    // cache filled by child().
    ~ControlInterface() override {
        for (QAccessible::Id id : std::as_const(items_)) QAccessible::deleteAccessibleInterface(id);
    }

    QAccessible::Role role() const override { return control_->accessibleRole(); }
    // Adds nine flags from the control's own state to the widget's state. Only these flags are
    // copied, so any other flag the control sets has no effect here.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const QAccessible::State own = control_->accessibleState();
        state.checkable |= own.checkable;
        state.checked |= own.checked;
        state.selectable |= own.selectable;
        state.selected |= own.selected;
        state.busy |= own.busy;
        state.animated |= own.animated;
        state.expandable |= own.expandable;
        state.expanded |= own.expanded;
        state.collapsed |= own.collapsed;
        return state;
    }
    QString text(QAccessible::Text t) const override {
        const QString own = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && own.isEmpty()) return accessibleTextOf(widget());
        return own;
    }
    int childCount() const override {
        return int(shownChildWidgets(widget()).size()) + control_->accessibleItemCount();
    }
    // Indexes below the widget count map to child widgets; the rest map to items. For example,
    // with two shown widgets, index 5 is item 3. The map is mutable because it is filled here,
    // inside a const method.
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> widgets = shownChildWidgets(widget());
        if (index < 0) return nullptr;
        if (index < widgets.size()) return QAccessible::queryAccessibleInterface(widgets[index]);
        const int item = index - int(widgets.size());
        if (item >= control_->accessibleItemCount()) return nullptr;
        auto found = items_.constFind(item);
        if (found != items_.constEnd()) return QAccessible::accessibleInterface(*found);
        auto* made = new ItemInterface(widget(), item);
        items_.insert(item, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    // Child widgets have an object and are found by position. Items have none and are found by
    // searching the cache for the same interface pointer.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const QList<QWidget*> widgets = shownChildWidgets(widget());
        if (child->object()) {
            return int(widgets.indexOf(qobject_cast<QWidget*>(child->object())));
        }
        for (auto it = items_.constBegin(); it != items_.constEnd(); ++it) {
            if (QAccessible::accessibleInterface(it.value()) == child) {
                return int(widgets.size()) + it.key();
            }
        }
        return -1;
    }
    // Names the focused item only while the widget itself has the focus; otherwise the widget's
    // own focus child is used.
    QAccessibleInterface* focusChild() const override {
        const int item = control_->accessibleFocusItem();
        if (item >= 0 && widget()->hasFocus()) {
            return child(int(shownChildWidgets(widget()).size()) + item);
        }
        return QAccessibleWidget::focusChild();
    }
    // Converts the screen point to widget coordinates; the first item whose rect contains it wins.
    // Only when no item matches is the lookup left to QAccessibleWidget, which covers the child
    // widgets.
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        const int base = int(shownChildWidgets(widget()).size());
        for (int i = 0; i < control_->accessibleItemCount(); ++i) {
            if (control_->accessibleItem(i).rect.contains(local)) return child(base + i);
        }
        return QAccessibleWidget::childAt(x, y);
    }
    // Only these four roles offer the press action, and pressing the control itself is passed on
    // as item -1.
    QStringList actionNames() const override {
        switch (role()) {
            case QAccessible::Button:
            case QAccessible::CheckBox:
            case QAccessible::PageTab:
            case QAccessible::Link:
                return {pressAction()};
            default:
                return QAccessibleWidget::actionNames();
        }
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            control_->accessiblePress(-1);
            return;
        }
        QAccessibleWidget::doAction(name);
    }

private:
    AccessibleControl* control_;
    mutable QHash<int, QAccessible::Id> items_;
};

// Returns null for anything that is not a widget implementing AccessibleControl, which leaves that
// object to Qt's other factories.
QAccessibleInterface* controlFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* control = dynamic_cast<AccessibleControl*>(widget)) {
        return new ControlInterface(widget, control);
    }
    return nullptr;
}

}  // namespace

AccessibleControl::AccessibleControl() {
    // The factory goes in with the first control; widgets made earlier have none.
    static const bool installed = [] {
        // The initializer of a function-local static runs once per process, so later controls do
        // not install the factory again.
        QAccessible::installFactory(controlFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

// The default item for a control that reports items but does not describe them: a ListItem with no
// name and an empty rect.
AccessibleItem AccessibleControl::accessibleItem(int) const {
    return {};
}

// findChildren searches the whole subtree, so nested labels count too. isHidden sees only labels
// hidden themselves, not labels under a hidden parent. The result is an empty string when no label
// has text.
QString accessibleTextOf(const QWidget* widget) {
    QStringList texts;
    for (const QLabel* label : widget->findChildren<QLabel*>()) {
        if (!label->isHidden() && !label->text().isEmpty()) texts << label->text();
    }
    return texts.join(QLatin1Char(' '));
}

// Uses the same child index as child(), so the event names the item's interface. With two shown
// child widgets, item 0 becomes child 2.
void notifyAccessibleItemFocus(QWidget* control, int item) {
    if (!QAccessible::isActive() || item < 0) return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    if (!iface) return;
    QAccessibleEvent event(control, QAccessible::Focus);
    event.setChild(int(shownChildWidgets(control).size()) + item);
    QAccessible::updateAccessibility(&event);
}

// With item -1, no child is set and the event concerns the control itself.
void notifyAccessibleStateChange(QWidget* control, int item, QAccessible::State changed) {
    if (!QAccessible::isActive()) return;
    QAccessibleStateChangeEvent event(control, changed);
    if (item >= 0) event.setChild(int(shownChildWidgets(control).size()) + item);
    QAccessible::updateAccessibility(&event);
}

}  // namespace quendra
