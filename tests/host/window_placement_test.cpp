// Where a remembered frame goes on the screens there are now.
#include <gtest/gtest.h>

#include "support/printers.h"
#include "window_placement.h"

namespace {

using quendra::host::placeOnScreens;

// The primary screen, at the origin.
const QRect kLeft(0, 0, 1920, 1080);
// A second screen to the right of the primary, and shorter than it.
const QRect kRight(1920, 0, 1280, 1024);
// A screen whose whole area lies above the primary, at negative y.
const QRect kAbove(0, -1200, 1920, 1200);

struct Case {
    const char* name;
    QRect frame;
    QList<QRect> screens;
    QRect expected;
};

TEST(WindowPlacement, KeepsVisibleFramesAndBringsLostOnesBack) {
    // Worked examples: an 800×720 frame centred on kLeft lands at ((1920−800)/2, (1080−720)/2) =
    // (560, 180). A 700×500 frame lands at (610, 290). A 1300-pixel height mostly on kRight is cut
    // to that screen's 1024 and moved to y = 0.
    const Case cases[] = {
        {"on the primary screen", {335, 240, 800, 720}, {kLeft}, {335, 240, 800, 720}},
        {"on the second screen", {2000, 100, 800, 720}, {kLeft, kRight}, {2000, 100, 800, 720}},
        {"on a screen above the primary",
         {100, -900, 800, 720},
         {kLeft, kAbove},
         {100, -900, 800, 720}},
        {"across two screens, shrunk to the one showing most",
         {1800, 200, 800, 1300},
         {kLeft, kRight},
         {1800, 0, 800, 1024}},
        {"partly off the edge but enough shows",
         {1700, 900, 800, 720},
         {kLeft},
         {1700, 900, 800, 720}},
        {"second screen unplugged", {2000, 100, 800, 720}, {kLeft}, {560, 180, 800, 720}},
        {"far off every screen", {5000, 5000, 700, 500}, {kLeft, kRight}, {610, 290, 700, 500}},
        {"only a sliver shows", {1900, 100, 800, 720}, {kLeft}, {560, 180, 800, 720}},
        {"only the bottom edge shows", {100, -700, 800, 720}, {kLeft}, {560, 180, 800, 720}},
        {"lost and larger than the primary", {-5000, 0, 2560, 1440}, {kLeft}, {0, 0, 1920, 1080}},
        {"wider than its screen", {300, 100, 2560, 600}, {kLeft}, {0, 100, 1920, 600}},
        {"taller than its screen on the right",
         {2000, 200, 800, 1400},
         {kLeft, kRight},
         {2000, 0, 800, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first screen in each list is the primary here.
        EXPECT_EQ(placeOnScreens(c.frame, c.screens, c.screens.first()), c.expected);
    }
}

TEST(WindowPlacement, ALostFrameGoesToThePrimaryScreenEvenWhenItIsNotTheFirst) {
    // The lost frame is centred on kRight: 1920 + (1280−800)/2 = 2160, and (1024−600)/2 = 212.
    EXPECT_EQ(placeOnScreens({9000, 9000, 800, 600}, {kLeft, kRight}, kRight),
              QRect(2160, 212, 800, 600));
}

}  // namespace
