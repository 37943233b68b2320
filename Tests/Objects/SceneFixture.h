#pragma once
// Small scenes of game objects with transforms and recording components, with message tables
// built for the recording classes.
#include "Runtime/Objects/BareClasses.h"
#include "Runtime/Objects/ClassType.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/UI/UIClasses.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

// Type-tree children are a list.
inline const TypeTree& NthChild(const TypeTree& node, size_t index)
{
    return *std::next(node.m_Children.begin(), static_cast<std::ptrdiff_t>(index));
}

// What reached a recording component, in order.
struct SceneEvent
{
    int32_t instanceID;
    std::string what;
    int32_t value;
};

inline std::vector<SceneEvent>& SceneEvents()
{
    static std::vector<SceneEvent> events;
    return events;
}

// A MeshFilter (class 33) that records its awakenings, deactivations and messages.
class Probe : public BareClass<33>
{
public:
    Probe(MemoryLabel label, ObjectCreationMode mode) : BareClass<33>(label, mode) {}
    void Awaken(AwakeMode mode) override
    {
        BareClass<33>::Awaken(mode);
        SceneEvents().push_back({GetInstanceID(), "Awaken", static_cast<int32_t>(mode)});
    }
    void Deactivate(int32_t mode) override
    {
        SceneEvents().push_back({GetInstanceID(), "Deactivate", mode});
        if (onDeactivate)
            onDeactivate(this);
    }
    std::function<void(Probe*)> onDeactivate;
};

inline void RecordMessage(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    const MessageHandlerTable* table = GetMessageHandlerTable();
    SceneEvents().push_back(
        {receiver->GetInstanceID(), table->GetMessageName(messageID), payload.kind == kMessageParameterInt ? payload.value.intValue : 0});
}

class SceneTest : public ::testing::Test
{
public:
    static constexpr int32_t kProbeClassID = 33;

protected:
    void SetUp() override
    {
        GameObject::InitializeClass();
        CreateMessageTables();
        // The rect transform follows its transform's changes, as in the engine.
        RectTransform::InitializeClass();
        for (const MessageDefinition* definition :
             {&kOnTransformChanged, &kOnTransformParentChanged, &kOnBeforeTransformParentChanged,
              &kOnTransformChildrenChanged, &kOnLayersChanged})
            RegisterMessageHandler(kProbeClassID, *definition, &RecordMessage, definition->parameterKind);
        BuildMessageTables();
        SceneEvents().clear();
    }

protected:
    void TearDown() override
    {
        m_Made.DeleteAll();
        GameObject::CleanupClass();
        SceneEvents().clear();
    }

    template <class T>
    T* Make()
    {
        return m_Made.Make<T>();
    }

    // A game object with a transform (under the parent, local values kept) and optionally a
    // probe, awakened as a loaded scene would be, then activated when asked.
    GameObject* MakeObject(const char* name, GameObject* parent = nullptr, bool active = true, bool probe = true)
    {
        GameObject* gameObject = Make<GameObject>();
        gameObject->SetName(name);
        Transform* transform = Make<Transform>();
        gameObject->AddComponentEntry(transform);
        if (probe)
            gameObject->AddComponentEntry(Make<Probe>());
        if (parent != nullptr)
            transform->SetParent(parent->GetTransform(), kDisableTransformMessages);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        for (size_t i = 0; i < gameObject->GetComponentCount(); ++i)
            gameObject->GetComponentAtIndex(i)->Awaken(AwakeMode::LoadedOnDemand);
        if (active)
            gameObject->SetActive(true);
        return gameObject;
    }

public:
    void Forget(Object* object) { m_Made.Forget(object); }

    static Probe* ProbeOf(GameObject* gameObject) { return static_cast<Probe*>(gameObject->FindComponentExact(kProbeClassID)); }

    // The events of one kind, as (instance ID, value) pairs.
    static std::vector<std::pair<int32_t, int32_t>> EventsNamed(const std::string& what)
    {
        std::vector<std::pair<int32_t, int32_t>> found;
        for (const SceneEvent& event : SceneEvents())
        {
            if (event.what == what)
                found.emplace_back(event.instanceID, event.value);
        }
        return found;
    }

    MadeObjects m_Made;
};
