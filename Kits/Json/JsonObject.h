#pragma once

#include "Kits/ClassLibrary/System/Collections/Dictionary.h"
#include "Kits/Json/JsonNode.h"
#include "Kits/Lintra/LintraList.h"

// A JSON object: its members in document order, found by key or by position. A key written
// twice keeps its first position and its last value.
namespace Json
{
struct JsonObject : JsonNode
{
    LINTRA_OBJECT(JsonObject, JsonNode)

    using KeyIndex = System::Collections::Generic::Dictionary<lintra::String*, int32_t>;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<lintra::String*>*, keys)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<JsonNode*>*, values)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, KeyIndex*, positions)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, JsonObject*, New)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Add, lintra::String* key, JsonNode* value)
    // The key of the n-th member; null past the end.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, KeyAt, int32_t index)

    JsonNode* get_Item(lintra::String* key) override;
    JsonNode* get_Item(int32_t index) override;
    int32_t get_Count() override;
    bool get_IsNull() override;
};
} // namespace Json
