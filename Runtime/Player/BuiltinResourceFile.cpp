#include "Runtime/Player/BuiltinResourceFile.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
std::map<int32_t, BuiltinResourceContent>& ContentByClass()
{
    static std::map<int32_t, BuiltinResourceContent> contents;
    return contents;
}
} // namespace

void SetBuiltinResourceContent(int32_t classID, BuiltinResourceContent content)
{
    ContentByClass()[classID] = content;
}

bool IsBuiltinResourceContentInstalled(int32_t classID)
{
    const auto content = ContentByClass().find(classID);
    return content != ContentByClass().end() && content->second != nullptr;
}

BuiltinResourceContent GetBuiltinResourceContent(int32_t classID)
{
    const auto content = ContentByClass().find(classID);
    return content != ContentByClass().end() ? content->second : nullptr;
}

namespace
{
// The objects of the file being written, for contents that refer to other built-in objects.
const std::vector<std::pair<const BuiltinResourceRow*, Object*>>* s_Writing = nullptr;
} // namespace

Object* FindBuiltinResourceBeingWritten(int32_t classID, const char* name)
{
    if (s_Writing == nullptr || name == nullptr)
        return nullptr;
    for (const auto& [row, object] : *s_Writing)
        if (object->GetClassID() == classID && std::strcmp(row->name, name) == 0)
            return object;
    return nullptr;
}

bool WriteDefaultResourcesFile(const std::string& path, const std::vector<int32_t>& omitted)
{
    std::vector<BuiltinResourceRow> rows = GetBuiltinResourceRows();
    std::sort(rows.begin(), rows.end(),
              [](const BuiltinResourceRow& a, const BuiltinResourceRow& b) { return a.localID < b.localID; });

    // Every object is made before any is filled, so a content may refer to any other row.
    std::vector<std::pair<const BuiltinResourceRow*, Object*>> made;
    for (const BuiltinResourceRow& row : rows)
    {
        if (std::find(omitted.begin(), omitted.end(), row.localID) != omitted.end())
            continue;
        const int32_t classID = ClassRegistry::FindClassIDByCString(row.className);
        Object* object = ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default);
        if (object == nullptr)
            continue;
        object->Reset();
        object->SetName(row.name);
        made.emplace_back(&row, object);
    }
    s_Writing = &made;
    SerializedFileWriter writer;
    for (const auto& [row, object] : made)
    {
        const auto content = ContentByClass().find(object->GetClassID());
        if (content != ContentByClass().end() && content->second != nullptr)
            content->second(*object, row->name);
        writer.AddObject(row->localID, *object);
    }
    const bool written = writer.WriteToFile(path);
    s_Writing = nullptr;
    for (const auto& entry : made)
        DeleteObject(entry.second);
    return written;
}
