#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Vector2.h"

#include <vector>

struct dfSprite;

namespace KestoEngine
{
struct AudioClip;
struct ParticleSystem;
}

// On the droplet prefab: one matched slide's droplet. It rises from below the screen to the droplet
// button and waits there (state 0); a tap flies it to its potion bottle with a trail of particles
// (1); a full bottle refuses it and it falls away (2); otherwise the bottle absorbs it, spinning
// and shrinking (3). One potion's worth is added on arrival.
namespace Game
{
struct WorldManager;

struct DropletAwardController : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(DropletAwardController, KestoEngine::MonoBehaviour)

    static constexpr const char* kTag = "DropletReward";
    enum State : int32_t
    {
        kWaiting = 0,
        kFlying = 1,
        kBottleFull = 2,
        kAbsorbed = 3,
    };

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, homeTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::Vector2, potionTarget)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, movmentSpeed)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, state)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, potionType)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, pParticlePreFab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, pParticle)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::ParticleSystem*, ps)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, worldmanager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, wm)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, dfs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, ring)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, isFalling)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, fallpower)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, fallgrav)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, scalepower)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, scaledeg)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, scale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, rotationalvec)
    // Played when the bottle takes the droplet.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::AudioClip*, arrivalSound)
    // Set when an expired countdown already credited this lives droplet: its arrival adds nothing.
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, credited)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setPotiontype, int32_t id)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, getPotionType)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, gotoPotion)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, atTarget)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, activateParticles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, contorlParticles)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, contollParticleColour)

    // Every object tagged as a droplet, waiting or in flight.
    static std::vector<KestoEngine::GameObject*> Tagged();
    // The trail's colour of a kind before its random offsets (alpha 0 for an unknown kind).
    static KestoEngine::Color BaseColour(int32_t kind);

    // Where the trail stands for the droplet's GUI position, `shift` added to its x.
    KestoEngine::Vector3 TrailPoint(float shift);
    // Moves a step of `t` from the droplet's position towards the target, in two dimensions.
    void Approach(KestoEngine::Vector2 target, float t);
    void FindWorld();
};
} // namespace Game

// The classes of the fields above, complete for every file that includes this one.
#include "Game/World/WorldManager.h"
#include "Kits/GuiKit/dfSprite.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "ScriptingAPI/Particles/ParticleSystem.h"
