#include "Kits/Json/JsonObject.h"

#include "Kits/Lintra/LintraHeap.h"

namespace Json
{
// clang-format off
LINTRA_CLASS(JsonObject, "KestoKits.dll", "Json", "JsonObject", JsonNode, lintra::kClassPublic)
    LINTRA_METHOD_OVERLOAD(get_Item, JsonNode* (Self::*)(lintra::String*), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD_OVERLOAD(get_Item, JsonNode* (Self::*)(int32_t), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_VIRTUAL(get_Count, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_IsNull, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

JsonObject* JsonObject::New()
{
    auto* object = lintra::New<JsonObject>(&lintra::ClassStorage<JsonObject>());
    object->keys = lintra::List<lintra::String*>::New();
    object->values = lintra::List<JsonNode*>::New();
    object->positions = KeyIndex::New();
    return object;
}

void JsonObject::Add(lintra::String* key, JsonNode* value)
{
    int32_t position = 0;
    if (positions->TryGetValue(key, position))
    {
        values->set_Item(position, value);
        return;
    }
    positions->Add(key, keys->get_Count());
    keys->Add(key);
    values->Add(value);
}

lintra::String* JsonObject::KeyAt(int32_t index)
{
    if (index < 0 || index >= keys->get_Count())
        return nullptr;
    return keys->get_Item(index);
}

JsonNode* JsonObject::get_Item(lintra::String* key)
{
    int32_t position = 0;
    if (key == nullptr || !positions->TryGetValue(key, position))
        return NewEmpty();
    return values->get_Item(position);
}

JsonNode* JsonObject::get_Item(int32_t index)
{
    if (index < 0 || index >= values->get_Count())
        return NewEmpty();
    return values->get_Item(index);
}

int32_t JsonObject::get_Count()
{
    return values->get_Count();
}

bool JsonObject::get_IsNull()
{
    return false;
}
} // namespace Json
