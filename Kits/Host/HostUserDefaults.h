#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The application's user defaults: a typed key-value store kept as a JSON file. Each value
// remembers whether it was stored as an integer, a floating-point number or a string, so a
// reader can refuse a value of the wrong kind. Keys are stored exactly as given.
//
// The file is one JSON object whose members map each key to {"type": "integer" | "float" |
// "string", "value": ...}. Floats that JSON cannot express are written as the strings "nan",
// "inf" and "-inf".

enum class HostDefaultsType
{
    Integer,
    Float,
    String,
};

struct HostDefaultsValue
{
    HostDefaultsType type = HostDefaultsType::Integer;
    int64_t integer = 0;
    double number = 0.0;
    std::string text;
};

class HostUserDefaults
{
public:
    // Nothing is read until Load.
    explicit HostUserDefaults(std::string path);

    const std::string& GetPath() const { return m_Path; }

    // Replaces the contents with the file's. A missing file gives an empty store and true; a
    // file that cannot be read or is not a valid defaults file gives an empty store and false.
    bool Load();

    // Writes the contents to the file when they changed since the last load or write,
    // creating the file's folder when it is missing. The file is replaced atomically.
    bool Synchronize();

    // Replaces the contents with those of a JSON text. Any byte string is accepted: text that
    // is not a JSON object leaves the store empty and gives false; members that are not
    // well-formed typed values are skipped.
    bool ParseText(const char* data, size_t size);
    std::string ToText() const;

    void SetInteger(const std::string& key, int64_t value);
    void SetFloat(const std::string& key, double value);
    void SetString(const std::string& key, const std::string& value);

    // True and the value when the key holds a value of that kind; otherwise false and the
    // output untouched.
    bool GetInteger(const std::string& key, int64_t& value) const;
    bool GetFloat(const std::string& key, double& value) const;
    bool GetString(const std::string& key, std::string& value) const;
    bool GetValue(const std::string& key, HostDefaultsValue& value) const;

    bool HasKey(const std::string& key) const;
    void RemoveKey(const std::string& key);
    void RemoveAll();
    size_t GetCount() const;

private:
    void Store(const std::string& key, HostDefaultsValue&& value);

    std::string m_Path;
    mutable std::mutex m_Mutex;
    std::map<std::string, HostDefaultsValue> m_Values;
    bool m_Changed = false;
};

// The process's standard defaults, kept in "UserDefaults.json" in the user data folder
// (HostFolders.h). Loaded on first use, and loaded again from the new place when the data
// folder changes. Without a data folder the store lives in memory only.
HostUserDefaults& HostStandardUserDefaults();
