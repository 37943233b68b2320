#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A property-list value: the tree that the bundle's information file holds. The file is JSON;
// its objects become dictionaries, true and false booleans, whole numbers integers, other
// numbers reals. JSON null has no property-list counterpart and is dropped with its member
// or element.
struct HostPropertyListValue
{
    enum class Kind
    {
        Boolean,
        Integer,
        Real,
        String,
        Array,
        Dictionary,
    };

    Kind kind = Kind::Dictionary;
    bool boolean = false;
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
    std::vector<HostPropertyListValue> elements;
    std::map<std::string, HostPropertyListValue> members;

    static HostPropertyListValue MakeString(std::string value);
    static HostPropertyListValue MakeBoolean(bool value);
    static HostPropertyListValue MakeInteger(int64_t value);

    // Member lookup; null when this is not a dictionary or has no such key.
    const HostPropertyListValue* Find(const std::string& key) const;
};

// Reads a JSON text into a property list. Any byte string is accepted: on failure the result
// is an empty dictionary, error says what and where, and false is returned. Nesting deeper
// than 64 levels is refused.
bool HostParsePropertyListJSON(const char* data, size_t size, HostPropertyListValue& result, std::string& error);

// Writes a property list as the JSON text the reader takes back unchanged (indented, members in
// key order). A real JSON cannot express (infinite or not a number) is written as null, which the
// reader drops.
std::string HostWritePropertyListJSON(const HostPropertyListValue& value);
