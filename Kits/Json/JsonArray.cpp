#include "Kits/Json/JsonArray.h"

#include "Kits/Lintra/LintraHeap.h"

namespace Json
{
// clang-format off
LINTRA_CLASS(JsonArray, "KestoKits.dll", "Json", "JsonArray", JsonNode, lintra::kClassPublic)
    LINTRA_METHOD_OVERLOAD(get_Item, JsonNode* (Self::*)(lintra::String*), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD_OVERLOAD(get_Item, JsonNode* (Self::*)(int32_t), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_VIRTUAL(get_Count, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_IsNull, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

JsonArray* JsonArray::New()
{
    auto* array = lintra::New<JsonArray>(&lintra::ClassStorage<JsonArray>());
    array->elements = lintra::List<JsonNode*>::New();
    return array;
}

void JsonArray::Add(JsonNode* element)
{
    elements->Add(element);
}

JsonNode* JsonArray::get_Item(lintra::String*)
{
    return NewEmpty();
}

JsonNode* JsonArray::get_Item(int32_t index)
{
    if (index < 0 || index >= elements->get_Count())
        return NewEmpty();
    return elements->get_Item(index);
}

int32_t JsonArray::get_Count()
{
    return elements->get_Count();
}

bool JsonArray::get_IsNull()
{
    return false;
}
} // namespace Json
