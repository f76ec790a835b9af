/*
 * Prints one figure beside its limit and returns the verdict.
 */
#include "bench/TargetLine.h"

#include <cstdio>

bool printTarget(const std::string& name, double figure, double limit, const char* unit, int decimals) {
    // Compares the unrounded figure, and equality counts as met.
    const bool met = figure <= limit;
    const char* gap = *unit ? " " : "";
    std::printf("TARGET %s|%.*f%s%s|<= %g%s%s|%s\n", name.c_str(), decimals, figure, gap, unit, limit, gap, unit,
                met ? "met" : "over");
    std::fflush(stdout);
    return met;
}
