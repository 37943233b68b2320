#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

// The game's save: a file-backed key-value store of typed entries, kept in memory and written
// whole by Flush into one text file "<folder>/PlayerPrefs.txt" of "key : value : type" entries
// joined by " ; " (keys and values escaped, type names "System.String", "System.Int32",
// "System.Boolean", "System.Single", "System.Int64"). The file is read on first use. Main thread
// only. Every entry read is kept and written back, including those whose type this store does not
// read, so keys the game does not know survive a save.
class PrefsStore
{
public:
    enum class Severity
    {
        Warning,
        Error,
    };
    using LogFunction = std::function<void(Severity, const std::string&)>;

    static constexpr const char* kFileName = "/PlayerPrefs.txt";
    static constexpr const char* kAdvancedFileName = "/AdvancedPlayerPrefs.txt";

    static constexpr const char* kString = "System.String";
    static constexpr const char* kInt32 = "System.Int32";
    static constexpr const char* kBoolean = "System.Boolean";
    static constexpr const char* kSingle = "System.Single";
    static constexpr const char* kInt64 = "System.Int64";

    // A grid as the game stores it: rows of columns, row-major.
    struct Grid
    {
        int32_t rows = 0;
        int32_t columns = 0;
        std::vector<int32_t> cells;
        bool operator==(const Grid&) const = default;
    };

    PrefsStore(std::string folder, LogFunction log);

    std::string GetString(const std::string& key, const std::string& defaultValue);
    int32_t GetInt(const std::string& key, int32_t defaultValue);
    int64_t GetLong(const std::string& key, int64_t defaultValue);
    float GetFloat(const std::string& key, float defaultValue);
    bool GetBool(const std::string& key, bool defaultValue);
    std::vector<int32_t> GetIntArray(const std::string& key, const std::vector<int32_t>& defaultValue);
    Grid GetGrid(const std::string& key, const Grid& defaultValue);

    void SetString(const std::string& key, const std::string& value);
    void SetInt(const std::string& key, int32_t value);
    void SetLong(const std::string& key, int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetBool(const std::string& key, bool value);
    void SetIntArray(const std::string& key, const std::vector<int32_t>& value);
    void SetGrid(const std::string& key, const Grid& value);

    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    // Empties the memory; the file changes at the next Flush.
    void DeleteAll();
    // After a change since the store was opened, writes the whole file (a temporary file in the
    // same folder, synced, then renamed over the save, so a crash leaves the old or the new save,
    // never a torn one; created readable by the owner only, as it holds an account key) and
    // deletes "AdvancedPlayerPrefs.txt". A failure logs and keeps memory.
    void Flush();

    // The file text of the entries in memory, as Flush writes it.
    std::string Serialize();
    // Replaces memory with the entries of a file text (what the first use does with the file).
    void Deserialize(std::string text);

    const std::string& GetPath() const { return m_Path; }

    // Escaping of keys and values: "\" doubled, then ";" and ":" behind a backslash; and back.
    static std::string Escape(const std::string& text);
    static std::string Unescape(const std::string& text);

private:
    struct Entry
    {
        std::string key;
        std::string type;
        std::string text; // the value's text, unescaped
    };

    // Reads the save once, first removing the temporaries of saves that never finished.
    void Open();
    void RemoveStaleTemporaries() const;
    Entry* Find(const std::string& key);
    // The stored text of a key under the given type; null after storing the default when the key is
    // missing, or with a warning when it is stored under another type.
    const std::string* Lookup(const std::string& key, const char* type);
    void Store(const std::string& key, const char* type, std::string text);
    bool Converts(const Entry& entry) const;

    std::string m_Folder;
    std::string m_Path;
    LogFunction m_Log;
    bool m_Opened = false;
    bool m_Changed = false;
    std::vector<Entry> m_Entries;
    std::unordered_map<std::string, size_t> m_Index;
};
