#pragma once
#include <istream>
#include <ostream>

// An object that can name its class and move its value through a character stream.
class StreamObject {
public:
    virtual const char* classname() const = 0;
    virtual void read(std::istream& in) = 0;
    virtual void write(std::ostream& out) const = 0;
protected:
    ~StreamObject() = default;   // deliberately not virtual: never deleted through the base
};
