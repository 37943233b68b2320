#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraDeclaredMembers.h"
#include "Kits/Lintra/LintraRegistration.h"

#include <cstdint>

// A node of a parsed JSON tree, read the way the game's scripts read service answers:
// node["data"][0]["status"].Value. This base class is also the empty node that a missing key,
// an index past the end, a JSON null or an unreadable text answers: it reads as "", 0 and
// false, has no members, answers empty nodes to every index and compares equal to null, so a
// chain of lookups into an unexpected answer never raises.
namespace Json
{
struct JsonNode : lintra::Object
{
    LINTRA_OBJECT(JsonNode, lintra::Object)

    // Why the text that made this node could not be read; null for a node of a good tree.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, parseError)

    // The tree of a JSON text. Never null and never raises: an empty or blank text gives an
    // empty node with no error, any other unreadable text (too deep, too long, malformed) an
    // empty node whose Error says why.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, JsonNode*, Parse, lintra::String* text)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, JsonNode*, NewEmpty)

    // A member by key, or (objects) the n-th member / (arrays) the n-th element.
    virtual JsonNode* get_Item(lintra::String* key);
    virtual JsonNode* get_Item(int32_t index);
    // The text of a string, number or Boolean as it stood in the document ("true", "12.50");
    // "" for the others.
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, lintra::String*, get_Value)
    // Members of an object, elements of an array, 0 otherwise.
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, int32_t, get_Count)
    // Whether this node stands for nothing (missing, JSON null, unreadable text).
    LINTRA_DECLARE_VIRTUAL(lintra::kMethodPublic, bool, get_IsNull)
    // Value read as an invariant Int32, Single or Boolean ("True" and "true" alike); 0 or
    // false when it is not one.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, get_AsInt)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, float, get_AsFloat)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, get_AsBool)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, get_Error)

    // A node that stands for nothing equals null, as the scripts test it (node == null).
    bool Equals(lintra::Object* other) override;
    int32_t GetHashCode() override;
    lintra::String* ToString() override;
    static bool op_Equality(JsonNode* a, lintra::Object* b);
    static bool op_Inequality(JsonNode* a, lintra::Object* b);
};

// Named by the kits' registration so that this library's classes are linked in.
void LinkJsonClasses();
} // namespace Json
