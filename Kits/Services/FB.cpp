#include "Kits/Services/FB.h"

#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Services/ServiceHub.h"

#include <string>

namespace Kits
{
static const lintra::ClassDefinition& s_HttpMethod = lintra::DefineValueType<HttpMethod>(
    "KestoKits.dll", "Kits", "HttpMethod", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(FBResult, "KestoKits.dll", "Kits", "FBResult", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
LINTRA_CLASS(FacebookDelegate, "KestoKits.dll", "Kits", "FacebookDelegate", System::MulticastDelegate, lintra::kClassPublic | lintra::kClassSealed)
    LINTRA_METHOD(Invoke, lintra::kMethodPublic | lintra::kMethodVirtual)
LINTRA_END()
LINTRA_CLASS(FB, "KestoKits.dll", "Kits", "FB", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kScriptedUserId = "100000000000001";

bool s_Initialised = false;
bool s_LoggedIn = false;
size_t s_FeedTurn = 0;
int64_t s_PostNumber = 0;

void ResetFacebookSession()
{
    s_Initialised = false;
    s_LoggedIn = false;
    s_FeedTurn = 0;
    s_PostNumber = 0;
}


const char* MethodName(HttpMethod method)
{
    switch (method)
    {
    case HttpMethod::GET:
        return "GET";
    case HttpMethod::POST:
        return "POST";
    case HttpMethod::DELETE:
        return "DELETE";
    }
    return "unknown";
}

// Answers the callback a frame later, logging what it answers; a null callback is skipped.
void Answer(const std::string& call, FacebookDelegate* callback, const std::string& error, const std::string& text)
{
    lintra::String* errorText = error.empty() ? nullptr : ServiceString(error);
    lintra::String* responseText = ServiceString(text);
    lintra::String* what = ServiceString(call);
    DeliverLater(1, [callback, errorText, responseText, what] {
        LogServiceCall(ServiceText(what) + " answers error=" +
                       (errorText != nullptr ? "\"" + ServiceText(errorText) + "\"" : std::string("none")) + " text=" +
                       ServiceText(responseText));
        if (callback != nullptr)
            callback->Invoke(FBResult::New(errorText, responseText));
    });
}

constexpr const char* kNotInitialised = "FB is not initialised: call FB.Init first";
constexpr const char* kOffline = "The social network is not reachable here (offline)";
} // namespace

FBResult* FBResult::New(lintra::String* error, lintra::String* text)
{
    auto* result = lintra::New<FBResult>(&lintra::ClassStorage<FBResult>());
    result->m_Error = error;
    result->m_Text = text;
    return result;
}

lintra::String* FBResult::get_Error()
{
    return m_Error;
}

lintra::String* FBResult::get_Text()
{
    return m_Text;
}

void FB::Init(ServiceAction* onInitComplete, HideGameDelegate* onHide, lintra::String* authResponse)
{
    LogServiceCall(std::string("FB.Init(") + (onInitComplete != nullptr ? "callback" : "null") + ", " +
                   (onHide != nullptr ? "callback" : "null") + ", " +
                   (authResponse != nullptr ? ServiceText(authResponse) : std::string("null")) + ")");
    if (s_Initialised)
    {
        LogServiceCall("FB.Init ignored: already initialised");
        return;
    }
    s_Initialised = true;
    (void)onHide; // nothing ever covers the game here
    DeliverLater(1, [onInitComplete] {
        LogServiceCall("FB.Init completes: logged in False");
        if (onInitComplete != nullptr)
            onInitComplete->Invoke();
    });
}

bool FB::get_IsLoggedIn()
{
    return s_LoggedIn;
}

lintra::String* FB::get_UserId()
{
    return ServiceString(s_LoggedIn ? kScriptedUserId : "");
}

void FB::Login(lintra::String* scope, FacebookDelegate* callback)
{
    const std::string call = "FB.Login(" + ServiceText(scope) + ")";
    LogServiceCall(call);
    if (!s_Initialised)
        return Answer(call, callback, kNotInitialised, "");
    if (!AreServicesScripted())
        return Answer(call, callback, kOffline, "");
    s_LoggedIn = true;
    Answer(call, callback, "", std::string(R"({"user_id":")") + kScriptedUserId + R"(","granted_scopes":")" +
                                   ServiceText(scope) + R"("})");
}

void FB::Logout()
{
    LogServiceCall("FB.Logout()");
    if (!s_LoggedIn)
        return;
    DeliverLater(GetServiceSettings().script.logoutFrames, [] {
        s_LoggedIn = false;
        LogServiceCall("FB.Logout completes: logged in False");
    });
}

void FB::API(lintra::String* query, HttpMethod method, FacebookDelegate* callback, lintra::Object* formData)
{
    const std::string call = "FB.API(" + ServiceText(query) + ", " + MethodName(method) + ", " +
                             (formData != nullptr ? "form" : "no form") + ")";
    LogServiceCall(call);
    if (!s_Initialised)
        return Answer(call, callback, kNotInitialised, "");
    if (!AreServicesScripted())
        return Answer(call, callback, kOffline, "");
    if (!s_LoggedIn)
        return Answer(call, callback, "An active access token must be used to query the current user", "");
    if (ServiceText(query) != "/me/permissions")
        return Answer(call, callback, "Unknown query: the stand-in answers \"/me/permissions\" only", "");
    if (method == HttpMethod::DELETE)
        return Answer(call, callback, "", "{}");
    const char* status = GetServiceSettings().script.permissionGranted ? "granted" : "declined";
    Answer(call, callback, "",
           std::string(R"({"data":[{"permission":"publish_actions","status":")") + status + R"("}]})");
}

void FB::Feed(lintra::String* toId, lintra::String* link, lintra::String* linkName, lintra::String* linkCaption,
              lintra::String* linkDescription, lintra::String* picture, lintra::String* mediaSource,
              lintra::String* actionName, lintra::String* actionLink, lintra::String* reference,
              lintra::Object* properties, FacebookDelegate* callback)
{
    const std::string call = "FB.Feed(to=" + ServiceText(toId) + ", link=" + ServiceText(link) +
                             ", name=" + ServiceText(linkName) + ", caption=" + ServiceText(linkCaption) +
                             ", description=" + ServiceText(linkDescription) + ", picture=" + ServiceText(picture) +
                             ", source=" + ServiceText(mediaSource) + ", action=" + ServiceText(actionName) +
                             ", actionLink=" + ServiceText(actionLink) + ", reference=" + ServiceText(reference) +
                             ", properties=" + (properties != nullptr ? "given" : "none") + ")";
    LogServiceCall(call);
    if (!s_Initialised)
        return Answer(call, callback, kNotInitialised, "");
    if (!AreServicesScripted())
        return Answer(call, callback, kOffline, "");
    const std::vector<FeedOutcome>& outcomes = GetServiceSettings().script.feed;
    const FeedOutcome outcome = outcomes[s_FeedTurn++ % outcomes.size()];
    switch (outcome)
    {
    case FeedOutcome::Id:
        return Answer(call, callback, "",
                      std::string(R"({"id":")") + kScriptedUserId + "_" + std::to_string(++s_PostNumber) + "\"}");
    case FeedOutcome::Cancelled:
        return Answer(call, callback, "", R"({"cancelled":"true"})");
    case FeedOutcome::Text:
        return Answer(call, callback, "", "Post not sent: the dialog closed");
    }
}

void LinkFB()
{
    (void)s_HttpMethod;
    AddServiceResetFunction(&ResetFacebookSession);
}
} // namespace Kits
