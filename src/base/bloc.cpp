/*
 * Keeps the one process-wide observer pointer and the shared close step of every controller.
 */
#include "bloc.h"

namespace quendra {
namespace {
BlocObserver* gObserver = nullptr;
}  // namespace

BlocObserver* BlocObserver::current() {
    return gObserver;
}
void BlocObserver::install(BlocObserver* observer) {
    gObserver = observer;
}

BlocBase::BlocBase(QString className, QObject* parent)
    : QObject(parent), className_(std::move(className)) {}

BlocBase::~BlocBase() = default;

void BlocBase::close() {
    // A repeated close returns here, so the observer hears onClose at most once per controller.
    if (closed_) return;
    closed_ = true;
    if (auto* observer = BlocObserver::current()) observer->onClose(*this);
}

}  // namespace quendra
