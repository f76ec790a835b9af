#pragma once
#include <cstdint>
#include <cstdio>

// A named file behind a buffered stream. Mode "r" reads in DOS text mode:
// CR bytes are dropped and a Ctrl-Z byte ends the file.
class FileBase {
public:
    explicit FileBase(const char* name);
    ~FileBase();
    FileBase(const FileBase&) = delete;
    FileBase& operator=(const FileBase&) = delete;

    void open(const char* mode = "r");
    int isopen() const;
    int hasname() const;
    int eof() const;
    void close();
    void closestream();
    void assign(const char* name);
    std::int32_t length() const;
    int handle() const;
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setowner(int flag);
    const char* name() const { return name_; }

protected:
    // Reads like fgets(buffer, size, stream) in text mode; returns false when
    // nothing was stored because the file had ended (the indicator is then set).
    bool readTextLine(char* buffer, int size);
    std::int16_t access_;

private:
    bool refill();
    void dropReadBuffer();

    std::int16_t owner_;
    std::FILE* stream_;
    char* name_;
    bool eof_;

    // Mode "r" reads through a buffer of its own, where the text-mode
    // translation happens; ended_ says the file has no more bytes to give
    // (its end, a Ctrl-Z byte or a read error).
    char* readBuffer_ = nullptr;
    std::size_t readPos_ = 0;
    std::size_t readEnd_ = 0;
    bool ended_ = false;
};
