// Shared helpers of the back-end tests.
#pragma once

#include "cache_manager.h"
#include "support/test_support.h"

namespace quendra::testing {

// Box "cache" in a new temporary directory for each test, and the response
// cache over it.
class FreshCache : public StoreEnvironment {
public:
    FreshCache() : StoreEnvironment(false) {}
    CacheManager cache{boxes};
};

}  // namespace quendra::testing
