#pragma once

#include <array>
#include <string>
#include <vector>

// The offline buffer's stored text: classifications not yet accepted by the service, each entry
// "subject-workflow-a1-a2-a3-a4-a5" followed by ",". An entry is written before its post goes out
// and removed once the service has it, so a classification survives a failed post and a killed
// program alike.
namespace Game
{
constexpr size_t kOfflineEntryFields = 7;

struct OfflineEntry
{
    std::string subjectId;
    std::string workflowId;
    std::array<std::string, 5> answers;
};

// The entry's stored form: its seven fields joined by "-".
std::string OfflineEntryText(const OfflineEntry& entry);
// Whether the entry can be stored: a field holding "-" or "," would split into other fields when
// read back.
bool FitsOfflineBuffer(const OfflineEntry& entry);
// An element of the stored text as seven fields, each trimmed of blanks (an earlier form of the
// buffer put a blank before its first entry); false when it does not split into seven.
bool ReadOfflineEntry(const std::string& element, OfflineEntry& entry);
// The stored text's elements split at ",", each trimmed of blanks, the blank ones left out.
std::vector<std::string> OfflineElements(const std::string& stored);
// The form an element is known by: the stored form of its fields when it reads as an entry,
// else the element itself. Posts in flight and removals compare these.
std::string OfflineElementKey(const std::string& element);
// Whether the text holds an entry of seven fields: only then is there anything to resend.
bool HoldsOfflineEntry(const std::string& stored);
// The text without the first element known by the key; every other element kept in order, each
// followed by ",". Empty when nothing remains.
std::string WithoutOfflineElement(const std::string& stored, const std::string& key);
} // namespace Game
