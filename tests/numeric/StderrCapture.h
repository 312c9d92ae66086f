// Redirects std::cerr into a string for the lifetime of the object.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

namespace kelvo::test
{

class StderrCapture
{
public:
    StderrCapture() : previous (std::cerr.rdbuf (captured.rdbuf())) {}
    ~StderrCapture() { std::cerr.rdbuf (previous); }

    StderrCapture (const StderrCapture&) = delete;
    StderrCapture& operator= (const StderrCapture&) = delete;

    std::string text() const { return captured.str(); }

private:
    std::ostringstream captured;
    std::streambuf* previous;
};

} // namespace kelvo::test
