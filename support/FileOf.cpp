#include "support/FileOf.h"

#include <cstdio>

#include "support/Alert.h"

// The message buffer is the 256 characters every FileOf<T> holds.
void fileOfError(char* messageBuffer, const char* text) {
    std::snprintf(messageBuffer, 256, "Error: %s", text ? text : "");
    alert::show(messageBuffer, "FileOf<T>", alert::kIconStop | alert::kOk);
}
