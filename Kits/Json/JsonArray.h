#pragma once

#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraList.h"

// A JSON array: its elements in document order.
namespace Json
{
struct JsonArray : JsonNode
{
    LINTRA_OBJECT(JsonArray, JsonNode)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<JsonNode*>*, elements)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, JsonArray*, New)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Add, JsonNode* element)

    JsonNode* get_Item(lintra::String* key) override;
    JsonNode* get_Item(int32_t index) override;
    int32_t get_Count() override;
    bool get_IsNull() override;
};
} // namespace Json
