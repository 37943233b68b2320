#include "Modules/Network/NetworkView.h"

#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/NetworkScriptBindings.h"
#include "Modules/Network/StatePacker.h"

#include "Kits/NetKit/MessageIdentifiers.h"
#include "Kits/NetKit/NetKitClock.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"

#include <cstring>
#include <optional>
#include <string>

namespace
{
constexpr int32_t kRigidbodyClassID = 54;
constexpr int32_t kAnimationClassID = 111;
constexpr int32_t kMonoBehaviourClassID = 114;
constexpr float kPositionTolerance = 1e-5f;
constexpr float kRotationTolerance = 1e-4f;
constexpr float kAnimationTolerance = 0.01f;

void PackRigidbodyState(StatePacker& packer, Component& body)
{
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    RigidbodyState state = physics->GetRigidbodyState(body);
    packer.SerializeVector3(state.position, kPositionTolerance);
    packer.SerializeQuaternion(state.rotation, kRotationTolerance);
    packer.SerializeVector3(state.velocity, kPositionTolerance);
    packer.SerializeVector3(state.angularVelocity, kPositionTolerance);
    if (packer.IsReading() && packer.IsOk())
        physics->SetRigidbodyState(body, state);
}

void PackTransformState(StatePacker& packer, Transform& transform)
{
    Vector3f position = transform.GetLocalPosition();
    Quaternionf rotation = transform.GetLocalRotation();
    Vector3f scale = transform.GetLocalScale();
    packer.SerializeVector3(position, kPositionTolerance);
    packer.SerializeQuaternion(rotation, kRotationTolerance);
    packer.SerializeVector3(scale, kPositionTolerance);
    // Set together, so the object is told once that it moved.
    if (packer.IsReading() && packer.IsOk())
        transform.SetLocalTRS(position, rotation, scale);
}

// The provider's records: enabled at byte 0, weight at 4, time at 8.
void PackAnimationState(StatePacker& packer, Component& animation, std::vector<uint8_t>& records)
{
    IAnimationStateNetworkProvider* provider = GetAnimationStateNetworkProvider();
    if (provider == nullptr)
        return;
    const int32_t count = provider->GetStateCount(animation);
    if (count <= 0)
        return;
    constexpr size_t kSize = IAnimationStateNetworkProvider::kRecordSize;
    records.assign(static_cast<size_t>(count) * kSize, 0);
    provider->Pack(animation, records.data(), count);
    for (int32_t i = 0; i < count; ++i)
    {
        uint8_t* record = records.data() + static_cast<size_t>(i) * kSize;
        bool enabled = record[0] != 0;
        float weight = 0.0f;
        float time = 0.0f;
        std::memcpy(&weight, record + 4, 4);
        std::memcpy(&time, record + 8, 4);
        packer.SerializeBool(enabled);
        packer.SerializeFloat(weight, kAnimationTolerance);
        packer.SerializeFloat(time, kAnimationTolerance);
        record[0] = enabled ? 1 : 0;
        std::memcpy(record + 4, &weight, 4);
        std::memcpy(record + 8, &time, 4);
    }
    if (packer.IsReading() && packer.IsOk())
        provider->Unpack(animation, records.data(), count, records.size());
}

std::vector<uint8_t>& AnimationRecords()
{
    static std::vector<uint8_t> records;
    return records;
}
} // namespace

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    m_Entry.view = this;
}

NetworkView::~NetworkView()
{
    if (m_Entry.manager != nullptr)
        m_Entry.manager->RemoveView(m_Entry);
}

NetworkManager* NetworkView::Manager() const
{
    return m_Entry.manager != nullptr ? m_Entry.manager : GetNetworkManagerIfExists();
}

