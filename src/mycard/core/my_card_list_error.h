// The error state shared by the approval, benefit and benefit-detail list
// controllers: it carries "error"; after a card selection it is a constant.
#pragma once

#include <QString>
#include <typeinfo>

#include "bloc.h"

namespace quendra {

template <typename StateBase>
class MyCardListError : public StateBase {
public:
    static inline const QString kMessage = QStringLiteral("error");

    explicit MyCardListError(bool fixed) : message(kMessage), fixed(fixed) {}

    bool equals(const BlocState& other) const override {
        return fixed && typeid(other) == typeid(*this) &&
               static_cast<const MyCardListError&>(other).fixed;
    }

    const QString message;
    const bool fixed;  // emitted after a card selection: notifies once in a row
};

}  // namespace quendra
