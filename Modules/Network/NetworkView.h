#pragma once

#include "Modules/Network/NetworkPlayerRecord.h"
#include "Modules/Network/NetworkViewEntry.h"
#include "Modules/Network/NetworkViewID.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/MessageIdentifiers.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <vector>

class StatePacker;

// Ties a game object to the network: carries its view ID and sends the state of one observed
// component (a transform, a rigidbody or a legacy animation) to the players that should see
// it. The first message to each player is the whole state (128), later ones updates (127),
// delta-compressed against the last state sent in mode 1.
class NetworkView : public Behaviour
{
public:
    using Base = Behaviour;
    static constexpr int32_t kClassID = 148;
    static constexpr int32_t kBaseClassID = 8;
    static constexpr const char* kClassName = "NetworkView";
    static constexpr bool kIsAbstract = false;

    static constexpr int32_t kOff = 0;
    static constexpr int32_t kReliableDeltaCompressed = 1;
    static constexpr int32_t kUnreliable = 2;

    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void AddToManager() override;
    void RemoveFromManager() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
        transfer.Transfer(m_Observed, "m_Observed");
        transfer.Transfer(m_Entry.viewID, "m_ViewID");
    }

    static void RegisterClassCallbacks();

    // Initial state to players that never had it, updates to the others: broadcast sends to
    // every player but the target, else to the target alone.
    void SendState(const PeerAddress& target, bool broadcast);
    void SendStateToAll() { SendState(m_Entry.owner, true); }
    // Writes the message header and the observed state; whether anything changed.
    bool PackState(BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
                   uint8_t identifier);
    // The state part of a 127 or 128, the stream just past the view ID.
    void ReceiveState(BitStream& stream, double timestamp, uint8_t identifier);

    bool IsInScope(int32_t initIndex);
    void SetScope(int32_t initIndex, bool inScope);
    void SetInitialStateSent(int32_t initIndex, bool sent);
    void ResetNetworkState();

    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    void SetStateSynchronization(int32_t mode);
    Component* GetObserved() const { return m_Observed; }
    void SetObserved(Component* observed) { m_Observed = observed; }
    const NetworkViewID& GetViewID() const { return m_Entry.viewID; }
    void SetViewID(const NetworkViewID& viewID);
    const PeerAddress& GetOwnerAddress() const { return m_Entry.owner; }
    int32_t GetGroup() const { return m_Entry.group; }
    void SetGroup(int32_t group) { m_Entry.group = group; }
    bool HasReceivedInitialState() const { return m_InitialStateReceived; }
    NetworkViewEntry& GetEntry() { return m_Entry; }

private:
    // The manager the view is registered with, else the player's.
    NetworkManager* Manager() const;
    // Packs (or unpacks, as the packer reads) the observed component; false when its kind is
    // not one the engine synchronises.
    bool SerializeObserved(StatePacker& packer, Component& observed);
    void SendTo(const std::vector<const NetworkPlayerRecord*>& records, const BitStream& stream,
                PacketReliability reliability, const char* failure) const;

    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    PPtr<Component> m_Observed;
    NetworkViewEntry m_Entry;
    std::vector<uint8_t> m_SentState;
    std::vector<uint8_t> m_ReceivedState;
    // Kept between passes so that a pass allocates nothing once they are big enough.
    std::vector<uint8_t> m_NewState;
    BitStream m_Stream;
    std::vector<const NetworkPlayerRecord*> m_UpdateList;
    std::vector<const NetworkPlayerRecord*> m_InitialList;
    bool m_InitialStateReceived = false;
};
