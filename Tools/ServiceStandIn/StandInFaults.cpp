#include "Tools/ServiceStandIn/StandInFaults.h"

#include "Tools/ServiceStandIn/JsonWriter.h"

#include <charconv>

namespace StandIn
{
namespace
{
constexpr int kMaximumCount = 1000000;
constexpr size_t kMaximumPrefixLength = 1024;

struct NamedMalformation
{
    const char* name;
    Malformation malformation;
};

constexpr NamedMalformation kMalformations[] = {
    {"truncated", Malformation::Truncated},
    {"not-json", Malformation::NotJson},
    {"short-subject", Malformation::ShortSubject},
    {"count-not-integer", Malformation::CountNotInteger},
    {"no-priority", Malformation::NoPriority},
    {"no-stats", Malformation::NoStats},
    {"image-dot-dot", Malformation::ImageDotDot},
    {"image-absolute", Malformation::ImageAbsolute},
    {"location-scheme", Malformation::LocationScheme},
    {"config-url-scheme", Malformation::ConfigUrlScheme},
};

bool ParseWhole(const std::string& text, int low, int high, int& value)
{
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && parsed.ec == std::errc() && parsed.ptr == text.data() + text.size() && value >= low &&
           value <= high;
}

const std::string* FieldValue(const std::vector<FormField>& fields, const char* name)
{
    for (const FormField& field : fields)
        if (field.name == name)
            return &field.value;
    return nullptr;
}
} // namespace

const char* FaultKindName(FaultKind kind)
{
    switch (kind)
    {
    case FaultKind::Offline: return "offline";
    case FaultKind::Held: return "held";
    case FaultKind::Pieces: return "pieces";
    case FaultKind::Malformed: return "malformed";
    case FaultKind::ErrorStatus: return "error";
    case FaultKind::DropMidBody: return "drop";
    }
    return "";
}

const char* MalformationName(Malformation malformation)
{
    for (const auto& [name, value] : kMalformations)
        if (value == malformation)
            return name;
    return "none";
}

bool StandInFaults::Add(const std::vector<FormField>& fields, std::string& error)
{
    static constexpr const char* kKnown[] = {"prefix", "kind", "count", "mode", "piece", "interval", "variant", "status"};
    for (const FormField& field : fields)
    {
        bool known = false;
        for (const char* name : kKnown)
            known = known || field.name == name;
        if (!known)
        {
            error = "unknown fault field \"" + field.name + "\"";
            return false;
        }
    }
    Fault fault;
    const std::string* prefix = FieldValue(fields, "prefix");
    if (prefix == nullptr || prefix->empty() || prefix->front() != '/' || prefix->size() > kMaximumPrefixLength)
    {
        error = "a fault needs a \"prefix\": a path beginning with \"/\"";
        return false;
    }
    if (prefix->rfind("/_standin/", 0) == 0)
    {
        error = "the control paths take no faults";
        return false;
    }
    fault.prefix = *prefix;
    const std::string* kind = FieldValue(fields, "kind");
    const std::string kindText = kind != nullptr ? *kind : std::string();
    if (kindText == "offline")
        fault.kind = FaultKind::Offline;
    else if (kindText == "drop")
        fault.kind = FaultKind::DropMidBody;
    else if (kindText == "slow")
    {
        const std::string* mode = FieldValue(fields, "mode");
        if (mode == nullptr || *mode == "held")
            fault.kind = FaultKind::Held;
        else if (*mode == "pieces")
        {
            fault.kind = FaultKind::Pieces;
            const std::string* piece = FieldValue(fields, "piece");
            const std::string* interval = FieldValue(fields, "interval");
            int bytes = static_cast<int>(fault.pieceBytes);
            if (piece != nullptr && !ParseWhole(*piece, 1, 65536, bytes))
            {
                error = "\"piece\" must be a number of bytes from 1 to 65536";
                return false;
            }
            if (interval != nullptr && !ParseWhole(*interval, 0, 10000, fault.pieceMilliseconds))
            {
                error = "\"interval\" must be a number of milliseconds from 0 to 10000";
                return false;
            }
            fault.pieceBytes = static_cast<size_t>(bytes);
        }
        else
        {
            error = "\"mode\" of a slow fault is held or pieces, not \"" + *mode + "\"";
            return false;
        }
    }
    else if (kindText == "malformed")
    {
        fault.kind = FaultKind::Malformed;
        const std::string* variant = FieldValue(fields, "variant");
        const std::string name = variant != nullptr ? *variant : std::string("not-json");
        for (const auto& [known, malformation] : kMalformations)
            if (name == known)
                fault.malformation = malformation;
        if (fault.malformation == Malformation::None)
        {
            error = "unknown \"variant\" \"" + name + "\" of a malformed answer";
            return false;
        }
    }
    else if (kindText == "error")
    {
        fault.kind = FaultKind::ErrorStatus;
        const std::string* status = FieldValue(fields, "status");
        if (status != nullptr && !ParseWhole(*status, 400, 599, fault.status))
        {
            error = "\"status\" must be an error status from 400 to 599";
            return false;
        }
    }
    else
    {
        error = "\"kind\" is offline, slow, malformed, error or drop, not \"" + kindText + "\"";
        return false;
    }
    if (const std::string* count = FieldValue(fields, "count"))
        if (!ParseWhole(*count, 0, kMaximumCount, fault.remaining))
        {
            error = "\"count\" must be a number of requests from 0 (always) to 1000000";
            return false;
        }
    m_Faults.push_back(std::move(fault));
    return true;
}

std::optional<Fault> StandInFaults::Take(std::string_view path)
{
    for (auto it = m_Faults.begin(); it != m_Faults.end(); ++it)
    {
        if (path.substr(0, it->prefix.size()) != it->prefix)
            continue;
        Fault taken = *it;
        if (it->remaining > 0 && --it->remaining == 0)
            m_Faults.erase(it);
        return taken;
    }
    return std::nullopt;
}

std::string StandInFaults::ListJson() const
{
    JsonWriter json;
    json.BeginArray();
    for (const Fault& fault : m_Faults)
    {
        json.BeginObject();
        json.Member("prefix", fault.prefix).Member("kind", FaultKindName(fault.kind));
        json.Member("count", fault.remaining);
        if (fault.kind == FaultKind::ErrorStatus)
            json.Member("status", fault.status);
        if (fault.kind == FaultKind::Malformed)
            json.Member("variant", MalformationName(fault.malformation));
        if (fault.kind == FaultKind::Pieces)
            json.Member("piece", static_cast<int64_t>(fault.pieceBytes)).Member("interval", fault.pieceMilliseconds);
        json.EndObject();
    }
    json.EndArray();
    return json.Text();
}
} // namespace StandIn
