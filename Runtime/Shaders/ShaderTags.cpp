#include "Runtime/Shaders/ShaderTags.h"

#include <unordered_map>
#include <vector>

namespace
{
struct TagTable
{
    std::unordered_map<std::string, int32_t> ids;
    std::vector<std::string> texts;
};

TagTable& Tags()
{
    static TagTable* table = new TagTable();
    return *table;
}
} // namespace

int32_t FindOrAddShaderTag(const std::string& text)
{
    if (text.empty())
        return -1;
    TagTable& table = Tags();
    const auto found = table.ids.find(text);
    if (found != table.ids.end())
        return found->second;
    const auto id = static_cast<int32_t>(table.texts.size());
    table.texts.push_back(text);
    table.ids.emplace(text, id);
    return id;
}

int32_t FindShaderTag(const std::string& text)
{
    const TagTable& table = Tags();
    const auto found = table.ids.find(text);
    return found == table.ids.end() ? -1 : found->second;
}

const std::string& GetShaderTagName(int32_t id)
{
    static const std::string s_Empty;
    const TagTable& table = Tags();
    return id >= 0 && id < static_cast<int32_t>(table.texts.size()) ? table.texts[id] : s_Empty;
}
