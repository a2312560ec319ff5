// Shared helpers of the back-end tests.
#pragma once

#include "support/test_support.h"

namespace quendra::testing {

// Box "cache" in a new temporary directory for each test.
class FreshCache : public StoreEnvironment {
public:
    FreshCache() : StoreEnvironment(false) {}
};

}  // namespace quendra::testing
