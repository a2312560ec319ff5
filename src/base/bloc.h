// The state-controller template every controller derives from.
//
// add() queues an event; it is handled on the event loop after add() returns.
// Handlers are registered per event kind, either concurrent (the default: a
// handler that waits does not hold back the next event) or restartable (a newer
// event of the kind makes the running handler's emitter inert, so whatever it
// emits afterwards is dropped). A state equal to the current one is not
// delivered; states compare equal only by identity unless they define equals().
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace quendra {

// The short text form of an object that names its class: "Instance of 'Name'".
inline QString instanceText(const char* className) {
    return QStringLiteral("Instance of '%1'").arg(QLatin1String(className));
}

// Every state writes a short text form that names its class (see instanceText).
class BlocState {
public:
    virtual ~BlocState() = default;
    virtual QString toString() const = 0;
    // Value equality, for the few states that have it.
    virtual bool equals(const BlocState& other) const {
        (void)other;
        return false;
    }
};

class BlocEvent {
public:
    virtual ~BlocEvent() = default;
};

class BlocBase;

// Receives every controller's notifications; only installed once per run.
class BlocObserver {
public:
    virtual ~BlocObserver() = default;
    virtual void onCreate(const BlocBase& bloc) { (void)bloc; }
    virtual void onEvent(const BlocBase& bloc, const BlocEvent& event) {
        (void)bloc;
        (void)event;
    }
    virtual void onChange(const BlocBase& bloc, const BlocState& current, const BlocState& next) {
        (void)bloc;
        (void)current;
        (void)next;
    }
    virtual void onError(const BlocBase& bloc, const std::exception& error) {
        (void)bloc;
        (void)error;
    }
    virtual void onClose(const BlocBase& bloc) { (void)bloc; }

    static BlocObserver* current();
    // Installs the observer for every controller created or changed from now on.
    static void install(BlocObserver* observer);
};

// Non-template part: identity, the change signal, lifecycle.
class BlocBase : public QObject {
    Q_OBJECT
public:
    explicit BlocBase(QString className, QObject* parent = nullptr);
    ~BlocBase() override;

    const QString& className() const { return className_; }
    bool isClosed() const { return closed_; }
    // Ends the controller: nothing is handled or delivered afterwards.
    virtual void close();

signals:
    // A new state was delivered; read it with state().
    void stateChanged();

protected:
    bool closed_ = false;

private:
    QString className_;
};

enum class EventScheduling { Concurrent, Restartable };

template <typename Event, typename State>
class Bloc : public BlocBase {
public:
    using StatePtr = std::shared_ptr<const State>;
    using EventPtr = std::shared_ptr<const Event>;

    // Delivers a handler's states; inert once its handler was replaced or the
    // controller closed.
    class Emitter {
    public:
        explicit Emitter(Bloc* bloc) : bloc_(bloc) {}
        void operator()(StatePtr state) {
            if (!isDone()) bloc_->emitState(std::move(state));
        }
        bool isDone() const { return done_ || bloc_.isNull() || bloc_->isClosed(); }
        void cancel() { done_ = true; }

    private:
        QPointer<Bloc> bloc_;
        bool done_ = false;
    };
    using EmitterPtr = std::shared_ptr<Emitter>;

    Bloc(QString className, StatePtr initial, QObject* parent = nullptr)
        : BlocBase(std::move(className), parent), state_(std::move(initial)) {
        if (auto* observer = BlocObserver::current()) observer->onCreate(*this);
    }

    const StatePtr& state() const { return state_; }

    // Queues an event; it is handled after this call returns.
    void add(EventPtr event) {
        if (closed_ || !event) return;
        if (auto* observer = BlocObserver::current()) observer->onEvent(*this, *event);
        QMetaObject::invokeMethod(
            this, [this, event = std::move(event)] { dispatch(event); }, Qt::QueuedConnection);
    }
    template <typename E, typename... Args>
    void add(Args&&... args) {
        add(std::make_shared<const E>(std::forward<Args>(args)...));
    }

    void close() override {
        for (auto& handler : handlers_) {
            if (handler.active) handler.active->cancel();
        }
        BlocBase::close();
    }

protected:
    template <typename E>
    using Handler = std::function<void(const std::shared_ptr<const E>&, const EmitterPtr&)>;

    // Registers the handler of event kind E (E derives from Event).
    template <typename E>
    void on(Handler<E> handler, EventScheduling scheduling = EventScheduling::Concurrent) {
        handlers_.push_back(Registration{
            std::type_index(typeid(E)), scheduling,
            [handler = std::move(handler)](const EventPtr& event, const EmitterPtr& emitter) {
                handler(std::static_pointer_cast<const E>(event), emitter);
            },
            nullptr});
    }

    // Delivers a state unless it equals the current one.
    void emitState(StatePtr next) {
        if (closed_ || !next) return;
        if (emitted_ && (next == state_ || next->equals(*state_))) return;
        if (auto* observer = BlocObserver::current()) observer->onChange(*this, *state_, *next);
        state_ = std::move(next);
        emitted_ = true;
        emit stateChanged();
    }

private:
    struct Registration {
        std::type_index kind;
        EventScheduling scheduling;
        std::function<void(const EventPtr&, const EmitterPtr&)> run;
        EmitterPtr active;
    };

    void dispatch(const EventPtr& event) {
        if (closed_) return;
        const std::type_index kind(typeid(*event));
        for (auto& handler : handlers_) {
            if (handler.kind != kind) continue;
            auto emitter = std::make_shared<Emitter>(this);
            if (handler.scheduling == EventScheduling::Restartable) {
                if (handler.active) handler.active->cancel();
                handler.active = emitter;
            }
            try {
                handler.run(event, emitter);
            } catch (const std::exception& error) {
                if (auto* observer = BlocObserver::current()) observer->onError(*this, error);
            }
        }
    }

    StatePtr state_;
    bool emitted_ = false;
    std::vector<Registration> handlers_;
};

}  // namespace quendra
