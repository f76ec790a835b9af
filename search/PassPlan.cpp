// The plan of a pass: which catalogs are dropped, kept, added or refreshed.
#include "search/PassPlan.h"

#include <algorithm>
#include <set>

namespace search {

namespace {

PassPlan::Step stepOf(const std::optional<Stamp>& stamp, const StoredCatalog* known) {
    if (!known) return PassPlan::Step::Add;
    return stamp && known->stamp == *stamp ? PassPlan::Step::Keep : PassPlan::Step::Refresh;
}

// path against directory + name, as std::string compares them, without
// making the second.
int comparePath(const std::string& path, const std::string& directory, const std::string& name) {
    const std::size_t head = std::min(path.size(), directory.size());
    if (const int c = path.compare(0, head, directory, 0, head); c != 0) return c;
    if (path.size() < directory.size()) return -1;
    return path.compare(directory.size(), std::string::npos, name);
}

}  // namespace

PassPlan planPass(const std::string& directory, const std::vector<std::string>& listed,
                  const std::vector<std::optional<Stamp>>& stamps, const std::map<std::string, StoredCatalog>& stored) {
    PassPlan plan;
    plan.steps.reserve(listed.size());
    if (std::is_sorted(listed.begin(), listed.end())) {
        // A folder's listing comes sorted, as the index's paths do: one walk
        // through both, which at ten thousand catalogs is a tenth of the time
        // of looking each path up; the names are never made into paths,
        // which was half the time of the walk.
        auto known = stored.begin();
        for (std::size_t n = 0; n < listed.size(); ++n) {
            while (known != stored.end() && comparePath(known->first, directory, listed[n]) < 0)
                plan.drop.push_back((known++)->first);
            const bool held = known != stored.end() && comparePath(known->first, directory, listed[n]) == 0;
            plan.steps.push_back(stepOf(stamps[n], held ? &known->second : nullptr));
            if (held) ++known;
        }
        for (; known != stored.end(); ++known) plan.drop.push_back(known->first);
    } else {
        std::set<std::string> present;
        for (const std::string& name : listed) present.insert(directory + name);
        for (const auto& known : stored)
            if (!present.count(known.first)) plan.drop.push_back(known.first);
        for (std::size_t n = 0; n < listed.size(); ++n) {
            const auto known = stored.find(directory + listed[n]);
            plan.steps.push_back(stepOf(stamps[n], known == stored.end() ? nullptr : &known->second));
        }
    }
    const auto written = static_cast<std::size_t>(
        std::count_if(plan.steps.begin(), plan.steps.end(), [](PassPlan::Step s) { return s != PassPlan::Step::Keep; }));
    plan.listen = written * 8 < listed.size();
    return plan;
}

}  // namespace search