void NetworkView::RegisterClassCallbacks()
{
    ClassRegistration<NetworkView>::RegisterClassCallbacks(&NetworkView::InitializeClass);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(NetworkView)

void NetworkView::Awaken(AwakeMode mode)
{
    m_Entry.instanceID = GetInstanceID();
    // A scene's IDs are qualified by the level prefix of the session that loaded it.
    if (mode != AwakeMode::CreatedFromCode && mode != AwakeMode::Activation && m_Entry.viewID.IsScene())
        if (const NetworkManager* manager = Manager())
            m_Entry.viewID.levelPrefix = static_cast<uint32_t>(manager->GetLevelPrefix());
    Base::Awaken(mode);
}

void NetworkView::Reset()
{
    Base::Reset();
    m_StateSynchronization = kReliableDeltaCompressed;
    GameObject* gameObject = GetGameObject();
    if (m_Observed.GetInstanceID() == 0 && gameObject != nullptr)
        m_Observed = gameObject->GetTransform();
}

void NetworkView::AddToManager()
{
    m_Entry.instanceID = GetInstanceID();
    m_Entry.synchronized = m_StateSynchronization != kOff;
    if (NetworkManager* manager = GetNetworkManagerIfExists())
        manager->AddView(m_Entry);
}

void NetworkView::RemoveFromManager()
{
    if (m_Entry.manager != nullptr)
        m_Entry.manager->RemoveView(m_Entry);
}

void NetworkView::SetStateSynchronization(int32_t mode)
{
    const bool added = IsAddedToManager();
    if (added)
        RemoveFromManager();
    m_StateSynchronization = mode;
    if (added)
        AddToManager();
}

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    if (const NetworkManager* manager = Manager())
        manager->SetViewID(m_Entry, viewID);
    else
        m_Entry.viewID = viewID;
}

bool NetworkView::IsInScope(int32_t initIndex)
{
    if (initIndex < 0)
        return false;
    if (static_cast<size_t>(initIndex) >= m_Entry.inScope.size())
        SetScope(initIndex, true);
    return m_Entry.inScope[static_cast<size_t>(initIndex)];
}

void NetworkView::SetScope(int32_t initIndex, bool inScope)
{
    if (initIndex < 0)
        return;
    const auto index = static_cast<size_t>(initIndex);
    const bool grew = index >= m_Entry.inScope.size();
    if (grew)
        m_Entry.inScope.resize(index + 1, false);
    m_Entry.inScope[index] = inScope;
    if (const NetworkManager* manager = Manager())
        manager->InfoLog(GetInstanceID(), grew ? "New scope index %d is now %s scope for %s"
                                               : "Scope index %d is now %s scope for %s",
                         initIndex, inScope ? "in" : "out of", m_Entry.viewID.ToString().c_str());
}

void NetworkView::SetInitialStateSent(int32_t initIndex, bool sent)
{
    if (initIndex < 0)
        return;
    const auto index = static_cast<size_t>(initIndex);
    if (index >= m_Entry.initialStateSent.size())
    {
        if (!sent)
            return;
        m_Entry.initialStateSent.resize(index + 1, false);
    }
    m_Entry.initialStateSent[index] = sent;
    if (const NetworkManager* manager = Manager())
        manager->InfoLog(GetInstanceID(), "Initial state being sent to index %d", initIndex);
}

void NetworkView::ResetNetworkState()
{
    m_Entry.initialStateSent.clear();
    m_Entry.owner = PeerAddress(0, 0);
}

bool NetworkView::SerializeObserved(StatePacker& packer, Component& observed, double timestamp, int32_t sender)
{
    const int32_t classID = observed.GetClassID();
    if (IsDerivedFrom(classID, kRigidbodyClassID))
        PackRigidbodyState(packer, observed);
    else if (IsDerivedFrom(classID, Transform::kClassID))
        PackTransformState(packer, static_cast<Transform&>(observed));
    else if (IsDerivedFrom(classID, kAnimationClassID))
        PackAnimationState(packer, observed, AnimationRecords());
    else if (IsDerivedFrom(classID, kMonoBehaviourClassID))
        PackScriptState(packer, static_cast<MonoBehaviour&>(observed), timestamp, sender, m_Entry.viewID);
    else
        return false;
    return true;
}

bool NetworkView::PackState(BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
                            uint8_t identifier)
{
    stream.Reset();
    stream.Write(static_cast<uint8_t>(ID_TIMESTAMP));
    stream.Write(static_cast<uint64_t>(RakNetClockMilliseconds()));
    stream.Write(identifier);
    m_Entry.viewID.Write(stream);
    Component* observed = m_Observed;
    if (observed == nullptr)
        return false;
    std::optional<StatePacker> packer;
    if (newState != nullptr)
        packer.emplace(stream, *newState, previous != nullptr ? previous->data() : nullptr,
                       previous != nullptr ? previous->size() : 0, false);
    else
        packer.emplace(stream, false);
    if (SerializeObserved(*packer, *observed, -1.0, -1))
        return packer->HasChanged();
    if (const NetworkManager* manager = Manager())
        manager->ErrorLog(GetInstanceID(),
                          "Network View synchronization of  %s is not supported. Pack the state manually from a "
                          "script.",
                          ClassRegistry::GetClassName(observed->GetClassID()));
    return false;
}

