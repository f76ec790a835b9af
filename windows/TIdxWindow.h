#pragma once
#include <functional>
#include <string>
#include "framework/TBWindow.h"
#include "catalog/TCatalog.h"
#include "support/OwnList.h"
#include "DocumentParts.h"
#include "TIdxListBox.h"

// The one catalog index window: the titles of the valid catalogs of the
// catalogs directory, sorted, and the place where the user chooses one.
// It owns the catalogs of the last scan, and those of files named to it.
class TIdxWindow : public TBWindow {
public:
    static constexpr int listId = 8009;

    TIdxWindow(TWindowsObject* parent, const char* title);
    ~TIdxWindow() override;

    void GetWindowClass(WNDCLASS& wndClass) override;
    const char* GetClassName() override;   // "TIdxWindow"
    void SetupWindow() override;

    // Reads the catalogs directory from the settings and lists its catalogs.
    void collectCatalogs();
    // Brings back the window of the selected catalog, or asks the frame for one.
    void openSelectedCatalog();
    // The same for a catalog of the list; false when nothing was asked for.
    bool openCatalog(TCatalog* catalog);
    // The catalog of the last scan made from that file, or null.
    TCatalog* catalogOfFile(const std::string& path);
    // The catalogs directory of the last scan, home expanded ("" before one).
    const std::string& directory() const { return directory_; }
    // Told after each rescan that the frame asked for.
    std::function<void()> rescanned;
    // The catalog of a file named outside the scan (on the command line):
    // the scan's own when it listed that file, else one made from the file as
    // the scan makes it and kept apart from the list, until the window goes;
    // a rescan leaves it. Null, after the scan's messages, for a file that is
    // not a catalog.
    TCatalog* catalogForNamedFile(const std::string& fileName);

    void WMSize(RTMessage msg) override;
    void WMActivate(RTMessage msg) override;
    void WMClose(RTMessage msg) override;   // only minimizes
    void ListNotify(RTMessage msg);
    void WMOpenCatalog(RTMessage msg);
    void WMRescan(RTMessage msg);

    TIdxListBox* list;
    OwnList<TCatalog> catalogs;
    OwnList<TCatalog> named;   // the catalogs of named files outside the scan
    HFONT font() const { return parts_.font(); }

private:
    enum class Examined { catalog, cannotOpen, noHeader };
    // Where the file's name came from: a directory scan has found it a
    // regular file already; a name given by the user is checked before the
    // open (the open of a FIFO would wait for a writer).
    enum class Named { byScan, byUser };
    // Opens the file and reads to its header line; the title when there is one.
    static Examined examine(const std::string& path, const std::string& name, Named named, std::string& title);
    void reportUnopened(const std::string& name);
    void reportNoLayout(const std::string& path);
    void discardCatalogs(OwnList<TCatalog>& which);

    std::string directory_;

    DocumentParts parts_{"ICO_CATIDX", 0};
};
