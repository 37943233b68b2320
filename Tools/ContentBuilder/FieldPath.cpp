#include "Tools/ContentBuilder/FieldPath.h"

#include <charconv>

namespace Content
{
bool ParseFieldPath(const std::string& text, std::vector<FieldPathStep>& steps, std::string& problem)
{
    steps.clear();
    const auto refuse = [&](const char* why) {
        problem = "\"" + text + "\" is not a field path (" + why + ")";
        steps.clear();
        return false;
    };
    size_t at = 0;
    while (true)
    {
        const size_t end = text.find_first_of(".[]", at);
        const std::string name = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (name.empty())
            return refuse("a field name is empty");
        steps.push_back(FieldPathStep{FieldPathStep::Kind::Name, name, 0});
        at = end;
        // The element selectors after the name.
        while (at != std::string::npos && text[at] == '[')
        {
            const size_t close = text.find(']', at + 1);
            if (close == std::string::npos)
                return refuse("a '[' is not closed");
            const std::string inside = text.substr(at + 1, close - at - 1);
            if (inside.empty() || inside.find('[') != std::string::npos)
                return refuse("an element is empty");
            FieldPathStep step;
            int32_t index = 0;
            const char* last = inside.data() + inside.size();
            const std::from_chars_result parsed = std::from_chars(inside.data(), last, index);
            if (parsed.ec == std::errc() && parsed.ptr == last)
            {
                if (index < 0)
                    return refuse("an index is negative");
                step.kind = FieldPathStep::Kind::Index;
                step.index = index;
            }
            else if (parsed.ec == std::errc::result_out_of_range)
                return refuse("an index is too large");
            else
            {
                step.kind = FieldPathStep::Kind::Key;
                step.name = inside;
            }
            steps.push_back(std::move(step));
            at = close + 1 < text.size() ? close + 1 : std::string::npos;
        }
        if (at == std::string::npos)
            return true;
        if (text[at] == ']')
            return refuse("a ']' comes without its '['");
        if (text[at] != '.')
            return refuse("a name follows an element without a '.'");
        ++at;
    }
}
} // namespace Content
