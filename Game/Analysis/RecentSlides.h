#pragma once

#include <string>
#include <vector>

// The recent slides of one reward slot: entries separated by ",", each a status letter, "-", the
// five answer digits (questions 1 to 5, "0" for one not asked), "-" and the slide's Cellara ID.
namespace Game
{
constexpr size_t kRecentAnswerDigits = 5;

struct RecentEntry
{
    std::string status;
    std::string answers;
    std::string cellaraId;
};

// "U-21000-abc" from the status, answers and ID.
std::string RecentEntryText(const std::string& status, const std::string& answers, const std::string& cellaraId);
// An element of a slot, trimmed of blanks: false unless it holds a letter, "-", five digits, "-"
// and an ID.
bool ReadRecentEntry(const std::string& element, RecentEntry& entry);
// The slot's elements split at ",", empty ones included, as the slot's walks count them.
std::vector<std::string> RecentSlotElements(const std::string& slot);
// The slot with the entry of the changed entry's answers and ID given its status; the other
// entries keep their places and every non-empty element is followed by ",". False (and `result`
// untouched) when the slot holds no such entry.
bool WithRecentStatus(const std::string& slot, const RecentEntry& changed, std::string& result);
} // namespace Game
