#pragma once

// What the network drivers share: bytes handed to a manager's dispatch as one packet from the
// sender, through a copy the handlers may read as they like.

#include "Modules/Network/NetworkManager.h"
#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline void IgnoreNetworkMessage(const MessageDefinition&, const MessagePayload&, void*)
{
}

// A manager whose messages to the scripts go nowhere.
inline NetworkManager* NewQuietNetworkManager()
{
    auto* manager = new NetworkManager(kMemNetwork, ObjectCreationMode::Default);
    manager->SetMessageObserver(&IgnoreNetworkMessage, nullptr);
    return manager;
}

inline void FeedPacket(NetworkManager& manager, const PeerAddress& sender, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    RakPacket packet;
    packet.systemAddress = sender;
    packet.data = bytes.data();
    packet.length = static_cast<uint32_t>(bytes.size());
    packet.bitSize = packet.length * 8;
    manager.HandlePacket(packet);
}
