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
    // The next line as readline() reads it, seen in the reader's own buffer
    // instead of copied into the line buffer (which it leaves alone). False
    // when nothing more was read: the file had ended (eof() is then set and
    // `piece` is the last line again) or was not open for reading (the error
    // box has been shown and `piece` holds no characters).
    bool readpiece(Piece& piece);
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
bool FileOf<T>::readpiece(Piece& piece) {
    if (!isopen() || access_ != 1) {
        error("File is not open of not readable");
        piece = {"", 0, 0};
        return false;
    }
    return readPiece(sizeof line_ - 1, piece);
}

template <class T>
void FileOf<T>::error(const char* text) {
    fileOfError(message_, text);
}
