#pragma once
#include "FileBase.h"

// Reads a text file one line (at most 255 characters, line feed kept) per call.
template <class T>
class FileOf : public FileBase {
public:
    explicit FileOf(const char* name) : FileBase(name) { line_[0] = '\0'; }
    ~FileOf() { close(); }

    // Never null; the text stays valid until the next readline().
    char* readline();
    void error(const char* text);

private:
    char line_[256];
    char message_[256];
};

// Implemented once for every T in FileOf.cpp.
void fileOfError(char* messageBuffer, const char* text);

template <class T>
char* FileOf<T>::readline() {
    if (!isopen() || access_ != 1) {
        error("File is not open of not readable");
        return line_;
    }
    readTextLine(line_, sizeof line_);
    return line_;
}

template <class T>
void FileOf<T>::error(const char* text) {
    fileOfError(message_, text);
}
