#pragma once

#include "Modules/Network/NetworkPlayerRecord.h"
#include "Modules/Network/NetworkViewEntry.h"
#include "Modules/Network/NetworkViewID.h"

#include "Kits/NetKit/BitStream.h"
#include "Kits/NetKit/MessageIdentifiers.h"
#include "Kits/NetKit/RakPeer.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>
#include <string>
#include <vector>

class StatePacker;

// Ties a game object to the network: carries its view ID and sends the state of one observed
// component (a transform, a rigidbody, a legacy animation or a script that packs itself) to the
// players that should see it. The first message to each player is the whole state (128), later ones updates (127),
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
    // Hands the script layer RegisterRPCName for the names of the scripts' RPC methods.
    static void InitializeClass();

    // Remote calls. A script method name becomes a call every manager's peer knows.
    static void RegisterRPCName(const char* name);
    static const std::vector<std::string>& GetRegisteredRPCNames();
    // The kit's handler of every script call: reads the block's header, passes a call for a
    // chosen player on, else relays and runs it on this view's game object.
    static void ReceiveRPC(const RpcCall& call);
    // Sends a call of the script method `name` of this view's game object. The mode's low bits
    // pick the target (0 the server, 1 all others, 2 all, 3 the player `targetPlayer`), 4 has
    // the server keep it for later players; `arguments` holds the values as the method's
    // declared parameters read them. False when nothing could be sent.
    bool RPC(const char* name, int32_t mode, const BitStream& arguments, int32_t targetPlayer = -1);

    // Initial state to players that never had it, updates to the others: broadcast sends to
    // every player but the target, else to the target alone.
    void SendState(const PeerAddress& target, bool broadcast);
    void SendStateToAll() { SendState(m_Entry.owner, true); }
    // Writes the message header and the observed state; whether anything changed.
    bool PackState(BitStream& stream, std::vector<uint8_t>* newState, const std::vector<uint8_t>* previous,
                   uint8_t identifier);
    // The state part of a 127 or 128, the stream just past the view ID; the timestamp in
    // seconds (-1.0 without one) and the sending player go to an observed script.
    void ReceiveState(BitStream& stream, double timestamp, uint8_t identifier, int32_t sender = -1);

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

    // The manager the view is registered with, else the player's.
    NetworkManager* Manager() const;

private:
    // Packs (or unpacks, as the packer reads) the observed component, a script through its
    // OnSerializeNetworkView; false when its kind is not one the engine synchronises.
    bool SerializeObserved(StatePacker& packer, Component& observed, double timestamp, int32_t sender);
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