void NetworkView::SendTo(const std::vector<const NetworkPlayerRecord*>& records, const BitStream& stream,
                         PacketReliability reliability, const char* failure) const
{
    NetworkManager* manager = Manager();
    for (const NetworkPlayerRecord* record : records)
        if (!manager->GetPeer()->Send(stream, HIGH_PRIORITY, reliability, 0, record->address, false))
            manager->ErrorLog(GetInstanceID(), "%s", failure);
}

void NetworkView::SendState(const PeerAddress& target, bool broadcast)
{
    NetworkManager* manager = Manager();
    if (manager == nullptr)
        return;
    m_UpdateList.clear();
    m_InitialList.clear();
    for (const NetworkPlayerRecord& record : manager->GetPlayers())
    {
        const bool matches = broadcast ? record.address != target : record.address == target;
        // A client sends its own views to the server whatever the groups say.
        if (!manager->IsClient() && (!matches || !manager->IsSendingEnabled(record.address, m_Entry.group)))
            continue;
        if (manager->IsClient() && !matches)
            continue;
        if (!IsInScope(record.initIndex))
            continue;
        const auto index = static_cast<size_t>(record.initIndex);
        if (index < m_Entry.initialStateSent.size() && m_Entry.initialStateSent[index])
            m_UpdateList.push_back(&record);
        else
        {
            m_InitialList.push_back(&record);
            SetInitialStateSent(record.initIndex, true);
        }
    }
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    const std::string viewText = manager->GetDebugLevel() >= 2 ? m_Entry.viewID.ToString() : std::string();
    if (!m_UpdateList.empty() &&
        PackState(m_Stream, delta ? &m_NewState : nullptr, delta ? &m_SentState : nullptr, NetworkManager::kStateUpdate))
    {
        SendTo(m_UpdateList, m_Stream, delta ? RELIABLE_ORDERED : UNRELIABLE_SEQUENCED, "Failed to send state update");
        manager->FullLog(GetInstanceID(), "Sending generic state update, broadcast %s, view ID '%s'\n",
                         broadcast ? "on" : "off", viewText.c_str());
        if (delta)
            m_SentState.swap(m_NewState);
    }
    if (!m_InitialList.empty())
    {
        PackState(m_Stream, delta ? &m_NewState : nullptr, nullptr, NetworkManager::kInitialState);
        SendTo(m_InitialList, m_Stream, RELIABLE_ORDERED, "Failed to send initial update");
        manager->FullLog(GetInstanceID(), "Sending generic initial state update, broadcast %s, view ID '%s'\n",
                         broadcast ? "on" : "off", viewText.c_str());
        if (delta)
            m_SentState.swap(m_NewState);
    }
}

void NetworkView::ReceiveState(BitStream& stream, double timestamp, uint8_t identifier, int32_t sender)
{
    NetworkManager* manager = Manager();
    const bool delta = m_StateSynchronization == kReliableDeltaCompressed;
    if (identifier == NetworkManager::kInitialState)
    {
        m_InitialStateReceived = true;
        m_ReceivedState.clear();
    }
    else if (delta && !m_InitialStateReceived)
    {
        manager->ErrorLog(GetInstanceID(),
                          "Received state update for view ID %s but no initial state has ever been sent. Ignoring "
                          "message.\n",
                          m_Entry.viewID.ToString().c_str());
        return;
    }
    std::optional<StatePacker> packer;
    if (delta)
        packer.emplace(stream, m_NewState, m_ReceivedState.data(), m_ReceivedState.size(), true);
    else
        packer.emplace(stream, true);
    Component* observed = m_Observed;
    if (observed == nullptr)
    {
        ReportLogMessage("Receiving state for an object whose network view exists but the observed object no longer "
                         "exists",
                         0, "", 0, kLogModeError, GetInstanceID());
        return;
    }
    if (!SerializeObserved(*packer, *observed, timestamp, sender))
    {
        ReportLogMessage("Network View synchronization error. Received packet but the observed class is not "
                         "supported as a synchronization type",
                         0, "", 0, kLogModeError, GetInstanceID());
        return;
    }
    // A short message changes nothing: its values were not applied, and the reference stays.
    if (!packer->IsOk())
    {
        manager->ErrorLog(GetInstanceID(), "Received a short state update for view ID %s. Packet was ignored.",
                          m_Entry.viewID.ToString().c_str());
        return;
    }
    if (manager->GetDebugLevel() >= 2)
        manager->FullLog(GetInstanceID(), "Received state update for view ID %s\n",
                         m_Entry.viewID.ToString().c_str());
    if (delta)
        m_ReceivedState.swap(m_NewState);
}
