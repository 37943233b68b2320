#pragma once

#include "Kits/Json/JsonNode.h"

// A string, number or Boolean of a JSON tree, kept as its text: numbers keep the digits they
// were written with, so "7" and 7 read alike.
namespace Json
{
struct JsonValue : JsonNode
{
    LINTRA_OBJECT(JsonValue, JsonNode)

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, text)

    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, JsonValue*, New, lintra::String* text)

    lintra::String* get_Value() override;
    bool get_IsNull() override;
};
} // namespace Json
