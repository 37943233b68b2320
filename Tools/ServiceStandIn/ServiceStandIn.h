#pragma once

#include "Tools/ServiceStandIn/LoopbackServer.h"
#include "Tools/ServiceStandIn/StandInDatasets.h"
#include "Tools/ServiceStandIn/StandInFaults.h"
#include "Tools/ServiceStandIn/StandInState.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// The classification service and the game's web host on one loopback server. Under its root:
//   service/, service-dev/   the service's live and development bases: "projects/sand_reef"
//                            with signup, login, logout, groups, subjects of a group,
//                            workflows/<id>/classifications and subjects/<id>
//   host/                    the game host's data folder: startup.json, the three dataset lists,
//                            each dataset's folder with its configuration, images/ and control/
//   slides/<dataset>/<id>.jpg, probe, share
//   _standin/                control: requests (recorded), manifest, faults, held, release, reset
// Faults act on the other paths by prefix. One log line per request, without passwords or the
// login's query.
namespace StandIn
{
class ServiceStandIn
{
public:
    using LogSink = std::function<void(const std::string& line)>;

    ServiceStandIn(StandInCatalogue catalogue, StandInState& state, StandInFaults& faults);

    // The server whose held answers the control paths release, and the root its addresses use.
    void Attach(LoopbackServer& server);
    void SetLog(LogSink log) { m_Log = std::move(log); }
    const StandInAddresses& Addresses() const { return m_Addresses; }
    const StandInCatalogue& Catalogue() const { return m_Catalogue; }

    void Handle(HttpExchange& exchange);
    // A request its server refused unread.
    void NoteRefusal(int status, const std::string& reason);

private:
    struct Recorded
    {
        std::string method;
        std::string path;
        std::vector<FormField> query;
        std::vector<FormField> fields;
        std::string body;
        int status = 0;
        std::string fault;
    };

    HttpAnswer Route(const HttpRequest& request, Malformation malformation, const std::vector<FormField>& query,
                     const std::vector<FormField>& fields, bool& changesState);
    HttpAnswer Service(const HttpRequest& request, const std::string& route, Malformation malformation,
                       const std::vector<FormField>& query, const std::vector<FormField>& fields);
    HttpAnswer Host(const std::string& route, Malformation malformation);
    HttpAnswer Slide(const std::string& route);
    HttpAnswer Control(const HttpRequest& request, const std::vector<FormField>& fields);
    HttpAnswer SignUp(const std::vector<FormField>& fields);
    HttpAnswer Login(const std::vector<FormField>& query);
    HttpAnswer LogOut(const std::vector<FormField>& fields);
    HttpAnswer Project(Malformation malformation);
    HttpAnswer GroupSubjects(const std::string& groupId, const std::vector<FormField>& query, Malformation malformation);
    HttpAnswer Classify(const std::string& workflowId, const std::vector<FormField>& fields);
    HttpAnswer SubjectTotalsOf(const std::string& cellaraId, Malformation malformation);
    std::string RecordsJson() const;
    void Count(const StandInPost& post);
    void Log(const std::string& line) const;

    StandInCatalogue m_Catalogue;
    StandInState& m_State;
    StandInFaults& m_Faults;
    LoopbackServer* m_Server = nullptr;
    StandInAddresses m_Addresses;
    LogSink m_Log;
    std::vector<Recorded> m_Records;
    // Subject id to its dataset and subject index.
    std::map<std::string, std::pair<size_t, size_t>> m_SubjectsById;
    std::map<std::string, std::pair<size_t, size_t>> m_SubjectsByCellaraId;
    std::map<std::string, SubjectTotals> m_Added;
    std::map<std::string, size_t> m_GroupCursors;
    std::map<std::string, std::vector<uint8_t>> m_ImageCache;
};
} // namespace StandIn
