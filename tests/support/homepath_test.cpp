/*
 * Runs expandHome() once per table row: the test sets or unsets HOME as the row says, expands the
 * row's text and compares the result with the expected one.
 */
#include "support/HomePath.h"
#include "tests/common/SavedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct HomeCase {
    // Becomes the end of the test's name through the lambda below, so it must be unique and hold
    // only letters, digits and underscores.
    const char* what;
    const char* home;   // nullptr: HOME unset
    const char* text;
    const char* expanded;
};

class HomePathTable : public ::testing::TestWithParam<HomeCase> {
protected:
    fixture::SavedEnvironment saved_{"HOME"};
};

TEST_P(HomePathTable, Expands) {
    const HomeCase& c = GetParam();
    // An empty home is still set; a null one takes the else branch. The last two rows cover these
    // two states.
    if (c.home) setenv("HOME", c.home, 1);
    else unsetenv("HOME");
    EXPECT_EQ(expandHome(c.text), c.expanded);
}

// A HOME that ends in '/' must not double the separator: "/" with "~/cats/" gives "/cats/".
INSTANTIATE_TEST_SUITE_P(
    Table, HomePathTable,
    ::testing::Values(HomeCase{"tilde_alone", "/home/u", "~", "/home/u"},
                      HomeCase{"tilde_slash", "/home/u", "~/", "/home/u/"},
                      HomeCase{"below_home", "/home/u", "~/cats/", "/home/u/cats/"},
                      HomeCase{"home_with_separator", "/home/u/", "~/cats/", "/home/u/cats/"},
                      HomeCase{"root_home", "/", "~/cats/", "/cats/"},
                      HomeCase{"root_home_alone", "/", "~", "/"},
                      HomeCase{"other_user_kept", "/home/u", "~bob/cats/", "~bob/cats/"},
                      HomeCase{"tilde_later_kept", "/home/u", "/a/~/b", "/a/~/b"},
                      HomeCase{"absolute_kept", "/home/u", "/srv/cats/", "/srv/cats/"},
                      HomeCase{"empty_kept", "/home/u", "", ""},
                      HomeCase{"no_home_kept", nullptr, "~/cats/", "~/cats/"},
                      HomeCase{"empty_home_kept", "", "~/cats/", "~/cats/"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
