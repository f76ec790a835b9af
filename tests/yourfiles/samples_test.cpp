// The bundled tree of files beside the sample catalogs shows each way a file
// stands with them. (It is a folder, so the folder of catalogs lists no more
// catalogs than before; the program's own samples test opens them all.)
#include "catalog/CatalogDirectory.h"
#include "catalog/TCatalog.h"
#include "yourfiles/FileMatch.h"
#include "yourfiles/FileWalk.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace yourfiles;

const std::string kSamples = std::string(MORLEVIX_TEST_DIR) + "/../../samples/";

TEST(SampleFiles, ShowTheSameFilesOtherSizesAndAnUnknownOne) {
    const WalkResult walked = FileWalk::walk({kSamples + "files"});
    ASSERT_TRUE(walked.unreadable.empty());
    const std::string top = kSamples + "files";
    std::vector<std::string> paths;
    std::vector<FileFacts> files;
    for (const WalkedFolder& folder : walked.tree.folders)
        for (const LocalFile& file : folder.files) {
            paths.push_back(folder.path == top ? file.name : folder.path.substr(top.size() + 1) + "/" + file.name);
            files.push_back({file.name, file.size});
        }

    // Every entry of every sample catalog, with where it comes from.
    const std::vector<std::string> catalogs = catalogdir::candidates(kSamples);
    std::vector<std::unique_ptr<TCatalog>> opened;
    std::vector<EntryFacts> entries;
    std::vector<std::string> from;
    for (const std::string& name : catalogs) {
        opened.push_back(std::make_unique<TCatalog>(name.c_str(), (kSamples + name).c_str()));
        ASSERT_TRUE(opened.back()->open(1, nullptr)) << name;
        OwnList<CatalogEntry>& list = opened.back()->entries();
        for (list.tofirst(); !list.offright(); list.toright()) {
            entries.push_back({list.item()->filename(), list.item()->totalBytes()});
            from.push_back(name);
        }
    }

    const std::vector<std::vector<Mention>> mentions = FileMatch::describe(files, entries);
    std::map<std::string, std::string> found;
    for (std::size_t f = 0; f < files.size(); ++f) {
        std::string said;
        for (const Mention& m : mentions[f])
            said += (said.empty() ? "" : ", ") + from[m.entry] +
                    (m.presence == Presence::same ? " same" : " another size");
        found[paths[f]] = said.empty() ? "unknown" : said;
    }
    const std::map<std::string, std::string> expected = {
        {"NOTESPRO.LZH", "DOSUTIL.CAT same"},
        {"ff21.lzh", "DOSUTIL.CAT same"},
        {"disk2/CRCCHKPR.ARC", "DOSUTIL.CAT same"},
        {"ENVEDUP.ZIP", "DOSUTIL.CAT another size"},
        {"KeyClk.Zip", "Utils.Cat another size"},
        {"disk2/snapit.zip", "GRAPHICS.CAT another size"},
        {"MYNOTES.TXT", "unknown"},
    };
    EXPECT_EQ(found, expected);

}

}  // namespace
