#include "Kits/TweenKit/TransformTweenProperties.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/TweenKit/TweenConfig.h"
#include "Kits/TweenKit/TweenProperty.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Kits
{
namespace
{
// The target's transform; null with the reason when there is none to tween.
KestoEngine::Transform* TransformOf(lintra::Object* target, TweenAccess& access)
{
    auto* object = lintra::As<KestoEngine::Object>(target);
    if (object == nullptr)
    {
        access = TweenAccess::NoProperty;
        return nullptr;
    }
    if (!KestoEngine::Object::op_Implicit(object))
    {
        access = TweenAccess::TargetGone;
        return nullptr;
    }
    access = TweenAccess::Done;
    if (auto* gameObject = lintra::As<KestoEngine::GameObject>(object))
        return gameObject->get_transform();
    if (auto* component = lintra::As<KestoEngine::Component>(object))
        return component->get_transform();
    access = TweenAccess::NoProperty;
    return nullptr;
}

template <KestoEngine::Vector3 (KestoEngine::Transform::*Get)(), void (KestoEngine::Transform::*Set)(KestoEngine::Vector3)>
struct TransformVector
{
    static TweenAccess Read(lintra::Object* target, TweenValue& value)
    {
        TweenAccess access = TweenAccess::Done;
        KestoEngine::Transform* transform = TransformOf(target, access);
        if (transform == nullptr)
            return access;
        const KestoEngine::Vector3 vector = (transform->*Get)();
        value.values[0] = vector.x;
        value.values[1] = vector.y;
        value.values[2] = vector.z;
        return TweenAccess::Done;
    }

    static TweenAccess Write(lintra::Object* target, const TweenValue& value)
    {
        TweenAccess access = TweenAccess::Done;
        KestoEngine::Transform* transform = TransformOf(target, access);
        if (transform == nullptr)
            return access;
        (transform->*Set)(KestoEngine::Vector3{value.values[0], value.values[1], value.values[2]});
        return TweenAccess::Done;
    }
};

using Position = TransformVector<&KestoEngine::Transform::get_position, &KestoEngine::Transform::set_position>;
using Scale = TransformVector<&KestoEngine::Transform::get_localScale, &KestoEngine::Transform::set_localScale>;
} // namespace

void RegisterTransformTweenProperties()
{
    RegisterTweenProperty(TweenProperty{"position", 3, &Position::Read, &Position::Write});
    RegisterTweenProperty(TweenProperty{"scale", 3, &Scale::Read, &Scale::Write});
}

void LinkTweenClasses()
{
}

void RegisterTweenKit()
{
    LinkTweenClasses();
    RegisterTransformTweenProperties();
}
} // namespace Kits
