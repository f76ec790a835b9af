#pragma once
// What the catalog tests share: the common fixture with a folder for catalog
// files, the entries of a catalog as plain values, and recorders for the
// message boxes and the progress box.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "catalog/ProgressView.h"
#include "catalog/TCatalog.h"
#include "support/Alert.h"
#include "tests/common/AlertRecorder.h"
#include "tests/common/FolderTest.h"

namespace catalogtest {

// One entry's texts, compared all at once so a failure shows every field.
struct Fields {
    std::string owner, filename, totalBytes, downloadCount, dateUploaded, title, keywords,
        description;
    bool operator==(const Fields&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Fields& f) {
    using testing::PrintToString;
    return out << "{owner " << PrintToString(f.owner) << ", file " << PrintToString(f.filename)
               << ", bytes " << PrintToString(f.totalBytes) << ", count "
               << PrintToString(f.downloadCount) << ", date " << PrintToString(f.dateUploaded)
               << ", title " << PrintToString(f.title) << ", keywords "
               << PrintToString(f.keywords) << ", description " << PrintToString(f.description)
               << "}";
}

inline Fields fieldsOf(const CatalogEntry& e) {
    return {e.owner(),        e.filename(), e.totalBytes(), e.downloadCount(),
            e.dateUploaded(), e.title(),    e.keywords(),   e.description().text()};
}

// The entries in list order, first to last, as the catalog window walks them.
inline std::vector<Fields> entriesOf(TCatalog& catalog) {
    std::vector<Fields> out;
    OwnList<CatalogEntry>& list = catalog.entries();
    for (list.tofirst(); !list.offright(); list.toright()) out.push_back(fieldsOf(*list.item()));
    return out;
}

using Alert = fixture::AlertRecord;

inline std::vector<Alert>& alertsShown() { return fixture::AlertRecorder::shown(); }

const Alert kNoFirstEntry{"Problems finding first library entry", "<TCatalog> Building index",
                          alert::kIconStop};

// Everything the build asks of its progress box, in order.
class ProgressRecorder : public ProgressView {
public:
    void setItemText(int id, const char* text) override {
        calls.push_back(std::to_string(id) + "=" + text);
    }
    void repaintNow() override { calls.push_back("repaint"); }
    std::vector<std::string> calls;
};

// A fresh folder for the catalog files of each test, message boxes recorded
// instead of shown.
class CatalogFiles : public fixture::FolderTest {
protected:
    void SetUp() override {
        fixture::FolderTest::SetUp();
        if (HasFatalFailure()) return;
        dir_ = folder("catalogs").string();
    }

    // Writes the bytes as they stand (no line-end translation); returns the path.
    std::string put(const std::string& name, const std::string& bytes) { return writeFile(dir_ + "/" + name, bytes); }

    std::string dir_;
    fixture::AlertRecorder alerts_;
};

}  // namespace catalogtest
