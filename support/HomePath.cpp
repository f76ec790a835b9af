/*
 * Swaps a leading tilde for $HOME by string work alone, without checking that the resulting path
 * exists.
 */
#include "support/HomePath.h"

#include <cstdlib>

std::string expandHome(std::string_view text) {
    if (text.empty() || text[0] != '~') return std::string(text);
    if (text.size() > 1 && text[1] != '/') return std::string(text);
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') return std::string(text);
    std::string expanded = home;
    // Either empty or starting with '/', so no separator is added; a lone "~" with home "/" stays
    // "/".
    const std::string_view rest = text.substr(1);
    // "~/x" on a home of "/" must not give "//x".
    if (expanded.back() == '/' && !rest.empty()) expanded.pop_back();
    expanded += rest;
    return expanded;
}
