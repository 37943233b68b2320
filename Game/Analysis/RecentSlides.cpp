#include "Game/Analysis/RecentSlides.h"

#include "Game/Analysis/CelExchange.h"

namespace Game
{
namespace
{
bool AllDigits(const std::string& text)
{
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}
} // namespace

std::string RecentEntryText(const std::string& status, const std::string& answers, const std::string& cellaraId)
{
    return status + "-" + answers + "-" + cellaraId;
}

bool ReadRecentEntry(const std::string& element, RecentEntry& entry)
{
    const std::string text = TrimmedText(element);
    constexpr size_t kIdStart = 3 + kRecentAnswerDigits;
    if (text.size() <= kIdStart || text[1] != '-' || text[kIdStart - 1] != '-' || text.find(',') != std::string::npos)
        return false;
    RecentEntry read{text.substr(0, 1), text.substr(2, kRecentAnswerDigits), TrimmedText(text.substr(kIdStart))};
    if (!AllDigits(read.answers) || read.cellaraId.empty())
        return false;
    entry = std::move(read);
    return true;
}

std::vector<std::string> RecentSlotElements(const std::string& slot)
{
    return SplitText(slot, ',');
}

bool WithRecentStatus(const std::string& slot, const RecentEntry& changed, std::string& result)
{
    std::string rewritten;
    bool found = false;
    for (const std::string& element : RecentSlotElements(slot))
    {
        const std::string text = TrimmedText(element);
        if (text.empty())
            continue;
        RecentEntry entry;
        if (!found && ReadRecentEntry(text, entry) && entry.answers == changed.answers &&
            entry.cellaraId == changed.cellaraId)
        {
            found = true;
            rewritten += RecentEntryText(changed.status, changed.answers, changed.cellaraId) + ",";
        }
        else
            rewritten += text + ",";
    }
    if (found)
        result = rewritten;
    return found;
}
} // namespace Game
