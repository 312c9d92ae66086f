// A walk over a JSON text before JUCE's parser builds it. The parser recurses
// once per level of nesting, searches an object's keys (and a process-wide
// pool of names) for every key it adds, and holds every value in memory; a
// text within the bounds below is read in bounded stack, time and memory.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace kelvo
{

struct JsonBounds
{
    int nesting = 0;               // deepest nesting of arrays and objects
    std::size_t keys = 0;          // keys of all objects together
    std::size_t arrayLength = 0;   // elements of one array
    std::size_t values = 0;        // values of the whole text, at every level
    std::size_t stringLength = 0;  // characters of one string (or key)
};

// True when juce::JSON::parse reads the text as an object or an array within
// the bounds. The walk takes each character where the parser takes it, so it
// counts what the parser builds; it builds nothing. False as well for a text
// the parser refuses, and for one it misreads: a minus sign not followed by a
// digit (the parser takes any character there as one, also a closing
// bracket), whitespace outside ASCII. What follows the first value is not
// looked at, as the parser ignores it.
bool isWithinJsonBounds (const juce::String& text, const JsonBounds& bounds);

} // namespace kelvo
