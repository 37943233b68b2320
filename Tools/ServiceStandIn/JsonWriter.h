#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// JSON text written in the order it is given (clients read "the first member" of some
// objects), compact, with commas placed by the writer.
namespace StandIn
{
class JsonWriter
{
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& String(std::string_view text);
    JsonWriter& Integer(int64_t value);
    JsonWriter& Boolean(bool value);
    // A value written as it stands (already JSON).
    JsonWriter& Raw(std::string_view json);

    // Key and value at once.
    JsonWriter& Member(std::string_view key, std::string_view text) { return Key(key).String(text); }
    JsonWriter& Member(std::string_view key, const char* text) { return Key(key).String(text); }
    JsonWriter& Member(std::string_view key, int64_t value) { return Key(key).Integer(value); }
    JsonWriter& Member(std::string_view key, int value) { return Key(key).Integer(value); }
    JsonWriter& Member(std::string_view key, bool value) { return Key(key).Boolean(value); }

    const std::string& Text() const { return m_Text; }

private:
    void BeforeValue();

    std::string m_Text;
    // Per open container: whether it holds a value yet.
    std::vector<bool> m_HasValue;
    bool m_AfterKey = false;
};

// The text as a JSON string, quotes included; bytes below 0x20, quotes and backslashes escaped.
std::string JsonQuoted(std::string_view text);
} // namespace StandIn
