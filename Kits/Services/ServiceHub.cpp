#include "Kits/Services/ServiceHub.h"

#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Host/HostBundle.h"
#include "Kits/Lintra/LintraGCHandle.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Player/PluginMessageBridge.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>

namespace Kits
{
// clang-format off
LINTRA_CLASS(ServiceDispatcher, "KestoKits.dll", "Kits", "ServiceDispatcher", KestoEngine::MonoBehaviour, lintra::kClassPublic | lintra::kClassSealed)
LINTRA_END()
// clang-format on

namespace
{
struct PendingDelivery
{
    // Strong: the answer must outlive every frame until it runs.
    uint32_t action = 0;
    int framesLeft = 1;
    bool sent = false;
};

std::optional<ServiceSettings> s_Settings;
std::vector<std::string> s_CallLog;
std::vector<ServiceResetFunction> s_ResetFunctions;
std::map<int64_t, PendingDelivery> s_Pending;
int64_t s_NextDelivery = 1;
// While an answer runs, a new one is held back for the dispatcher's Update: the bridge would
// otherwise deliver it in the same pass, in the frame of its call.
bool s_Delivering = false;
// Weak: the scene owns the dispatcher; a destroyed one is made again.
uint32_t s_Dispatcher = 0;
ServiceDeliveryAvailableFunction s_DeliveryAvailable = nullptr;

bool EnsureDispatcher()
{
    if (s_DeliveryAvailable == nullptr || !s_DeliveryAvailable())
        return false;
    auto* existing = static_cast<KestoEngine::Object*>(lintra::GCHandleGetTarget(s_Dispatcher));
    if (existing != nullptr && KestoEngine::Object::op_Implicit(existing))
        return true;
    auto* holder = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    holder->ctor(lintra::NewStringUTF8(kServiceObjectName));
    KestoEngine::Object::DontDestroyOnLoad(holder);
    ServiceDispatcher* dispatcher = holder->AddComponent<ServiceDispatcher>();
    if (s_Dispatcher != 0)
        lintra::GCHandleFree(s_Dispatcher);
    s_Dispatcher = lintra::GCHandleNew(dispatcher, lintra::GCHandleKind::Weak);
    return true;
}

void Send(int64_t id, PendingDelivery& pending)
{
    pending.sent = true;
    PluginSendMessage(kServiceObjectName, "OnServiceMessage", std::to_string(id).c_str());
}

void DropPending()
{
    for (auto& [id, pending] : s_Pending)
        lintra::GCHandleFree(pending.action);
    s_Pending.clear();
}

void PutInForce(const ServiceSettingsRead& read)
{
    s_Settings = read.settings;
    DropPending();
    for (ServiceResetFunction reset : s_ResetFunctions)
        reset();
    if (!read.warning.empty())
        KestoEngine::Debug::LogWarning(System::StringMembers::FromUTF8(read.warning));
}
} // namespace

void ServiceDispatcher::Update()
{
    for (auto& [id, pending] : s_Pending)
        if (!pending.sent)
            Send(id, pending);
}

void ServiceDispatcher::OnServiceMessage(lintra::String* delivery)
{
    const std::string text = ServiceText(delivery);
    int64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    auto found = s_Pending.find(id);
    if (found == s_Pending.end())
        return;
    found->second.sent = false;
    if (--found->second.framesLeft > 0)
        return;
    auto* action = static_cast<ServiceAction*>(lintra::GCHandleGetTarget(found->second.action));
    lintra::GCHandleFree(found->second.action);
    s_Pending.erase(found);
    struct DeliveringScope
    {
        DeliveringScope() { s_Delivering = true; }
        ~DeliveringScope() { s_Delivering = false; }
    } scope;
    if (action != nullptr)
        action->Invoke();
}

bool AreServicesScripted()
{
    return GetServiceSettings().mode == ServiceMode::Scripted;
}

const ServiceSettings& GetServiceSettings()
{
    if (!s_Settings)
        PutInForce(LoadServiceSettingsFile(HostMainBundle().GetPathForResource(ServiceSettings::kFileName)));
    return *s_Settings;
}

void SetServiceSettings(const ServiceSettings& settings)
{
    ServiceSettingsRead read;
    read.settings = settings;
    PutInForce(read);
}

void ReloadServiceSettings()
{
    PutInForce(LoadServiceSettingsFile(HostMainBundle().GetPathForResource(ServiceSettings::kFileName)));
}

void LogServiceCall(const std::string& line)
{
    const std::string masked = MaskSecrets(line, GetServiceSettings().Secrets());
    s_CallLog.push_back(masked);
    KestoEngine::Debug::Log(System::StringMembers::FromUTF8("[Services] " + masked));
}

const std::vector<std::string>& GetServiceCallLog()
{
    return s_CallLog;
}

void ClearServiceCallLog()
{
    s_CallLog.clear();
}

void DeliverLater(ServiceAction* action, int frames)
{
    if (action == nullptr)
        return;
    const int64_t id = s_NextDelivery++;
    PendingDelivery& pending = s_Pending[id];
    pending.action = lintra::GCHandleNew(action, lintra::GCHandleKind::Strong);
    pending.framesLeft = frames > 1 ? frames : 1;
    if (EnsureDispatcher() && !s_Delivering)
        Send(id, pending);
}

void AddServiceResetFunction(ServiceResetFunction reset)
{
    for (ServiceResetFunction known : s_ResetFunctions)
        if (known == reset)
            return;
    s_ResetFunctions.push_back(reset);
}

void SetServiceDeliveryAvailableFunction(ServiceDeliveryAvailableFunction function)
{
    s_DeliveryAvailable = function;
}

std::string ServiceText(lintra::String* text)
{
    return text != nullptr ? System::StringMembers::ToUTF8(text) : std::string();
}

lintra::String* ServiceString(const std::string& text)
{
    return System::StringMembers::FromUTF8(text);
}

void LinkServiceHub()
{
}
} // namespace Kits
