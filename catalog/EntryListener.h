#pragma once
#include <string_view>

class CatalogEntry;

// What the index build tells of each entry as it makes it, besides its
// progress: the entry, and its title where the entry keeps it, measured by
// the build, so that nobody measures it again.
class EntryListener {
public:
    virtual void entryMade(const CatalogEntry& entry, std::string_view title) = 0;

protected:
    ~EntryListener() = default;
};
