#include "Runtime/Player/BuiltinResourceFile.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>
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

bool WriteDefaultResourcesFile(const std::string& path, const std::vector<int32_t>& omitted)
{
    std::vector<BuiltinResourceRow> rows = GetBuiltinResourceRows();
    std::sort(rows.begin(), rows.end(),
              [](const BuiltinResourceRow& a, const BuiltinResourceRow& b) { return a.localID < b.localID; });

    SerializedFileWriter writer;
    std::vector<Object*> made;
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
        const auto content = ContentByClass().find(classID);
        if (content != ContentByClass().end() && content->second != nullptr)
            content->second(*object, row.name);
        made.push_back(object);
        writer.AddObject(row.localID, *object);
    }
    const bool written = writer.WriteToFile(path);
    for (Object* object : made)
        DeleteObject(object);
    return written;
}
