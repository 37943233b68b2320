#include "Game/Analysis/CelRequest.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Services/ServiceSettings.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Web/WWW.h"
#include "ScriptingAPI/Web/WWWForm.h"

#include <string>

namespace Game
{
static const lintra::ClassDefinition& s_CelAddressRule = lintra::DefineValueType<CelAddressRule>(
    "Assembly-CSharp.dll", "", "CelAddressRule", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());

// clang-format off
LINTRA_CLASS(CelRequest, "Assembly-CSharp.dll", "", "CelRequest", lintra::Object, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

namespace
{
constexpr const char* kRedactedHeaders[] = {"SET-COOKIE", "AUTHORIZATION", "PROXY-AUTHORIZATION", "WWW-AUTHENTICATE"};

bool IsRedacted(const std::string& name)
{
    std::string upper = name;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    for (const char* redacted : kRedactedHeaders)
        if (upper == redacted)
            return true;
    return false;
}
} // namespace

lintra::String* CelRequest::AddressRefusal(lintra::String* url, CelAddressRule rule)
{
    const std::string address = GameUtf8(url);
    const std::string scheme = Kits::URLScheme(address);
    // The client's own addresses are built on the settings' bases: without them none has a scheme.
    if (scheme.empty())
        return GameText("No address is set for this request: the classification settings are missing.");
    if (scheme != "http" && scheme != "https")
        return GameText("Only http and https addresses are fetched (" + scheme + " refused).");
    if (rule == CelAddressRule::Service && scheme == "http" && !Kits::IsLoopbackURL(address))
        return GameText("The classification service is reached over https only (plain http only to this machine).");
    return nullptr;
}

lintra::String* CelRequest::AddressForLog(lintra::String* url)
{
    std::string cut = Kits::WithoutQuery(GameUtf8(url));
    const size_t authority = cut.find("://");
    if (authority != std::string::npos)
    {
        const size_t hostStart = authority + 3;
        const size_t at = cut.rfind('@', cut.find('/', hostStart));
        if (at != std::string::npos && at >= hostStart)
            cut.erase(hostStart, at + 1 - hostStart);
    }
    return GameText(cut);
}

CelRequest* CelRequest::Start(lintra::String* url, KestoEngine::WWWForm* form, CelAddressRule rule,
                              int32_t timeoutSeconds)
{
    auto* request = lintra::New<CelRequest>(&lintra::ClassStorage<CelRequest>());
    request->timeoutSeconds = timeoutSeconds;
    request->failure = AddressRefusal(url, rule);
    if (request->failure != nullptr)
        return request;
    request->www = lintra::New<KestoEngine::WWW>(&lintra::ClassStorage<KestoEngine::WWW>());
    if (form != nullptr)
        request->www->ctor(url, form);
    else
        request->www->ctor(url);
    request->deadline = KestoEngine::Time::get_realtimeSinceStartup() + static_cast<float>(timeoutSeconds);
    return request;
}

bool CelRequest::IsDone()
{
    if (failure != nullptr || www == nullptr)
        return true;
    if (www->get_isDone())
        return true;
    if (KestoEngine::Time::get_realtimeSinceStartup() <= deadline)
        return false;
    failure = GameText("The request was not answered within " + std::to_string(timeoutSeconds) + " seconds.");
    Dispose();
    return true;
}

bool CelRequest::Failed()
{
    return !System::StringMembers::IsNullOrEmpty(get_error());
}

lintra::String* CelRequest::get_error()
{
    if (failure != nullptr)
        return failure;
    return www != nullptr ? www->get_error() : nullptr;
}

lintra::String* CelRequest::get_text()
{
    if (failure != nullptr || www == nullptr)
        return System::StringMembers::Empty();
    lintra::String* text = www->get_text();
    return text != nullptr ? text : System::StringMembers::Empty();
}

lintra::ArrayOf<uint8_t>* CelRequest::get_bytes()
{
    if (failure != nullptr || www == nullptr)
        return lintra::NewArrayOf<uint8_t>(lintra::ClassOf<uint8_t>(), 0);
    return www->get_bytes();
}

lintra::String* CelRequest::HeadersForLog()
{
    if (failure != nullptr || www == nullptr || !www->get_isDone())
        return System::StringMembers::Empty();
    std::string text;
    for (const auto entry : *www->get_responseHeaders())
    {
        const std::string name = GameUtf8(entry.get_Key());
        text += (text.empty() ? "" : ", ") + name + ": " + (IsRedacted(name) ? "<redacted>" : GameUtf8(entry.get_Value()));
    }
    return GameText(text);
}

void CelRequest::Dispose()
{
    if (www != nullptr)
        www->Dispose();
}
} // namespace Game
