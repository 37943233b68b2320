#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the service stand-ins do, read from "Services.json" beside the application's information
// file. Without the file every client is offline: nothing leaves the machine and each call fails
// the way an unreachable service would. The scripted mode plays fixed outcomes so that the game's
// glue can be tested and the game played without accounts.
//
//   {
//     "mode": "offline" | "scripted",
//     "analytics": { "baseURL": "http://127.0.0.1:8080/", "apiKey": "..." },
//     "accounts": { "adAppId": "...", "adSignature": "...", "pushAppId": "...", "pushProjectNumber": "..." },
//     "script": { "adCloseFrames": 1, "permission": "declined" | "granted", "logoutFrames": 2,
//                 "feed": ["id", "cancelled", "text"], "reports": ["finish", "fail", ...] },
//     "classification": { "liveBaseURL": "http://127.0.0.1:8642/service/", "devBaseURL": "...",
//                         "hostDataURL": "http://127.0.0.1:8642/host/", "probeURL": "...",
//                         "testURL": "http://127.0.0.1:9/", "emailDomain": "@...", "password": "...",
//                         "requestTimeoutSeconds": 30 }
//   }
namespace Kits
{
enum class ServiceMode
{
    Offline,
    Scripted,
};

enum class FeedOutcome
{
    Id,
    Cancelled,
    Text,
};

enum class ReportOutcome
{
    Finish,
    Fail,
};

struct ServiceScript
{
    // Frames between an advert's display and its dismissal (the close follows a frame later).
    int adCloseFrames = 1;
    bool permissionGranted = false;
    // Frames after FB.Logout before the login state reads false.
    int logoutFrames = 2;
    // Taken in turn by each Feed, starting over after the last.
    std::vector<FeedOutcome> feed = {FeedOutcome::Id};
    // Taken in turn by each achievement report, starting over after the last.
    std::vector<ReportOutcome> reports = {ReportOutcome::Finish};
};

// Where the game's classification client finds the classification service and the game's web
// host, and the account values it signs up with; all empty when the file has no such section.
struct ClassificationSection
{
    // The service's live and development bases and the host's data folder, each ending in "/".
    std::string liveBaseURL;
    std::string devBaseURL;
    std::string hostDataURL;
    // The page the connectivity probe asks for.
    std::string probeURL;
    // An address where nothing answers, for requests that must fail.
    std::string testURL;
    // Appended to the user name to make an account's e-mail, beginning with "@".
    std::string emailDomain;
    // Shared by the accounts the game signs up.
    std::string password;
    // How long a request may go unanswered before it counts as failed (1 to 3600).
    int requestTimeoutSeconds = kDefaultRequestTimeoutSeconds;

    static constexpr int kDefaultRequestTimeoutSeconds = 30;
};

struct ServiceSettings
{
    static constexpr const char* kFileName = "Services.json";

    ServiceMode mode = ServiceMode::Offline;
    ServiceScript script;
    // Scheme and host of the analytics tracking endpoint, ending in "/"; empty when none.
    std::string analyticsBaseURL;
    std::string analyticsKey;
    // Account values of the clients (application identifiers, signatures, project numbers).
    std::map<std::string, std::string> accounts;
    ClassificationSection classification;

    // Every value that must never reach a log: the analytics key, the account values and the
    // classification password.
    std::vector<std::string> Secrets() const;
};

struct ServiceSettingsRead
{
    ServiceSettings settings;
    // Empty when the text was taken whole; otherwise the one warning to give, and the settings
    // are the offline defaults.
    std::string warning;
};

// Any byte string is accepted: a damaged text, a value of the wrong kind or an unknown outcome
// gives the offline defaults and a warning naming the fault.
ServiceSettingsRead ParseServiceSettings(std::string_view text);
// A missing file gives the offline defaults and no warning; an unreadable one a warning.
ServiceSettingsRead LoadServiceSettingsFile(const std::string& path);

// The settings text with its "classification" section replaced by the one given and every other
// section kept (a text of white space only starts a new one). False with the reason, and no
// text, when the existing text cannot be read, so that nothing in it is written over.
bool WriteClassificationSettings(std::string_view existing, const ClassificationSection& section, std::string& text,
                                 std::string& error);

// The text with every occurrence of each secret (of at least one character) replaced by "***".
std::string MaskSecrets(std::string text, const std::vector<std::string>& secrets);
// The URL without its query: what may be said about a request in a log.
std::string WithoutQuery(const std::string& url);
// The scheme of a URL in lower case ("https"); empty when the text has no "scheme://".
std::string URLScheme(const std::string& url);
// Whether the URL's host is this machine: "localhost", an address of 127.0.0.0/8 or [::1].
bool IsLoopbackURL(const std::string& url);
} // namespace Kits
