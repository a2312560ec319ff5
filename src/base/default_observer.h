// Writes one console line for every state change of every controller.
#pragma once

#include <cstdio>

#include "bloc.h"

namespace quendra {

class DefaultObserver : public BlocObserver {
public:
    explicit DefaultObserver(std::FILE* out = stdout) : out_(out) {}
    void onChange(const BlocBase& bloc, const BlocState& current, const BlocState& next) override;

    static QString changeLine(const BlocBase& bloc, const BlocState& current,
                              const BlocState& next);

private:
    std::FILE* out_;
};

}  // namespace quendra
