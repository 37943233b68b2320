#pragma once

// Network views on game objects of their own, registered with the managers of a loopback test.
#include "Tests/Network/NetworkTestFixture.h"

#include "Modules/Network/NetworkView.h"

#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/Transform.h"

class NetworkViewTest : public NetworkTest
{
protected:
    void TearDown() override
    {
        for (GameObject* gameObject : gameObjects)
            DestroyObjectChecked(gameObject, true);
        NetworkTest::TearDown();
    }

    // A game object with a view registered with that manager, observing its transform.
    NetworkView& MakeView(NetworkManager& manager, const NetworkViewID& id, int32_t mode)
    {
        SetGlobalManager(kNetworkManagerSlot, &manager);
        GameObject* gameObject = CreateGameObjectWithComponents("Networked", "Transform", "NetworkView", nullptr);
        gameObjects.push_back(gameObject);
        auto* view = static_cast<NetworkView*>(gameObject->FindComponentDerivedFrom(NetworkView::kClassID));
        view->SetStateSynchronization(mode);
        view->SetViewID(id);
        SetGlobalManager(kNetworkManagerSlot, nullptr);
        return *view;
    }
    // A client whose view of that ID exists before it joins, as a scene's views do.
    NetworkView& JoinWithView(NetworkManager& server, const NetworkViewID& id, int32_t mode,
                              NetworkManager** joined = nullptr)
    {
        NetworkManager& client = MakeManager();
        NetworkView& view = MakeView(client, id, mode);
        EXPECT_EQ(client.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
        EXPECT_TRUE(PumpUntil([&] { return client.IsClient(); }));
        if (joined != nullptr)
            *joined = &client;
        return view;
    }
    static Transform& TransformOf(NetworkView& view) { return *view.GetGameObject()->GetTransform(); }

    // One send pass on every manager, then loopback time for the messages to land.
    void SendPass()
    {
        now += 1.0;
        PumpFrames(1);
        for (int i = 0; i < 20; ++i)
            PumpFrames(1);
    }
    static int Count(const ConsoleCapture& console, const std::string& text)
    {
        int count = 0;
        for (const ConsoleCapture::Print& print : console.Prints())
            count += print.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // Pumps until the client's view stands at x, or the cap.
    bool FollowsTo(NetworkView& view, float x)
    {
        for (int pass = 0; pass < 50; ++pass)
        {
            if (TransformOf(view).GetLocalPosition().x == x)
                return true;
            SendPass();
        }
        return false;
    }

    std::vector<GameObject*> gameObjects;
};

