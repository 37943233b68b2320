#include "Kits/Json/JsonTreeBuilder.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostJSONReader.h"
#include "Kits/Json/JsonArray.h"
#include "Kits/Json/JsonObject.h"
#include "Kits/Json/JsonValue.h"
#include "Kits/Lintra/LintraHeap.h"

#include <string>

namespace Json
{
namespace
{
lintra::String* Text(std::string_view utf8)
{
    return lintra::NewStringUTF8(utf8.data(), utf8.size());
}

// Lives on the stack while the text is read: the collector scans it, so the managed nodes it
// points at stay alive; the open containers are kept in a managed list for the same reason.
class TreeBuilder : public HostJSONHandler
{
public:
    TreeBuilder() : m_Open(lintra::List<JsonNode*>::New()) {}

    JsonNode* Root() const { return m_Root; }

    bool BeginObject() override { return Open(JsonObject::New()); }
    bool BeginArray() override { return Open(JsonArray::New()); }
    bool EndObject() override { return Close(); }
    bool EndArray() override { return Close(); }
    bool Key(std::string_view key) override
    {
        m_Key = Text(key);
        return true;
    }
    bool String(std::string_view text) override { return Attach(JsonValue::New(Text(text))); }
    bool Number(std::string_view text) override { return Attach(JsonValue::New(Text(text))); }
    bool Boolean(bool value) override { return Attach(JsonValue::New(Text(value ? "true" : "false"))); }
    bool Null() override { return Attach(JsonNode::NewEmpty()); }

private:
    bool Open(JsonNode* container)
    {
        Attach(container);
        m_Open->Add(container);
        return true;
    }

    bool Close()
    {
        m_Open->RemoveAt(m_Open->get_Count() - 1);
        return true;
    }

    bool Attach(JsonNode* node)
    {
        const int32_t open = m_Open->get_Count();
        if (open == 0)
        {
            m_Root = node;
            return true;
        }
        JsonNode* parent = m_Open->get_Item(open - 1);
        if (auto* object = lintra::As<JsonObject>(parent))
            object->Add(m_Key, node);
        else
            static_cast<JsonArray*>(parent)->Add(node);
        return true;
    }

    lintra::List<JsonNode*>* m_Open;
    JsonNode* m_Root = nullptr;
    lintra::String* m_Key = nullptr;
};

JsonNode* Unreadable(const std::string& why)
{
    JsonNode* node = JsonNode::NewEmpty();
    node->parseError = System::StringMembers::FromUTF8(why);
    return node;
}
} // namespace

JsonNode* BuildJsonTree(lintra::String* text)
{
    if (text == nullptr)
        return JsonNode::NewEmpty();
    if (text->length > kJsonMaxLength)
        return Unreadable("text too long (" + std::to_string(text->length) + " characters)");
    const std::string utf8 = System::StringMembers::ToUTF8(text);
    TreeBuilder builder;
    const HostJSONReadResult read = HostReadJSON(utf8, builder, kJsonMaxDepth);
    if (read.empty)
        return JsonNode::NewEmpty();
    if (!read.ok)
        return Unreadable(read.error);
    return builder.Root();
}
} // namespace Json
