#include "Kits/TweenKit/TransformTweenProperties.h"

#include "Kits/Lintra/LintraCast.h"
#include "Kits/TweenKit/TweenConfig.h"
#include "Kits/TweenKit/TweenProperty.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace Kits
{
namespace
{
// The part of the target (a game object or any of its components) that holds a property, by
// the getter both have; null with the reason when there is none to tween.
template <class Part, Part* (KestoEngine::GameObject::*OfGameObject)(), Part* (KestoEngine::Component::*OfComponent)()>
Part* PartOf(lintra::Object* target, TweenAccess& access)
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
    Part* part = nullptr;
    if (auto* gameObject = lintra::As<KestoEngine::GameObject>(object))
        part = (gameObject->*OfGameObject)();
    else if (auto* component = lintra::As<KestoEngine::Component>(object))
        part = (component->*OfComponent)();
    access = part != nullptr ? TweenAccess::Done : TweenAccess::NoProperty;
    return part;
}

KestoEngine::Transform* TransformOf(lintra::Object* target, TweenAccess& access)
{
    return PartOf<KestoEngine::Transform, &KestoEngine::GameObject::get_transform, &KestoEngine::Component::get_transform>(
        target, access);
}

// A material the script holds itself, or the material of the target's renderer: the renderer's
// own copy as a script's renderer.material gives it, so that one object's colour changes alone.
KestoEngine::Material* MaterialOf(lintra::Object* target, TweenAccess& access)
{
    if (auto* material = lintra::As<KestoEngine::Material>(target))
    {
        const bool alive = KestoEngine::Object::op_Implicit(material);
        access = alive ? TweenAccess::Done : TweenAccess::TargetGone;
        return alive ? material : nullptr;
    }
    KestoEngine::Renderer* renderer =
        PartOf<KestoEngine::Renderer, &KestoEngine::GameObject::get_renderer, &KestoEngine::Component::get_renderer>(
            target, access);
    if (renderer == nullptr)
        return nullptr;
    KestoEngine::Material* material = renderer->get_material();
    if (material == nullptr)
        access = TweenAccess::NoProperty;
    return material;
}

// A property of a part of the target: Of finds the part (null with the reason), Get and Put move
// the value between the part and the tween's floats.
template <auto Of, auto Get, auto Put>
struct PartProperty
{
    static TweenAccess Read(lintra::Object* target, TweenValue& value)
    {
        TweenAccess access = TweenAccess::Done;
        auto* part = Of(target, access);
        if (part == nullptr)
            return access;
        Get(*part, value);
        return TweenAccess::Done;
    }

    static TweenAccess Write(lintra::Object* target, const TweenValue& value)
    {
        TweenAccess access = TweenAccess::Done;
        auto* part = Of(target, access);
        if (part == nullptr)
            return access;
        Put(*part, value);
        return TweenAccess::Done;
    }
};

template <KestoEngine::Vector3 (KestoEngine::Transform::*Get)()>
void GetVector(KestoEngine::Transform& transform, TweenValue& value)
{
    const KestoEngine::Vector3 vector = (transform.*Get)();
    value.values[0] = vector.x;
    value.values[1] = vector.y;
    value.values[2] = vector.z;
}

template <void (KestoEngine::Transform::*Set)(KestoEngine::Vector3)>
void PutVector(KestoEngine::Transform& transform, const TweenValue& value)
{
    (transform.*Set)(KestoEngine::Vector3{value.values[0], value.values[1], value.values[2]});
}

void GetColor(KestoEngine::Material& material, TweenValue& value)
{
    const KestoEngine::Color color = material.get_color();
    value.values[0] = color.r;
    value.values[1] = color.g;
    value.values[2] = color.b;
    value.values[3] = color.a;
}

void PutColor(KestoEngine::Material& material, const TweenValue& value)
{
    material.set_color(KestoEngine::Color{value.values[0], value.values[1], value.values[2], value.values[3]});
}

using Position = PartProperty<&TransformOf, &GetVector<&KestoEngine::Transform::get_position>,
                              &PutVector<&KestoEngine::Transform::set_position>>;
using Scale = PartProperty<&TransformOf, &GetVector<&KestoEngine::Transform::get_localScale>,
                           &PutVector<&KestoEngine::Transform::set_localScale>>;
using MaterialColor = PartProperty<&MaterialOf, &GetColor, &PutColor>;
} // namespace

void RegisterTransformTweenProperties()
{
    RegisterTweenProperty(TweenProperty{"position", 3, &Position::Read, &Position::Write});
    RegisterTweenProperty(TweenProperty{"scale", 3, &Scale::Read, &Scale::Write});
    RegisterTweenProperty(TweenProperty{"_Color", 4, &MaterialColor::Read, &MaterialColor::Write});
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
