#pragma once

#include "Tools/ServiceStandIn/HttpRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Faults the stand-in plays on the paths that begin with a given prefix, always or for a number
// of requests: no service (the connection reset), a slow answer (held until released, or sent in
// slow pieces), a malformed answer, an error status, or a connection dropped mid-body.
namespace StandIn
{
enum class FaultKind
{
    Offline,
    Held,
    Pieces,
    Malformed,
    ErrorStatus,
    DropMidBody,
};

// What a malformed answer gets wrong. The first two fit any answer; the others change the
// data of the answers they name and leave other answers as they are.
enum class Malformation
{
    None,
    // The body cut in half (with a length that says so).
    Truncated,
    // Not JSON at all.
    NotJson,
    // Subjects of a group: an answer of 19 characters or fewer.
    ShortSubject,
    // Project and subject: a "classification_count" that is not an integer.
    CountNotInteger,
    // Dataset lists: records without "priority".
    NoPriority,
    // Groups: records without "stats".
    NoStats,
    // Configurations: image values with a ".." segment, or absolute paths.
    ImageDotDot,
    ImageAbsolute,
    // Subjects: a "location" that is not http or https. Dataset lists: such a "config_url".
    LocationScheme,
    ConfigUrlScheme,
};

struct Fault
{
    std::string prefix;
    FaultKind kind = FaultKind::ErrorStatus;
    // Requests left; 0: always.
    int remaining = 0;
    int status = 500;
    Malformation malformation = Malformation::None;
    size_t pieceBytes = 16;
    int pieceMilliseconds = 10;
};

class StandInFaults
{
public:
    // From the fields of a control request or a command-line option: "prefix" (a path
    // beginning with "/"), "kind" (offline, slow, malformed, error, drop), "count" (optional),
    // "mode" for slow (held or pieces, with "piece" bytes and "interval" milliseconds),
    // "variant" for malformed, "status" for error. False with the reason on a bad field.
    bool Add(const std::vector<FormField>& fields, std::string& error);
    void Add(Fault fault) { m_Faults.push_back(std::move(fault)); }
    // The first fault whose prefix begins the path, with one of its requests used up.
    std::optional<Fault> Take(std::string_view path);
    void Clear() { m_Faults.clear(); }
    size_t Count() const { return m_Faults.size(); }
    std::string ListJson() const;

private:
    std::vector<Fault> m_Faults;
};

const char* FaultKindName(FaultKind kind);
const char* MalformationName(Malformation malformation);
} // namespace StandIn
