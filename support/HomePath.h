#pragma once
#include <string>
#include <string_view>

// A path as the user typed it with a leading "~" (alone or before '/') put as
// $HOME. "~name" and any other text come back as they are, and so does the
// whole text when there is no home directory to put in.
std::string expandHome(std::string_view text);
