// The controllers registered at the root. Each is created on first lookup and
// lives until the registry closes them at the end of the run.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

#include "bloc.h"

namespace quendra {

class BlocRegistry {
public:
    BlocRegistry() = default;
    ~BlocRegistry() { closeAll(); }
    BlocRegistry(const BlocRegistry&) = delete;
    BlocRegistry& operator=(const BlocRegistry&) = delete;

    template <typename B>
    void registerFactory(std::function<std::unique_ptr<B>()> factory) {
        entries_.push_back(Entry{
            std::type_index(typeid(B)),
            [factory = std::move(factory)]() -> std::unique_ptr<BlocBase> { return factory(); },
            nullptr});
    }

    // The controller of type B, created now if this is its first lookup.
    template <typename B>
    B& lookup() {
        for (auto& entry : entries_) {
            if (entry.type != std::type_index(typeid(B))) continue;
            if (!entry.instance) entry.instance = entry.create();
            return static_cast<B&>(*entry.instance);
        }
        throw std::logic_error(std::string("no controller registered for ") + typeid(B).name());
    }

    template <typename B>
    bool isCreated() const {
        for (const auto& entry : entries_) {
            if (entry.type == std::type_index(typeid(B))) return entry.instance != nullptr;
        }
        return false;
    }

    // Registered controllers in registration order (their lookup scope order).
    std::vector<std::type_index> registrationOrder() const {
        std::vector<std::type_index> order;
        for (const auto& entry : entries_) order.push_back(entry.type);
        return order;
    }

    void closeAll() {
        for (auto& entry : entries_) {
            if (entry.instance) entry.instance->close();
        }
        entries_.clear();
    }

private:
    struct Entry {
        std::type_index type;
        std::function<std::unique_ptr<BlocBase>()> create;
        std::unique_ptr<BlocBase> instance;
    };
    std::vector<Entry> entries_;
};

}  // namespace quendra
