#include "Game/Sample/SampleEventTap.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UI/Core/GraphicRaycaster.h"
#include "UI/Core/Image.h"
#include "UI/EventSystems/EventSystem.h"
#include "UI/EventSystems/EventTrigger.h"
#include "UI/EventSystems/PhysicsRaycaster.h"
#include "UI/EventSystems/TouchInputModule.h"

namespace Sample
{
namespace
{
using KestoEngine::EventSystems::EventTrigger;
using KestoEngine::EventSystems::EventTriggerType;

KestoEngine::GameObject* NewUIObject(const char* name)
{
    auto* object = lintra::New<KestoEngine::GameObject>(&lintra::ClassStorage<KestoEngine::GameObject>());
    object->ctor(lintra::NewStringUTF8(name));
    object->AddComponent(lintra::NewStringUTF8("RectTransform"));
    return object;
}

void Log(EventTrigger* trigger, EventTriggerType id, const char* text)
{
    EventTrigger::Entry* entry = EventTrigger::Entry::New();
    entry->eventID = id;
    entry->callback->AddListener(System::DelegateFromLambda<KestoEngine::Events::KestoAction<KestoEngine::EventSystems::BaseEventData*>>(
        [trigger, text](KestoEngine::EventSystems::BaseEventData*) { KestoEngine::Debug::Log(SampleLine(trigger, text)); }));
    trigger->delegates->Add(entry);
}
} // namespace

void AddSampleEventTap(KestoEngine::UI::Image* gallery, KestoEngine::UI::Image* over)
{
    KestoEngine::GameObject* systemObject = NewUIObject("Event System");
    systemObject->AddComponent<KestoEngine::EventSystems::EventSystem>();
    systemObject->AddComponent<KestoEngine::EventSystems::TouchInputModule>();
    gallery->get_transform()->get_parent()->get_gameObject()->AddComponent<KestoEngine::UI::GraphicRaycaster>();

    // Clear, so that the frame shows what it showed before; it is still hit.
    KestoEngine::GameObject* tapObject = NewUIObject("Tap Image");
    tapObject->get_transform()->SetParent(over->get_transform(), false);
    auto* tap = tapObject->AddComponent<KestoEngine::UI::Image>();
    tap->set_color(KestoEngine::Color(1.0f, 1.0f, 1.0f, 0.0f));
    tap->get_rectTransform()->set_sizeDelta(KestoEngine::Vector2(60.0f, 60.0f));
    auto* trigger = tapObject->AddComponent<EventTrigger>();
    trigger->delegates = lintra::List<EventTrigger::Entry*>::New();
    Log(trigger, EventTriggerType::PointerEnter, "enter");
    Log(trigger, EventTriggerType::PointerDown, "down");
    Log(trigger, EventTriggerType::InitializePotentialDrag, "initialize potential drag");
    Log(trigger, EventTriggerType::PointerUp, "up");
    Log(trigger, EventTriggerType::PointerClick, "click");
    Log(trigger, EventTriggerType::PointerExit, "exit");

    // The scene's colliders take part too: the main camera casts the pointer into them, and the
    // right tile's box collider hears a click.
    KestoEngine::GameObject* camera = KestoEngine::GameObject::Find(lintra::NewStringUTF8("Main Camera"));
    KestoEngine::GameObject* tile = KestoEngine::GameObject::Find(lintra::NewStringUTF8("Tile Right"));
    if (!KestoEngine::Object::op_Implicit(camera) || !KestoEngine::Object::op_Implicit(tile))
        return;
    camera->AddComponent<KestoEngine::EventSystems::PhysicsRaycaster>();
    auto* tileTrigger = tile->AddComponent<EventTrigger>();
    tileTrigger->delegates = lintra::List<EventTrigger::Entry*>::New();
    Log(tileTrigger, EventTriggerType::PointerClick, "click through the physics raycaster");
}
} // namespace Sample
