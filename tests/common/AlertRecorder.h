#pragma once
// The support library's alerts taken over for a test's time: each is recorded
// and answered OK instead of going to standard error, and the handler found
// before comes back afterwards.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Alert.h"

namespace fixture {

struct AlertRecord {
    std::string text, caption;
    unsigned style;
    bool operator==(const AlertRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const AlertRecord& a) {
    return out << "{" << testing::PrintToString(a.text) << ", " << testing::PrintToString(a.caption)
               << ", style " << a.style << "}";
}

class AlertRecorder {
public:
    AlertRecorder() : previous_(alert::handler()) {
        shown().clear();
        alert::setHandler(&record);
    }
    ~AlertRecorder() { alert::setHandler(previous_); }
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;

    // Every alert since the recorder was made or the list last cleared, in order.
    static std::vector<AlertRecord>& shown() {
        static std::vector<AlertRecord> records;
        return records;
    }

private:
    static int record(const char* text, const char* caption, unsigned style) {
        shown().push_back({text, caption, style});
        return alert::kIdOk;
    }

    alert::Handler previous_;
};

}  // namespace fixture
