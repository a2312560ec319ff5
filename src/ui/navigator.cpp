/*
 * Keeps the pages on a QStackedWidget with the home page at index 0 and the shown page at the last
 * index. push builds a page, stores the route name on it as a dynamic property and shows it;
 * routeNames reads these names back. Removed pages are deleted through deleteLater, and every
 * change to the stack emits stackChanged.
 */
#include "navigator.h"

#include "app_utils.h"

#include <QApplication>
#include <QVariant>

namespace quendra {

Navigator* Navigator::current() {
    return qobject_cast<Navigator*>(AppUtils::naviagatorState().data());
}
namespace {
constexpr char kRouteNameProperty[] = "quendraRouteName";
}

Navigator::Navigator(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("Navigator"));
}

void Navigator::setHome(QWidget* home) {
    // Inserting the new home at index 0 leaves any pushed pages above it. The current index is set
    // only when the home is the only page, so a pushed page stays shown.
    if (QWidget* old = count() > 0 ? widget(0) : nullptr) {
        removeWidget(old);
        old->deleteLater();
    }
    insertWidget(0, home);
    if (count() == 1) setCurrentIndex(0);
    emit stackChanged();
}

QWidget* Navigator::home() const {
    return count() > 0 ? widget(0) : nullptr;
}

bool Navigator::pushNamed(const QString& name, std::any arguments) {
    if (!generator_) return false;
    std::optional<PageRoute> route = generator_(RouteSettings{name, std::move(arguments)});
    if (!route || !route->buildPage) return false;
    // A route whose page cannot be built (its feature is not plugged in) pushes nothing.
    QWidget* page = route->buildPage();
    if (!page) return false;
    // The page is built here to check that it exists. The route handed to push returns that same
    // page, so push does not build a second one.
    push(PageRoute{route->name, [page] { return page; }});
    return true;
}

void Navigator::push(const PageRoute& route) {
    QWidget* page = route.buildPage ? route.buildPage() : nullptr;
    if (!page) return;
    // An unnamed route stores an empty name, which routeNames returns as it is.
    page->setProperty(kRouteNameProperty, route.name.value_or(QString()));
    setCurrentIndex(addWidget(page));
    emit stackChanged();
}

bool Navigator::pop() {
    if (!canPop()) return false;
    QWidget* top = widget(count() - 1);
    // The focus goes back where it was on the page below (the row that opened it).
    QPointer<QWidget> restore = widget(count() - 2)->focusWidget();
    const QWidget* focus = QApplication::focusWidget();
    // No focus widget at all counts as focus on the top page, so the focus is restored in that
    // case too. Focus held anywhere else is left where it is.
    const bool focusWasOnTop = !focus || top->isAncestorOf(focus);
    removeWidget(top);
    top->deleteLater();
    setCurrentIndex(count() - 1);
    if (focusWasOnTop && restore && restore->isVisible()) restore->setFocus(Qt::OtherFocusReason);
    emit stackChanged();
    return true;
}

QStringList Navigator::routeNames() const {
    QStringList names;
    for (int i = 0; i < count(); ++i) names << widget(i)->property(kRouteNameProperty).toString();
    return names;
}

}  // namespace quendra
