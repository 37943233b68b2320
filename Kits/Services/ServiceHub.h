#pragma once

#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Services/ServiceDelegates.h"
#include "Kits/Services/ServiceSettings.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <string>
#include <vector>

// What the service clients share: their settings, the call log, and the delivery of their
// callbacks and events. Answers never run in the frame of the call: each goes out through the
// plug-in message bridge to a hidden game object ("KestoServices") whose behaviour runs it on
// the main thread a given number of frames later.
namespace Kits
{
struct ServiceDispatcher : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ServiceDispatcher, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnServiceMessage, lintra::String* delivery)
};

constexpr const char* kServiceObjectName = "KestoServices";

// The settings in force; read from the bundle's "Services.json" on first use (a warning through
// Debug when it is damaged or refused).
const ServiceSettings& GetServiceSettings();
// Whether the settings in force script the services' answers.
bool AreServicesScripted();
// Puts settings in force (the test hook of the scripted mode) and starts every client afresh.
void SetServiceSettings(const ServiceSettings& settings);
// Reads the settings file again and starts every client afresh.
void ReloadServiceSettings();

// Logs one call or answer (secrets masked) through Debug and keeps it in the call log.
void LogServiceCall(const std::string& line);
const std::vector<std::string>& GetServiceCallLog();
void ClearServiceCallLog();

// Runs the action on the main thread after the given number of frames (at least one).
void DeliverLater(ServiceAction* action, int frames = 1);
template <class Lambda>
void DeliverLater(int frames, Lambda lambda)
{
    DeliverLater(System::DelegateFromLambda<ServiceAction>(lambda), frames);
}

// Each client's state goes back to a fresh start when settings are put in force.
using ServiceResetFunction = void (*)();
void AddServiceResetFunction(ServiceResetFunction reset);

// Whether a program runs the player's frames, so that answers can be delivered; installed by
// the player. Without it answers wait until a player starts.
using ServiceDeliveryAvailableFunction = bool (*)();
void SetServiceDeliveryAvailableFunction(ServiceDeliveryAvailableFunction function);

// Text helpers of the clients.
std::string ServiceText(lintra::String* text);
lintra::String* ServiceString(const std::string& text);

void LinkServiceHub();
} // namespace Kits
