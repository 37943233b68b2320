#pragma once

// Network managers of one process talking over 127.0.0.1, a time manager on a clock the test
// moves, and what the managers told the scripts.
#include "Modules/Network/NetworkManager.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ScriptMessage
{
    std::string name;
    int32_t value;
};

// A packet as the kit hands it up, from the sender.
struct CraftedPacket
{
    std::vector<uint8_t> bytes;
    RakPacket packet;
    CraftedPacket(const PeerAddress& sender, const BitStream& stream)
        : bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed())
    {
        packet.systemAddress = sender;
        packet.data = bytes.data();
        packet.length = static_cast<uint32_t>(bytes.size());
        packet.bitSize = packet.length * 8;
    }
};

class NetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        time = static_cast<TimeManager*>(
            ClassRegistry::CreateObject(TimeManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        SetGlobalManager(kTimeManagerSlot, time);
        time->SetRealtimeClock(RealtimeClock{&VirtualNow, this});
        time->Awaken(AwakeMode::ManagerFromCode);
        time->ResetTime();
    }
    void TearDown() override
    {
        for (NetworkManager* manager : managers)
            DeleteObject(manager);
        SetGlobalManager(kTimeManagerSlot, nullptr);
        DeleteObject(time);
    }

    static double VirtualNow(void* user) { return static_cast<NetworkTest*>(user)->now; }

    NetworkManager& MakeManager()
    {
        auto* manager = static_cast<NetworkManager*>(
            ClassRegistry::CreateObject(NetworkManager::kClassID, 0, kMemManager, ObjectCreationMode::Default));
        manager->Awaken(AwakeMode::ManagerFromCode);
        manager->SetMessageObserver(&Observe, this);
        managers.push_back(manager);
        return *manager;
    }
    NetworkManager& MakeServer(int32_t connections = 8)
    {
        NetworkManager& server = MakeManager();
        EXPECT_EQ(server.InitializeServer(connections, 0), 0);
        return server;
    }
    // A client that has finished the handshake with the server.
    NetworkManager& MakeClient(NetworkManager& server)
    {
        NetworkManager& client = MakeManager();
        EXPECT_EQ(client.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
        EXPECT_TRUE(PumpUntil([&] { return client.IsClient(); }));
        return client;
    }

    static void Observe(const MessageDefinition& message, const MessagePayload& payload, void* user)
    {
        static_cast<NetworkTest*>(user)->messages.push_back({message.name, payload.value.intValue});
    }
    int CountMessages(const std::string& name, int32_t value) const
    {
        int count = 0;
        for (const ScriptMessage& message : messages)
            count += message.name == name && message.value == value ? 1 : 0;
        return count;
    }

    // Runs every manager's frame until the condition holds; loopback answers within a few
    // passes, the cap only ends a broken exchange.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline)
        {
            for (NetworkManager* manager : managers)
                manager->NetworkUpdate();
            if (condition())
                return true;
        }
        return false;
    }

    void PumpFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
            for (NetworkManager* manager : managers)
                manager->NetworkUpdate();
    }

    TimeManager* time = nullptr;
    double now = 0.0;
    std::vector<NetworkManager*> managers;
    std::vector<ScriptMessage> messages;
};
