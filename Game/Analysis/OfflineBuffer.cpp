#include "Game/Analysis/OfflineBuffer.h"

#include "Game/Analysis/CelExchange.h"

namespace Game
{
std::string OfflineEntryText(const OfflineEntry& entry)
{
    std::string text = entry.subjectId + "-" + entry.workflowId;
    for (const std::string& answer : entry.answers)
        text += "-" + answer;
    return text;
}

bool FitsOfflineBuffer(const OfflineEntry& entry)
{
    auto fits = [](const std::string& field) { return field.find_first_of("-,") == std::string::npos; };
    bool all = fits(entry.subjectId) && fits(entry.workflowId);
    for (const std::string& answer : entry.answers)
        all = all && fits(answer);
    return all;
}

bool ReadOfflineEntry(const std::string& element, OfflineEntry& entry)
{
    if (element.find(',') != std::string::npos)
        return false;
    const std::vector<std::string> fields = SplitText(element, '-');
    if (fields.size() != kOfflineEntryFields)
        return false;
    entry.subjectId = TrimmedText(fields[0]);
    entry.workflowId = TrimmedText(fields[1]);
    for (size_t i = 0; i < entry.answers.size(); ++i)
        entry.answers[i] = TrimmedText(fields[2 + i]);
    return true;
}

std::vector<std::string> OfflineElements(const std::string& stored)
{
    std::vector<std::string> elements;
    for (const std::string& part : SplitText(stored, ','))
    {
        std::string element = TrimmedText(part);
        if (!element.empty())
            elements.push_back(std::move(element));
    }
    return elements;
}

std::string OfflineElementKey(const std::string& element)
{
    OfflineEntry entry;
    return ReadOfflineEntry(element, entry) ? OfflineEntryText(entry) : TrimmedText(element);
}

bool HoldsOfflineEntry(const std::string& stored)
{
    OfflineEntry entry;
    for (const std::string& element : OfflineElements(stored))
        if (ReadOfflineEntry(element, entry))
            return true;
    return false;
}

std::string WithoutOfflineElement(const std::string& stored, const std::string& key)
{
    std::string kept;
    bool removed = false;
    for (const std::string& element : OfflineElements(stored))
    {
        if (!removed && OfflineElementKey(element) == key)
        {
            removed = true;
            continue;
        }
        kept += element + ",";
    }
    return kept;
}
} // namespace Game
