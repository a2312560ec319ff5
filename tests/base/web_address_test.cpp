// The one check that decides what the desktop is asked to open.
#include <gtest/gtest.h>

#include "web_address.h"

namespace {

TEST(WebAddressTest, OnlyWebPagesWithAHostAreOpened) {
    const struct {
        const char* address;
        bool web;
    } cases[] = {
        {"https://www.card.example/detail?id=1", true},
        {"HTTP://card.example", true},
        {"http://", false},
        {"https:///no-host", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@card.example", false},
        {"ftp://card.example/file", false},
        {"x-scheme-handler://card.example", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quendra::engine::isWebAddress(QUrl(QString::fromUtf8(c.address))), c.web)
            << c.address;
    }
}

}  // namespace
