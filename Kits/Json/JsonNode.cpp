#include "Kits/Json/JsonNode.h"

#include "Kits/ClassLibrary/System/Number.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Json/JsonTreeBuilder.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"

namespace Json
{
// clang-format off
LINTRA_CLASS(JsonNode, "KestoKits.dll", "Json", "JsonNode", lintra::Object, lintra::kClassPublic)
    LINTRA_METHOD_OVERLOAD(get_Item, JsonNode* (Self::*)(lintra::String*), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_METHOD_OVERLOAD(get_Item, JsonNode* (Self::*)(int32_t), lintra::kMethodPublic | lintra::kMethodVirtual)
    LINTRA_VIRTUAL(Equals, lintra::kMethodPublic)
    LINTRA_VIRTUAL(GetHashCode, lintra::kMethodPublic)
    LINTRA_VIRTUAL(ToString, lintra::kMethodPublic)
    LINTRA_METHOD(op_Equality, lintra::kMethodPublic)
    LINTRA_METHOD(op_Inequality, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

void LinkJsonClasses()
{
}

JsonNode* JsonNode::Parse(lintra::String* text)
{
    return BuildJsonTree(text);
}

JsonNode* JsonNode::NewEmpty()
{
    return lintra::New<JsonNode>(&lintra::ClassStorage<JsonNode>());
}

JsonNode* JsonNode::get_Item(lintra::String*)
{
    return NewEmpty();
}

JsonNode* JsonNode::get_Item(int32_t)
{
    return NewEmpty();
}

lintra::String* JsonNode::get_Value()
{
    return System::StringMembers::Empty();
}

int32_t JsonNode::get_Count()
{
    return 0;
}

bool JsonNode::get_IsNull()
{
    return true;
}

int32_t JsonNode::get_AsInt()
{
    int32_t value = 0;
    return System::Int32Members::TryParse(get_Value(), value) ? value : 0;
}

float JsonNode::get_AsFloat()
{
    float value = 0.0f;
    return System::SingleMembers::TryParse(get_Value(), value) ? value : 0.0f;
}

bool JsonNode::get_AsBool()
{
    bool value = false;
    return System::BooleanMembers::TryParse(get_Value(), value) && value;
}

lintra::String* JsonNode::get_Error()
{
    return parseError;
}

bool JsonNode::Equals(lintra::Object* other)
{
    if (other == nullptr)
        return get_IsNull();
    return other == this;
}

int32_t JsonNode::GetHashCode()
{
    return lintra::Object::GetHashCode();
}

lintra::String* JsonNode::ToString()
{
    return get_Value();
}

bool JsonNode::op_Equality(JsonNode* a, lintra::Object* b)
{
    if (a == nullptr)
    {
        JsonNode* other = lintra::As<JsonNode>(b);
        return b == nullptr || (other != nullptr && other->get_IsNull());
    }
    return a->Equals(b);
}

bool JsonNode::op_Inequality(JsonNode* a, lintra::Object* b)
{
    return !op_Equality(a, b);
}
} // namespace Json
