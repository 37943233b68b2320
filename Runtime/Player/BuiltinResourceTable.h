#pragma once

#include "Runtime/Mono/ScriptingBackend.h"

#include <cstdint>
#include <string>
#include <vector>

// The engine's own assets in the default resources file, found by file name and exact class.
// Filled once during graphics initialisation; every lookup resolves through the
// PersistentManager, which loads the object from the file on first use.

class Object;

struct BuiltinResourceEntry
{
    const char* name;
    // -1 for a class name the registry does not know.
    int32_t classID;
    int32_t localID;
    int32_t instanceID;
};

// One row of the built-in list, in the order the table adds them.
struct BuiltinResourceRow
{
    int32_t localID;
    const char* name;
    const char* className;
};

class BuiltinResourceTable
{
public:
    static constexpr const char* kResourceFile = "Library/kesto default resources";

    // Sets the resource file, adds every built-in row and sorts by (name, class ID).
    void Initialize();
    void AddResource(int32_t localID, const char* name, const char* className);
    // The object of exactly that class ID and name; null when there is none, when the table
    // is not ready (but for a few early names), or when the file does not hold it (logged).
    Object* GetResource(int32_t classID, const std::string& name) const;
    template <class T>
    T* GetResource(const std::string& name) const
    {
        return static_cast<T*>(GetResource(T::kClassID, name));
    }

    bool IsReady() const { return m_Ready; }
    const std::string& GetResourceFile() const { return m_ResourceFile; }
    const std::vector<BuiltinResourceEntry>& GetEntries() const { return m_Entries; }
    // Back to the state of start-up: empty, not ready.
    void Clear();

private:
    std::vector<BuiltinResourceEntry> m_Entries;
    std::string m_ResourceFile;
    bool m_Ready = false;
};

// The built-in rows in the order the table adds them.
const std::vector<BuiltinResourceRow>& GetBuiltinResourceRows();

// The single table of the run.
BuiltinResourceTable& GetBuiltinResourceTable();
// Fills the table; called once from the engine's graphics initialisation.
void InitializeBuiltinResources();

// "KestoEngine.Resources::GetBuiltinResource": raises NullReferenceException "(null)" for a
// null type and ArgumentException "Invalid path" for an empty path; the wrapper of the
// built-in object when it is of the type, else null.
ScriptingObject GetBuiltinResourceFromScript(ScriptingObject type, const std::string& pathUTF8);
