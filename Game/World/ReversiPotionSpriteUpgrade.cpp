#include "Game/World/ReversiPotionSpriteUpgrade.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ReversiPotionSpriteUpgrade, "Assembly-CSharp.dll", "", "ReversiPotionSpriteUpgrade", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
constexpr float kRiseSpeed = 2.0f;
constexpr float kRisingUntil = 2.0f;
constexpr float kGoneAt = 4.0f;
constexpr float kGrowth = 2.1f;
} // namespace

void ShowSpriteOf(KestoEngine::Component& owner, lintra::ArrayOf<KestoEngine::Sprite*>* sprites, int32_t id)
{
    KestoEngine::SpriteRenderer* renderer = owner.GetComponent<KestoEngine::SpriteRenderer>();
    if (renderer == nullptr)
        return;
    const bool known = sprites != nullptr && id >= 0 && id < sprites->Length();
    if (!known)
        GameWarning("[World] potion sprite " + std::to_string(id) + " is not among the " +
                    std::to_string(sprites != nullptr ? sprites->Length() : 0) + " sprites");
    renderer->set_sprite(known ? sprites->At(id) : nullptr);
}

void ReversiPotionSpriteUpgrade::Start()
{
    KestoEngine::Transform* transform = get_transform();
    startPos = transform->get_position();
    startScale = transform->get_localScale();
    transform->set_localScale(KestoEngine::Vector3(0.0f, 0.0f, 0.0f));
}

void ReversiPotionSpriteUpgrade::Update()
{
    const float delta = KestoEngine::Time::get_deltaTime();
    KestoEngine::Transform* transform = get_transform();
    if (KestoEngine::Camera* camera = KestoEngine::Camera::get_main())
        transform->set_rotation(camera->get_transform()->get_rotation());
    upfactor += kRiseSpeed * delta;
    if (upfactor < kRisingUntil)
    {
        KestoEngine::Vector3 position = transform->get_position();
        position.y += upfactor;
        transform->set_position(position);
    }
    if (upfactor > kGoneAt)
    {
        KestoEngine::Object::Destroy(get_gameObject());
        return;
    }
    transform->set_localScale(KestoEngine::Vector3::Lerp(transform->get_localScale(), startScale, kGrowth * delta));
}

void ReversiPotionSpriteUpgrade::changeSprite(int32_t id)
{
    ShowSpriteOf(*this, Sprites, id);
}
} // namespace Game
