#include "Runtime/UI/CanvasGroup.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/UI/Canvas.h"

#include <algorithm>

namespace
{
// An awake with both of these mode bits leaves the subtree untold.
constexpr int32_t kQuietAwakeModes = 1 | 4;

void OnGroupParentChangedMessage(Object* receiver, int32_t, const MessagePayload&)
{
    static_cast<CanvasGroup*>(receiver)->NotifyGroupChanged();
}

Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}
} // namespace

KESTO_IMPLEMENT_OBJECT_TRANSFERS(CanvasGroup)

void CanvasGroup::InitializeClass()
{
    if (GetMessageHandlerTable() != nullptr)
        RegisterMessageHandler(kClassID, kOnTransformParentChanged, &OnGroupParentChangedMessage,
                               kOnTransformParentChanged.parameterKind);
}

void CanvasGroup::RegisterClassCallbacks()
{
    ClassRegistration<CanvasGroup>::RegisterClassCallbacks(&CanvasGroup::InitializeClass);
}

void CanvasGroup::Awaken(AwakeMode mode)
{
    Behaviour::Awaken(mode);
    if ((static_cast<int32_t>(mode) & kQuietAwakeModes) != kQuietAwakeModes)
        NotifyGroupChanged();
}

void CanvasGroup::CheckConsistency()
{
    Behaviour::CheckConsistency();
    m_Alpha = std::clamp(m_Alpha, 0.0f, 1.0f);
}

void CanvasGroup::AddToManager()
{
    NotifyGroupChanged();
}

void CanvasGroup::RemoveFromManager()
{
    NotifyGroupChanged();
}

void CanvasGroup::NotifyGroupChanged()
{
    GameObject* gameObject = GetGameObject();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy())
        return;
    if (Transform* transform = gameObject->GetTransform())
        transform->BroadcastMessage(kOnCanvasGroupChanged, MessagePayload::None());
}

float GetGroupAlpha(Transform* start, Transform* stop, float inherited)
{
    float alpha = 1.0f;
    for (Transform* walk = start; walk != nullptr && walk != stop; walk = walk->GetParent())
    {
        GameObject* gameObject = walk->GetGameObject();
        auto* group = gameObject != nullptr ? static_cast<CanvasGroup*>(gameObject->FindComponentExact(CanvasGroup::kClassID))
                                            : nullptr;
        if (group == nullptr || !group->GetEnabled())
            continue;
        alpha *= group->GetAlpha();
        if (group->GetIgnoreParentGroups())
            return alpha;
    }
    return alpha * inherited;
}

float GetCanvasGroupAlpha(Canvas& canvas)
{
    Canvas* parent = canvas.GetParentCanvas();
    if (parent == nullptr)
        return GetGroupAlpha(TransformOf(canvas), nullptr, 1.0f);
    return GetGroupAlpha(TransformOf(canvas), TransformOf(*parent), GetCanvasGroupAlpha(*parent));
}
