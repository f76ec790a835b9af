// The plan of a pass: which catalogs are dropped, kept, added or refreshed.
#include "search/PassPlan.h"

#include <set>

namespace search {

PassPlan planPass(const std::vector<std::string>& listed, const std::vector<std::optional<Stamp>>& stamps,
                  const std::map<std::string, StoredCatalog>& stored) {
    PassPlan plan;
    const std::set<std::string> present(listed.begin(), listed.end());
    for (const auto& known : stored)
        if (!present.count(known.first)) plan.drop.push_back(known.first);
    std::size_t written = 0;
    for (std::size_t n = 0; n < listed.size(); ++n) {
        const std::optional<Stamp>& stamp = stamps[n];
        const auto known = stored.find(listed[n]);
        PassPlan::Step step = PassPlan::Step::Refresh;
        if (known == stored.end()) step = PassPlan::Step::Add;
        else if (stamp && known->second.stamp == *stamp) step = PassPlan::Step::Keep;
        written += step != PassPlan::Step::Keep;
        plan.steps.push_back(step);
    }
    plan.listen = written * 8 < listed.size();
    return plan;
}

}  // namespace search
