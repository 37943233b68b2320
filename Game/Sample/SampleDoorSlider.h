#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The script on the sample's sliding door, a carving navigation obstacle: every Update it moves
// its transform along z at a fixed speed, turning back after each length of travel, so the door
// crosses the navigation walker's way. The obstacle carves where the transform goes by itself.
namespace Sample
{
struct DoorSlider : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(DoorSlider, KestoEngine::MonoBehaviour)

    // Units per second along z, and how far it goes before it turns.
    static constexpr float kSpeed = 2.0f;
    static constexpr float kTravel = 10.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, float, travelled)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, returning)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleDoorSlider();
} // namespace Sample
