#pragma once

#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioManager.h"
#include "Runtime/Objects/ClassType.h"

// The audio module's classes; the others of the module stay bare until they are built.

template <>
struct ClassType<AudioManager::kClassID>
{
    using type = AudioManager;
};

template <>
struct ClassType<AudioClip::kClassID>
{
    using type = AudioClip;
};
