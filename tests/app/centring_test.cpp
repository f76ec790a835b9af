#include <gtest/gtest.h>

#include "app/Centring.h"

namespace {

struct Case {
    const char* what;
    int screenW, screenH;
    RECT window;
    int x, y;
};

class Centring : public ::testing::TestWithParam<Case> {};

TEST_P(Centring, PlacesTheWindowKeepingItsSize) {
    const Case& c = GetParam();
    const RECT placed = centredIn(c.window, c.screenW, c.screenH);
    EXPECT_EQ(placed.left, c.x);
    EXPECT_EQ(placed.top, c.y);
    EXPECT_EQ(placed.right - placed.left, c.window.right - c.window.left);
    EXPECT_EQ(placed.bottom - placed.top, c.window.bottom - c.window.top);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Centring,
    ::testing::Values(
        // 140 / 2 + 4 = 74, low bits cleared
        Case{"vga_500_wide", 640, 480, {0, 0, 500, 300}, 72, 90},
        // only the size counts, not where the window stood
        Case{"anywhere", 640, 480, {300, -20, 800, 280}, 72, 90},
        // 139 / 2 = 69; 179 / 2 = 89
        Case{"odd_sizes", 640, 480, {0, 0, 501, 301}, 72, 89},
        // 12 is a half between 8 and 16: it goes up
        Case{"half_goes_up", 1024, 768, {0, 0, 1000, 768}, 16, 0},
        // 8 + 4 = 12: stays at 8
        Case{"just_below_half", 1024, 768, {0, 0, 1008, 700}, 8, 34},
        // -60 / 2 + 4 = -26, low bits cleared toward minus infinity
        Case{"wider_than_screen", 640, 480, {0, 0, 700, 500}, -32, -10},
        // -9 / 2 truncates to -4, not -5
        Case{"truncates_toward_zero", 640, 480, {0, 0, 649, 489}, 0, -4},
        // 640 - 40000 wraps in 16 bits to 26176
        Case{"sixteen_bits", 640, 480, {0, 0, 40000, 480}, 13088, 0}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
