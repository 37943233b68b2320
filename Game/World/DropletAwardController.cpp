#include "Game/World/DropletAwardController.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/WorldAudio.h"
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfSprite.h"
#include "ScriptingAPI/Application/Random.h"
#include "ScriptingAPI/Application/Screen.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"

#include <algorithm>

namespace Game
{
// clang-format off
LINTRA_CLASS(DropletAwardController, "Assembly-CSharp.dll", "", "DropletAwardController", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

namespace
{
constexpr float kStartDepth = -2.5f;
constexpr float kArrivalDistance = 0.2f;
constexpr float kFallStartDistance = 0.06f;
constexpr float kHomeShift = -0.15f;
// The trail stands under the middle of the drop sprite (which stands right of the droplet's point)
// and this far before the world camera.
constexpr float kTrailShift = 0.148f;
constexpr float kTrailDepth = 100.0f;
constexpr float kDropHalfHeight = 0.048f;

KestoEngine::Vector2 Flat(KestoEngine::Vector3 point)
{
    return KestoEngine::Vector2(point.x, point.y);
}

KestoEngine::Vector2 PositionOf(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(name));
    return object != nullptr ? Flat(object->get_transform()->get_position()) : KestoEngine::Vector2(0.0f, 0.0f);
}

dfSprite* SpriteAt(KestoEngine::GameObject* root, const std::string& child)
{
    KestoEngine::Transform* parent = root->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        KestoEngine::GameObject* object = parent->GetChild(i)->get_gameObject();
        if (GameUtf8(object->get_name()) == child)
            return object->GetComponent<dfSprite>();
    }
    return nullptr;
}
} // namespace

void DropletAwardController::ctor()
{
    MonoBehaviour::ctor();
    movmentSpeed = 2.0f;
    potionType = -1;
    fallpower = 0.02f;
    fallgrav = 0.001f;
    scalepower = 0.001f;
    scaledeg = 0.001f;
    scale = 1.0f;
}

std::vector<KestoEngine::GameObject*> DropletAwardController::Tagged()
{
    std::vector<KestoEngine::GameObject*> result;
    lintra::ArrayOf<KestoEngine::GameObject*>* found = KestoEngine::GameObject::FindGameObjectsWithTag(GameText(kTag));
    for (int32_t i = 0; found != nullptr && i < found->Length(); ++i)
        result.push_back(found->At(i));
    return result;
}

KestoEngine::Color DropletAwardController::BaseColour(int32_t kind)
{
    switch (kind)
    {
    case 0:
        return KestoEngine::Color(0.7f, 0.7f, 0.7f, 0.5f);
    case 1:
        return KestoEngine::Color(1.0f, 0.0f, 0.0f, 0.5f);
    case 2:
        return KestoEngine::Color(0.0f, 0.6f, 1.0f, 0.5f);
    case 3:
        return KestoEngine::Color(0.0f, 1.0f, 0.0f, 0.5f);
    default:
        return KestoEngine::Color(1.0f, 1.0f, 1.0f, 0.0f);
    }
}

void DropletAwardController::FindWorld()
{
    if (wm != nullptr)
        return;
    worldmanager = KestoEngine::GameObject::Find(GameText("World Manager"));
    wm = worldmanager != nullptr ? worldmanager->GetComponent<WorldManager>() : nullptr;
}

void DropletAwardController::Start()
{
    homeTarget = PositionOf("DropletButton") + KestoEngine::Vector2(kHomeShift, 0.0f);
    // A droplet tapped in the frame it was made is already on its way.
    if (state == kWaiting)
        get_transform()->set_position(KestoEngine::Vector3(homeTarget.x, kStartDepth, 0.0f));
    FindWorld();
}

void DropletAwardController::setPotiontype(int32_t id)
{
    if (id < 0)
        return;
    potionType = id;
    const std::string bottle = "Potion " + std::to_string(id);
    potionTarget = PositionOf(bottle.c_str());
    for (int32_t kind = 0; kind < 4; ++kind)
        if (dfSprite* drop = SpriteAt(get_gameObject(), "Drop " + std::to_string(kind)))
            drop->set_IsVisible(kind == id);
    dfs = SpriteAt(get_gameObject(), "Drop " + std::to_string(id));
    ring = SpriteAt(get_gameObject(), "RingPiece");
    // Made in the frame before its Start: the home is where Start will put it.
    homeTarget = PositionOf("DropletButton") + KestoEngine::Vector2(kHomeShift, 0.0f);
    get_transform()->set_position(KestoEngine::Vector3(homeTarget.x, kStartDepth, 0.0f));
}

int32_t DropletAwardController::getPotionType()
{
    return potionType;
}

void DropletAwardController::Approach(KestoEngine::Vector2 target, float t)
{
    const KestoEngine::Vector3 at = get_transform()->get_position();
    const KestoEngine::Vector2 next = KestoEngine::Vector2::Lerp(Flat(at), target, t);
    get_transform()->set_position(KestoEngine::Vector3(next.x, next.y, at.z));
}

