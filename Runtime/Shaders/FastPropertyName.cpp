#include "Runtime/Shaders/FastPropertyName.h"

#include "Runtime/Shaders/BuiltinShaderParamNames.h"

#include <zlib.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
struct PropertyNameTable
{
    std::unordered_map<std::string, int32_t> ids;
    std::vector<std::string> names; // by interned ID
};

PropertyNameTable* g_Table = nullptr;

PropertyNameTable& Table()
{
    if (g_Table == nullptr)
    {
        InitBuiltinParamNames();
        g_Table = new PropertyNameTable();
    }
    return *g_Table;
}
} // namespace

int32_t FastPropertyName::FromString(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return kInvalid;
    PropertyNameTable& table = Table();
    int index = 0;
    if (FindBuiltinVectorParam(name, index))
        return kBuiltinVectorBase + index;
    if (FindBuiltinMatrixParam(name, index))
        return kBuiltinMatrixBase + index;
    if (FindBuiltinTextureParam(name, index))
        return kBuiltinTextureBase + index;

    auto found = table.ids.find(name);
    if (found != table.ids.end())
        return found->second;
    const int32_t id = static_cast<int32_t>(table.names.size());
    table.names.emplace_back(name);
    table.ids.emplace(name, id);
    return id;
}

const char* FastPropertyName::GetName(int32_t id)
{
    if (id == kInvalid)
        return nullptr;
    Table();
    const int index = BuiltinIndex(id);
    if (IsBuiltinVector(id))
        return BuiltinVectorParamName(index);
    if (IsBuiltinMatrix(id))
        return BuiltinMatrixParamName(index);
    if (IsBuiltinTexture(id))
        return BuiltinTextureParamName(index);
    if (id < 0 || id >= static_cast<int32_t>(g_Table->names.size()))
        return nullptr;
    return g_Table->names[id].c_str();
}

void CleanupPropertyNames()
{
    delete g_Table;
    g_Table = nullptr;
    CleanupBuiltinParamNames();
}

uint32_t ComputePropertyNameHash(const char* name)
{
    if (name == nullptr)
        return 0;
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(name), static_cast<uInt>(std::strlen(name))));
}

int32_t FindPropertyIDByNameHash(uint32_t hash, uint32_t mask)
{
    const PropertyNameTable& table = Table();
    for (size_t id = 0; id < table.names.size(); ++id)
        if ((ComputePropertyNameHash(table.names[id].c_str()) & mask) == (hash & mask))
            return static_cast<int32_t>(id);
    return FastPropertyName::kInvalid;
}
