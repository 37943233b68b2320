#include "Kits/Json/JsonValue.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"

namespace Json
{
// clang-format off
LINTRA_CLASS(JsonValue, "KestoKits.dll", "Json", "JsonValue", JsonNode, lintra::kClassPublic)
    LINTRA_VIRTUAL(get_Value, lintra::kMethodPublic)
    LINTRA_VIRTUAL(get_IsNull, lintra::kMethodPublic)
LINTRA_END()
// clang-format on

JsonValue* JsonValue::New(lintra::String* text)
{
    auto* value = lintra::New<JsonValue>(&lintra::ClassStorage<JsonValue>());
    value->text = text;
    return value;
}

lintra::String* JsonValue::get_Value()
{
    return text != nullptr ? text : System::StringMembers::Empty();
}

bool JsonValue::get_IsNull()
{
    return false;
}
} // namespace Json