void DropletAwardController::Update()
{
    contorlParticles();
    const float step = KestoEngine::Time::get_deltaTime() * movmentSpeed;
    KestoEngine::Transform* transform = get_transform();
    switch (state)
    {
    case kWaiting:
        Approach(homeTarget, step * 4.0f);
        break;
    case kFlying:
        Approach(potionTarget, step);
        if (KestoEngine::Vector2::Distance(Flat(transform->get_position()), potionTarget) < kArrivalDistance)
            atTarget();
        break;
    case kBottleFull:
        if (!isFalling)
        {
            Approach(potionTarget, step);
            if (KestoEngine::Vector2::Distance(Flat(transform->get_position()), potionTarget) < kFallStartDistance)
            {
                isFalling = true;
                if (ring != nullptr)
                    ring->set_IsVisible(false);
            }
            break;
        }
        if (dfs != nullptr)
        {
            dfs->set_Color(KestoEngine::Color32(KestoEngine::Color(0.8f, 0.8f, 0.8f, 1.0f)));
            dfs->set_Opacity(dfs->get_Opacity() - 0.001f);
        }
        fallpower -= fallgrav;
        transform->set_position(transform->get_position() + KestoEngine::Vector3(0.0f, fallpower, 0.0f));
        transform->set_localEulerAngles(KestoEngine::Vector3(0.0f, 0.0f, fallpower * 1000.0f));
        if (transform->get_position().y < kStartDepth)
        {
            KestoEngine::Object::Destroy(get_gameObject());
            return;
        }
        break;
    case kAbsorbed:
    {
        Approach(potionTarget, step * 2.0f);
        rotationalvec += scale * -20.0f;
        transform->set_localEulerAngles(KestoEngine::Vector3(0.0f, 0.0f, rotationalvec));
        scale -= scaledeg;
        scaledeg += scalepower;
        if (scale < -10.0f)
        {
            KestoEngine::Object::Destroy(get_gameObject());
            return;
        }
        const float shown = std::max(scale, 0.0f);
        transform->set_localScale(KestoEngine::Vector3(shown, shown, shown));
        break;
    }
    default:
        break;
    }
    contollParticleColour();
}

void DropletAwardController::gotoPotion()
{
    state = kFlying;
    get_gameObject()->set_name(GameText("is_Animating"));
    get_transform()->set_position(KestoEngine::Vector3(homeTarget.x, homeTarget.y, 0.0f));
    activateParticles();
    if (ps != nullptr)
        ps->set_simulationSpace(KestoEngine::ParticleSystemSimulationSpace::World);
}

void DropletAwardController::atTarget()
{
    FindWorld();
    bool ok = true;
    if (credited)
        GameLog("[World] The lives droplet was credited when the countdown ended: its arrival adds nothing");
    else if (wm != nullptr && potionType >= 0)
        ok = wm->updatePotionToNextLevel(potionType);
    if (ps != nullptr)
        ps->set_loop(false);
    state = ok ? kAbsorbed : kBottleFull;
    if (ok && wm != nullptr && wm->audioContoller != nullptr && arrivalSound != nullptr)
        wm->audioContoller->PlayEffect(arrivalSound, "arrivalSound");
}

KestoEngine::Vector3 DropletAwardController::TrailPoint(float shift)
{
    const KestoEngine::Vector3 at = get_transform()->get_position();
    const float width = static_cast<float>(KestoEngine::Screen::get_width());
    const float height = static_cast<float>(KestoEngine::Screen::get_height());
    // The GUI spans 2 units of height and width / height * 2 of width about the screen's middle.
    const float x = at.x + shift;
    const float y = at.y - kDropHalfHeight;
    const KestoEngine::Vector3 screen(0.5f * (x * height + width), height * (y + 1.0f) * 0.5f, kTrailDepth);
    KestoEngine::Camera* camera = KestoEngine::Camera::get_main();
    return camera != nullptr ? camera->ScreenToWorldPoint(screen) : at;
}

void DropletAwardController::activateParticles()
{
    if (pParticlePreFab == nullptr || pParticle != nullptr)
        return;
    pParticle = lintra::As<KestoEngine::GameObject>(KestoEngine::Object::Instantiate(pParticlePreFab));
    if (pParticle == nullptr)
        return;
    pParticle->get_transform()->set_parent(get_transform());
    pParticle->get_transform()->set_position(TrailPoint(kTrailShift));
    ps = pParticle->GetComponent<KestoEngine::ParticleSystem>();
    if (ps != nullptr)
        ps->set_simulationSpace(KestoEngine::ParticleSystemSimulationSpace::Local);
    contollParticleColour();
}

void DropletAwardController::contorlParticles()
{
    if (pParticle != nullptr)
        pParticle->get_transform()->set_position(TrailPoint(kTrailShift));
}

void DropletAwardController::contollParticleColour()
{
    if (ps == nullptr)
        return;
    const KestoEngine::Color base = BaseColour(potionType);
    const float jitter = potionType == 0 ? 0.5f : 0.2f;
    ps->set_startColor(KestoEngine::Color(base.r + KestoEngine::Random::Range(-jitter, jitter),
                                          base.g + KestoEngine::Random::Range(-jitter, jitter),
                                          base.b + KestoEngine::Random::Range(-jitter, jitter), base.a));
}
} // namespace Game
