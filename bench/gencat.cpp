// morlevix-gencat N OUT.CAT: writes a generated catalog of N entries.
#include <cstdio>
#include <cstdlib>

#include "bench/CatalogGenerator.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ENTRIES OUT.CAT\n", argv[0]);
        return 2;
    }
    char* end = nullptr;
    const long entries = std::strtol(argv[1], &end, 10);
    // end stops at the first character strtol did not take, so 12x is refused for its x. A
    // negative number parses whole and needs its own test; 0 is accepted.
    if (!end || *end != '\0' || entries < 0) {
        std::fprintf(stderr, "%s: not a number of entries: %s\n", argv[0], argv[1]);
        return 2;
    }
    const long long bytes = CatalogGenerator::write(argv[2], entries);
    // A negative result means failure, so it must be caught before the size is printed.
    if (bytes < 0) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    std::printf("%s: %ld entries, %lld bytes\n", argv[2], entries, bytes);
    return 0;
}
