#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The one JSON reader of the program: the bundle's information file, the user defaults and the
// scripts' JSON tree all read through it. It walks the text once and reports what it meets to
// a handler; it builds nothing itself.
//
// Strings (keys too) reach the handler as UTF-8 with every escape undone; a \u surrogate pair
// becomes its one code point and an unpaired surrogate becomes U+FFFD. Numbers reach it as
// their text, checked against the JSON grammar, so the handler decides what a number is.
class HostJSONHandler
{
public:
    virtual ~HostJSONHandler() = default;
    // Each returns false to stop reading; the read then fails with "stopped by the reader".
    virtual bool BeginObject() = 0;
    virtual bool Key(std::string_view key) = 0;
    virtual bool EndObject() = 0;
    virtual bool BeginArray() = 0;
    virtual bool EndArray() = 0;
    virtual bool String(std::string_view text) = 0;
    virtual bool Number(std::string_view text) = 0;
    virtual bool Boolean(bool value) = 0;
    virtual bool Null() = 0;
};

struct HostJSONReadResult
{
    bool ok = false;
    // The document held nothing but white space (ok is false then too).
    bool empty = false;
    // What went wrong and the byte offset where, when ok is false.
    std::string error;
};

// Reads one JSON value that spans the whole text (white space around it allowed). Any byte
// string is accepted; nesting deeper than maxDepth arrays and objects is refused, so a hostile
// text can exhaust neither the stack nor, through the handler, the heap beyond its own size.
HostJSONReadResult HostReadJSON(std::string_view text, HostJSONHandler& handler, int maxDepth);
