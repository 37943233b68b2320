#include "Tools/ServiceStandIn/ServiceStandIn.h"

#include "Kits/Services/ServiceSettings.h"
#include "Tools/ServiceStandIn/JsonWriter.h"

#include <algorithm>
#include <charconv>

namespace StandIn
{
namespace
{
constexpr const char* kControlPrefix = "/_standin/";
constexpr const char* kProject = "sand_reef";
constexpr int kDefaultSubjectLimit = 10;
constexpr int kMaximumSubjectLimit = 100;
// What the service asks of a classification's form, in this order.
constexpr const char* kClassificationFields[] = {
    "classification[subject_ids][]",           "classification[annotations][0][a-1]",
    "classification[annotations][1][a-2]",     "classification[annotations][2][a-3]",
    "classification[annotations][3][a-4]",     "classification[annotations][4][a-5]",
    "classification[annotations][5][user_id]",
};
constexpr const char* kProbePage =
    "<!DOCTYPE html><html><head><title>Kesto stand-in</title></head><body><p>The service is reachable.</p></body></html>";
constexpr const char* kSharePage =
    "<!DOCTYPE html><html><head><title>Kesto</title></head><body><p>Play Kesto and help read stained samples.</p>"
    "</body></html>";
constexpr const char* kNotJsonBody =
    "<!DOCTYPE html><html><body><h1>Service temporarily unavailable</h1></body></html>";

HttpAnswer Json(int status, std::string body)
{
    HttpAnswer answer;
    answer.response.status = status;
    answer.response.headers.emplace_back("Content-Type", "application/json");
    answer.response.body = std::move(body);
    return answer;
}

HttpAnswer Error(int status, const std::string& reason)
{
    HttpAnswer answer;
    answer.response = JsonErrorResponse(status, reason);
    return answer;
}

HttpAnswer NotAllowed(const char* allowed)
{
    HttpAnswer answer = Error(405, std::string("this path takes ") + allowed + " only");
    answer.response.headers.emplace_back("Allow", allowed);
    return answer;
}

HttpAnswer Bytes(const char* type, const std::vector<uint8_t>& bytes)
{
    HttpAnswer answer;
    answer.response.headers.emplace_back("Content-Type", type);
    answer.response.body.assign(bytes.begin(), bytes.end());
    return answer;
}

HttpAnswer Page(const char* text)
{
    HttpAnswer answer;
    answer.response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    answer.response.body = text;
    return answer;
}

const std::string* Field(const std::vector<FormField>& fields, const char* name)
{
    for (const FormField& field : fields)
        if (field.name == name)
            return &field.value;
    return nullptr;
}

std::string FieldOr(const std::vector<FormField>& fields, const char* name)
{
    const std::string* value = Field(fields, name);
    return value != nullptr ? *value : std::string();
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool IsForm(const HttpRequest& request)
{
    std::string type = request.Header("Content-Type");
    std::transform(type.begin(), type.end(), type.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    return StartsWith(type, "application/x-www-form-urlencoded");
}

std::vector<std::string> Segments(std::string_view route)
{
    std::vector<std::string> segments;
    size_t at = 0;
    while (at <= route.size())
    {
        size_t end = route.find('/', at);
        if (end == std::string_view::npos)
            end = route.size();
        std::string decoded;
        if (!PercentDecode(route.substr(at, end - at), false, decoded))
            decoded = std::string(route.substr(at, end - at));
        segments.push_back(std::move(decoded));
        at = end + 1;
    }
    return segments;
}

// Passwords never stay in what is recorded: a field of that name keeps its name only.
std::vector<FormField> Masked(std::vector<FormField> fields)
{
    for (FormField& field : fields)
        if (field.name == "password")
        {
            field.value = "***";
            field.raw = "password=***";
        }
    return fields;
}

std::string Joined(const std::vector<FormField>& fields)
{
    std::string text;
    for (const FormField& field : fields)
        text += (text.empty() ? "" : "&") + field.raw;
    return text;
}

void WritePairs(JsonWriter& json, const std::vector<FormField>& fields)
{
    json.BeginArray();
    for (const FormField& field : fields)
        json.BeginArray().String(field.name).String(field.value).EndArray();
    json.EndArray();
}
} // namespace

ServiceStandIn::ServiceStandIn(StandInCatalogue catalogue, StandInState& state, StandInFaults& faults)
    : m_Catalogue(std::move(catalogue)), m_State(state), m_Faults(faults)
{
    for (size_t d = 0; d < m_Catalogue.datasets.size(); ++d)
    {
        const StandInDataset& dataset = m_Catalogue.datasets[d];
        for (size_t s = 0; s < dataset.subjects.size(); ++s)
        {
            m_SubjectsById[dataset.subjects[s].id] = {d, s};
            m_SubjectsByCellaraId[dataset.subjects[s].cellaraId] = {d, s};
        }
    }
    for (const StandInPost& post : m_State.Posts())
        Count(post);
}

void ServiceStandIn::Attach(LoopbackServer& server)
{
    m_Server = &server;
    m_Addresses.root = "http://127.0.0.1:" + std::to_string(server.Port()) + "/";
}

void ServiceStandIn::Log(const std::string& line) const
{
    if (m_Log)
        m_Log(Kits::MaskSecrets(line, {m_State.Password()}));
}

void ServiceStandIn::NoteRefusal(int status, const std::string& reason)
{
    Log("refused " + std::to_string(status) + ": " + reason);
}

void ServiceStandIn::Count(const StandInPost& post)
{
    const auto found = m_SubjectsById.find(post.subjectId);
    if (found == m_SubjectsById.end())
        return;
    const StandInDataset& dataset = m_Catalogue.datasets[found->second.first];
    SubjectTotals& totals = m_Added[post.subjectId];
    ++totals.classifications;
    for (size_t q = 0; q < dataset.questions.size() && q < kMaximumQuestions; ++q)
        ++totals.answerCounts[q][static_cast<size_t>(std::clamp(post.answers[q], 0, kAnswerColumns - 1))];
}

void ServiceStandIn::Handle(HttpExchange& exchange)
{
    const HttpRequest& request = exchange.Request();
    std::vector<FormField> query;
    std::vector<FormField> fields;
    const bool form = IsForm(request);
    const bool readable = ParseURLEncoded(request.query, query) && (!form || ParseURLEncoded(request.body, fields));
    const bool control = StartsWith(request.path, kControlPrefix);
    HttpAnswer answer;
    std::string faultName;
    if (!readable)
        answer = Error(400, "the query or form holds an escape that is not two hex digits");
    else if (control)
        answer = Control(request, fields);
    else
    {
        const std::optional<Fault> fault = m_Faults.Take(request.path);
        if (fault)
            faultName = FaultKindName(fault->kind);
        // A service that is down or failing does nothing with the request.
        if (fault && fault->kind == FaultKind::Offline)
            answer.delivery = HttpDelivery::Reset;
        else if (fault && fault->kind == FaultKind::ErrorStatus)
            answer = Error(fault->status, "the service failed (a fault played by the stand-in)");
        else
        {
            bool changesState = false;
            const Malformation malformation = fault ? fault->malformation : Malformation::None;
            answer = Route(request, malformation, query, fields, changesState);
            if (malformation == Malformation::Truncated)
                answer.response.body.resize(answer.response.body.size() / 2);
            else if (malformation == Malformation::NotJson)
            {
                answer.response.headers = {{"Content-Type", "text/html; charset=utf-8"}};
                answer.response.body = kNotJsonBody;
            }
            if (fault && fault->kind == FaultKind::Held)
            {
                answer.delivery = HttpDelivery::Held;
                answer.holdTag = request.path;
            }
            else if (fault && fault->kind == FaultKind::Pieces)
            {
                answer.delivery = HttpDelivery::Pieces;
                answer.pieceBytes = fault->pieceBytes;
                answer.pieceInterval = std::chrono::milliseconds(fault->pieceMilliseconds);
            }
            else if (fault && fault->kind == FaultKind::DropMidBody)
                answer.delivery = HttpDelivery::DropMidBody;
        }
        Recorded record;
        record.method = request.method;
        record.path = request.path;
        record.query = Masked(query);
        record.fields = Masked(fields);
        record.body = form && readable ? Joined(record.fields) : request.body;
        record.status = answer.delivery == HttpDelivery::Reset ? 0 : answer.response.status;
        record.fault = faultName;
        m_Records.push_back(std::move(record));
    }
    // The login's query holds the password: its line names the path only.
    const bool login = request.path.size() >= 6 && request.path.compare(request.path.size() - 6, 6, "/login") == 0;
    std::string line = request.method + " " + (login ? request.path : request.target) + " ";
    line += answer.delivery == HttpDelivery::Reset ? std::string("reset") : std::to_string(answer.response.status);
    if (!faultName.empty())
        line += " (" + faultName + ")";
    Log(line);
    exchange.Answer(std::move(answer));
}

HttpAnswer ServiceStandIn::Route(const HttpRequest& request, Malformation malformation,
                                 const std::vector<FormField>& query, const std::vector<FormField>& fields,
                                 bool& changesState)
{
    const std::string& path = request.path;
    changesState = request.method == "POST";
    for (const std::string_view base : {std::string_view("/service/"), std::string_view("/service-dev/")})
        if (StartsWith(path, base))
            return Service(request, path.substr(base.size()), malformation, query, fields);
    const bool get = request.method == "GET";
    if (StartsWith(path, "/host/"))
        return get ? Host(path.substr(6), malformation) : NotAllowed("GET");
    if (StartsWith(path, "/slides/"))
        return get ? Slide(path.substr(8)) : NotAllowed("GET");
    if (path == "/probe" || path == "/share")
        return get ? Page(path == "/probe" ? kProbePage : kSharePage) : NotAllowed("GET");
    return Error(404, "nothing is served at " + path);
}

HttpAnswer ServiceStandIn::Service(const HttpRequest& request, const std::string& route, Malformation malformation,
                                   const std::vector<FormField>& query, const std::vector<FormField>& fields)
{
    const std::vector<std::string> segments = Segments(route);
    if (segments.size() < 2 || segments[0] != "projects" || segments[1] != kProject)
        return Error(404, "the service has no " + request.path);
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    if (post && !IsForm(request))
        return Error(415, "the service takes forms (application/x-www-form-urlencoded)");
    if (segments.size() == 2)
        return get ? Project(malformation) : NotAllowed("GET");
    const std::string& what = segments[2];
    if (segments.size() == 3)
    {
        if (what == "signup")
            return post ? SignUp(fields) : NotAllowed("POST");
        if (what == "login")
            return get ? Login(query) : NotAllowed("GET");
        if (what == "logout")
            return post ? LogOut(fields) : NotAllowed("POST");
        if (what == "groups")
            return get ? Json(200, GroupsJson(m_Catalogue, malformation)) : NotAllowed("GET");
    }
    if (segments.size() == 5 && what == "groups" && segments[4] == "subjects")
        return get ? GroupSubjects(segments[3], query, malformation) : NotAllowed("GET");
    if (segments.size() == 5 && what == "workflows" && segments[4] == "classifications")
        return post ? Classify(segments[3], fields) : NotAllowed("POST");
    if (segments.size() == 4 && what == "subjects")
        return get ? SubjectTotalsOf(segments[3], malformation) : NotAllowed("GET");
    return Error(404, "the service has no " + request.path);
}

HttpAnswer ServiceStandIn::SignUp(const std::vector<FormField>& fields)
{
    const std::string username = FieldOr(fields, "username");
    const std::string password = FieldOr(fields, "password");
    if (username.empty() || password.empty())
        return Error(422, "a sign-up needs a username and a password");
    JsonWriter json;
    json.BeginObject();
    // The user exists: an answer without a key, which the client takes as its cue to log in.
    if (m_State.FindAccount(username) != nullptr)
    {
        json.Member("api_key", "").Member("id", "").Member("error", "the username is taken");
        json.EndObject();
        return Json(200, json.Text());
    }
    StandInAccount account;
    std::string error;
    if (!m_State.AddAccount(username, FieldOr(fields, "email"), FieldOr(fields, "real_name"), password, account,
                            error))
        return Error(500, error);
    json.Member("api_key", account.apiKey).Member("id", account.id).Member("username", account.username);
    json.EndObject();
    return Json(201, json.Text());
}

HttpAnswer ServiceStandIn::Login(const std::vector<FormField>& query)
{
    const StandInAccount* account = m_State.FindAccount(FieldOr(query, "username"));
    JsonWriter json;
    json.BeginObject();
    if (account != nullptr && StandInState::CheckPassword(*account, FieldOr(query, "password")))
        json.Member("api_key", account->apiKey).Member("id", account->id);
    else
        json.Member("api_key", "").Member("id", "").Member("error", "the username or password is wrong");
    json.EndObject();
    return Json(200, json.Text());
}

HttpAnswer ServiceStandIn::LogOut(const std::vector<FormField>& fields)
{
    const StandInAccount* account = m_State.FindAccount(FieldOr(fields, "username"));
    if (account == nullptr || !StandInState::CheckPassword(*account, FieldOr(fields, "password")))
        return Error(401, "the username or password is wrong");
    return Json(200, "{\"logged_out\":true}");
}

HttpAnswer ServiceStandIn::Project(Malformation malformation)
{
    JsonWriter json;
    json.BeginObject();
    json.Member("id", kProject).Member("name", "Sand Reef");
    if (malformation == Malformation::CountNotInteger)
        json.Member("classification_count", "about a thousand");
    else
        json.Member("classification_count",
                    m_Catalogue.communityClassifications + static_cast<int64_t>(m_State.Posts().size()));
    json.EndObject();
    return Json(200, json.Text());
}

HttpAnswer ServiceStandIn::GroupSubjects(const std::string& groupId, const std::vector<FormField>& query,
                                         Malformation malformation)
{
    const StandInDataset* dataset = nullptr;
    for (const StandInDataset& candidate : m_Catalogue.datasets)
        if (candidate.groupId == groupId)
            dataset = &candidate;
    bool loose = false;
    for (const StandInLooseGroup& group : m_Catalogue.looseGroups)
        loose = loose || group.id == groupId;
    if (dataset == nullptr && !loose)
        return Error(404, "no group " + groupId);
    int limit = kDefaultSubjectLimit;
    if (const std::string* text = Field(query, "limit"))
    {
        const auto parsed = std::from_chars(text->data(), text->data() + text->size(), limit);
        if (text->empty() || parsed.ec != std::errc() || parsed.ptr != text->data() + text->size() || limit < 1 ||
            limit > kMaximumSubjectLimit)
            return Error(422, "\"limit\" must be a number from 1 to " + std::to_string(kMaximumSubjectLimit));
    }
    if (malformation == Malformation::ShortSubject)
        return Json(200, "[{}]");
    JsonWriter json;
    json.BeginArray();
    if (dataset != nullptr && !dataset->subjects.empty())
    {
        // Each request goes on where the last one stopped, as a service hands out the subjects
        // a volunteer has not seen yet.
        size_t& cursor = m_GroupCursors[groupId];
        const size_t count = std::min(static_cast<size_t>(limit), dataset->subjects.size());
        for (size_t i = 0; i < count; ++i)
        {
            json.BeginObject();
            WriteSubjectRecord(json, *dataset, dataset->subjects[cursor], m_Addresses, malformation);
            json.EndObject();
            cursor = (cursor + 1) % dataset->subjects.size();
        }
    }
    json.EndArray();
    return Json(200, json.Text());
}

HttpAnswer ServiceStandIn::Classify(const std::string& workflowId, const std::vector<FormField>& fields)
{
    bool inOrder = fields.size() == std::size(kClassificationFields);
    for (size_t i = 0; inOrder && i < fields.size(); ++i)
        inOrder = fields[i].name == kClassificationFields[i];
    if (!inOrder)
        return Error(422, "a classification's form holds the subject, the answers a-1 to a-5 and the user, in this "
                          "order");
    StandInPost post;
    post.subjectId = fields[0].value;
    post.workflowId = workflowId;
    post.userId = fields[6].value;
    for (size_t i = 0; i < 5; ++i)
    {
        const std::string& value = fields[1 + i].value;
        if (value.size() != 1 || value[0] < '0' || value[0] > '9')
            return Error(422, "an answer is one digit from 0 to 9");
        post.answers[i] = value[0] - '0';
    }
    const auto found = m_SubjectsById.find(post.subjectId);
    if (found == m_SubjectsById.end())
        return Error(422, "no subject " + post.subjectId);
    const StandInDataset& dataset = m_Catalogue.datasets[found->second.first];
    if (dataset.workflowId != workflowId)
        return Error(422, "subject " + post.subjectId + " is not in workflow " + workflowId);
    // Classifications name their user by id; only users of this service count.
    if (m_State.FindAccountById(post.userId) == nullptr)
        return Error(422, "no user " + post.userId);
    std::string error;
    if (!m_State.AddPost(post, error))
        return Error(500, error);
    Count(post);
    JsonWriter json;
    json.BeginObject();
    json.Member("id", std::to_string(post.number)).Member("subject_id", post.subjectId);
    json.Member("workflow_id", post.workflowId);
    json.EndObject();
    return Json(201, json.Text());
}

HttpAnswer ServiceStandIn::SubjectTotalsOf(const std::string& cellaraId, Malformation malformation)
{
    const auto found = m_SubjectsByCellaraId.find(cellaraId);
    if (found == m_SubjectsByCellaraId.end())
        return Error(404, "no subject " + cellaraId);
    const StandInDataset& dataset = m_Catalogue.datasets[found->second.first];
    const StandInSubject& subject = dataset.subjects[found->second.second];
    const auto added = m_Added.find(subject.id);
    JsonWriter json;
    WriteSubjectTotals(json, dataset, subject, added != m_Added.end() ? added->second : SubjectTotals{}, m_Addresses,
                       malformation);
    return Json(200, json.Text());
}

HttpAnswer ServiceStandIn::Host(const std::string& route, Malformation malformation)
{
    if (route == "startup.json")
        return Json(200, StartupJson(m_Addresses));
    static constexpr std::pair<const char*, DatasetList> kLists[] = {{"datasets.json", DatasetList::Production},
                                                                     {"datasets-dev.json", DatasetList::Development},
                                                                     {"datasets-simple.json", DatasetList::Simple}};
    for (const auto& [name, list] : kLists)
        if (route == name)
            return Json(200, DatasetListJson(m_Catalogue, list, m_Addresses, malformation));
    const std::vector<std::string> segments = Segments(route);
    for (const StandInDataset& dataset : m_Catalogue.datasets)
    {
        if (segments.empty() || segments[0] != dataset.name)
            continue;
        if (segments.size() == 2 && segments[1] == dataset.name + ".json")
            return Json(200, ConfigurationJson(dataset, malformation));
        if (segments.size() == 3 && segments[1] == "images")
        {
            const std::string key = dataset.name + "/" + segments[2];
            auto cached = m_ImageCache.find(key);
            if (cached == m_ImageCache.end())
            {
                std::vector<uint8_t> image = ConfigurationImage(dataset, segments[2]);
                if (image.empty())
                    break;
                cached = m_ImageCache.emplace(key, std::move(image)).first;
            }
            return Bytes("image/png", cached->second);
        }
        if (segments.size() == 3 && segments[1] == "control")
            for (size_t n = 1; n <= dataset.controls.size(); ++n)
                if (segments[2] == "control" + std::to_string(n) + ".json")
                    return Json(200, ControlSlideJson(dataset, static_cast<int>(n), m_Addresses, malformation));
    }
    return Error(404, "the host has no " + route);
}

HttpAnswer ServiceStandIn::Slide(const std::string& route)
{
    const std::vector<std::string> segments = Segments(route);
    if (segments.size() == 2)
        for (const StandInDataset& dataset : m_Catalogue.datasets)
        {
            if (segments[0] != dataset.name)
                continue;
            auto serve = [&](const StandInSubject& subject) {
                const std::string key = "slides/" + dataset.name + "/" + subject.id;
                auto cached = m_ImageCache.find(key);
                if (cached == m_ImageCache.end())
                    cached = m_ImageCache.emplace(key, SlideJPEG(subject)).first;
                return Bytes("image/jpeg", cached->second);
            };
            for (const StandInSubject& subject : dataset.subjects)
                if (segments[1] == subject.id + ".jpg")
                    return serve(subject);
            for (const StandInSubject& control : dataset.controls)
                if (segments[1] == control.id + ".jpg")
                    return serve(control);
        }
    return Error(404, "no slide " + route);
}

std::string ServiceStandIn::RecordsJson() const
{
    JsonWriter json;
    json.BeginArray();
    for (const Recorded& record : m_Records)
    {
        json.BeginObject();
        json.Member("method", record.method).Member("path", record.path);
        json.Key("query");
        WritePairs(json, record.query);
        json.Key("fields");
        WritePairs(json, record.fields);
        json.Member("body", Kits::MaskSecrets(record.body, {m_State.Password()}));
        json.Member("status", record.status).Member("fault", record.fault);
        json.EndObject();
    }
    json.EndArray();
    return json.Text();
}

HttpAnswer ServiceStandIn::Control(const HttpRequest& request, const std::vector<FormField>& fields)
{
    const std::string what = request.path.substr(std::string_view(kControlPrefix).size());
    const bool get = request.method == "GET";
    const bool post = request.method == "POST";
    if (what == "requests")
        return get ? Json(200, RecordsJson()) : NotAllowed("GET");
    if (what == "manifest")
        return get ? Json(200, ManifestJson(m_Catalogue, m_Addresses)) : NotAllowed("GET");
    if (what == "held")
        return get ? Json(200, "{\"held\":" + std::to_string(m_Server != nullptr ? m_Server->HeldCount() : 0) + "}")
                   : NotAllowed("GET");
    if (what == "faults")
    {
        if (get)
            return Json(200, m_Faults.ListJson());
        if (request.method == "DELETE")
        {
            m_Faults.Clear();
            return Json(200, "{\"faults\":0}");
        }
        if (!post)
            return NotAllowed("GET, POST, DELETE");
        std::string error;
        if (!m_Faults.Add(fields, error))
            return Error(422, error);
        return Json(201, "{\"faults\":" + std::to_string(m_Faults.Count()) + "}");
    }
    if (what == "release")
    {
        if (!post)
            return NotAllowed("POST");
        const size_t released = m_Server != nullptr ? m_Server->ReleaseHeld(FieldOr(fields, "prefix")) : 0;
        return Json(200, "{\"released\":" + std::to_string(released) + "}");
    }
    if (what == "reset")
    {
        if (!post)
            return NotAllowed("POST");
        // Nothing is left waiting: held answers go out before everything is forgotten.
        if (m_Server != nullptr)
            m_Server->ReleaseHeld("");
        m_Faults.Clear();
        m_Records.clear();
        m_Added.clear();
        m_GroupCursors.clear();
        std::string error;
        if (!m_State.Reset(error))
            return Error(500, error);
        return Json(200, "{\"reset\":true}");
    }
    return Error(404, "no control path " + request.path);
}
} // namespace StandIn
