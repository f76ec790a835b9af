#pragma once
#include <string>

// One measured figure against its target, as a line that `make bench`
// gathers into the table it ends with:
//   TARGET name|figure unit|<= limit unit|met   (or over)
// Lower is better for every figure the benches hold to a target. Returns
// whether the target is met.
bool printTarget(const std::string& name, double figure, double limit, const char* unit, int decimals = 1);
