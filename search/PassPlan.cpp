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

}  // namespace

PassPlan planPass(const std::vector<std::string>& listed, const std::vector<std::optional<Stamp>>& stamps,
                  const std::map<std::string, StoredCatalog>& stored) {
    PassPlan plan;
    plan.steps.reserve(listed.size());
    if (std::is_sorted(listed.begin(), listed.end())) {
        // A folder's listing comes sorted, as the index's paths do: one walk
        // through both, which at ten thousand catalogs is a tenth of the time
        // of looking each path up.
        auto known = stored.begin();
        for (std::size_t n = 0; n < listed.size(); ++n) {
            while (known != stored.end() && known->first < listed[n]) plan.drop.push_back((known++)->first);
            const bool held = known != stored.end() && known->first == listed[n];
            plan.steps.push_back(stepOf(stamps[n], held ? &known->second : nullptr));
            if (held) ++known;
        }
        for (; known != stored.end(); ++known) plan.drop.push_back(known->first);
    } else {
        const std::set<std::string> present(listed.begin(), listed.end());
        for (const auto& known : stored)
            if (!present.count(known.first)) plan.drop.push_back(known.first);
        for (std::size_t n = 0; n < listed.size(); ++n) {
            const auto known = stored.find(listed[n]);
            plan.steps.push_back(stepOf(stamps[n], known == stored.end() ? nullptr : &known->second));
        }
    }
    const auto written = static_cast<std::size_t>(
        std::count_if(plan.steps.begin(), plan.steps.end(), [](PassPlan::Step s) { return s != PassPlan::Step::Keep; }));
    plan.listen = written * 8 < listed.size();
    return plan;
}

}  // namespace search
