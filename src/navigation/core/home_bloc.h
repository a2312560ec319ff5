// The home controller: owns the selected tab of the home shell and carries the
// reload request that re-applies changed preferences.
#pragma once

#include <QObject>

#include "bloc.h"

namespace quendra {

class HomeEvent : public BlocEvent {};

class HomeEventInit : public HomeEvent {};

class HomeEventTabChanged : public HomeEvent {
public:
    explicit HomeEventTabChanged(int index) : index(index) {}
    const int index;
};

class HomeEventHotReload : public HomeEvent {};

// Home states have no value equality: each one is delivered, even for the same tab.
class HomeState : public BlocState {
public:
    virtual int selectedIndex() const = 0;
};

class HomeStateTabChanged : public HomeState {
public:
    explicit HomeStateTabChanged(int index) : index_(index) {}
    int selectedIndex() const override { return index_; }
    QString toString() const override { return instanceText("HomeStateTabChanged"); }

private:
    int index_;
};

// A reload always shows the settings tab, where preferences are changed.
class HomeStateReload : public HomeState {
public:
    static constexpr int kSettingsTab = 3;
    int selectedIndex() const override { return kSettingsTab; }
    QString toString() const override { return instanceText("HomeStateReload"); }
};

class HomeBloc : public Bloc<HomeEvent, HomeState> {
    Q_OBJECT
public:
    explicit HomeBloc(QObject* parent = nullptr);

    // The stored tab index; -1 until the init event chose one.
    int currentIndex() const { return currentIndex_; }

private:
    void _onInit(const std::shared_ptr<const HomeEventInit>& event, const EmitterPtr& emitter);
    void _onTabChanged(const std::shared_ptr<const HomeEventTabChanged>& event,
                       const EmitterPtr& emitter);
    void _onHotReload(const std::shared_ptr<const HomeEventHotReload>& event,
                      const EmitterPtr& emitter);

    int currentIndex_ = -1;
};

}  // namespace quendra
