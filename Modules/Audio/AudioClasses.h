#pragma once

#include "Modules/Audio/AudioBehaviour.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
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

template <>
struct ClassType<AudioBehaviour::kClassID>
{
    using type = AudioBehaviour;
};

template <>
struct ClassType<AudioListener::kClassID>
{
    using type = AudioListener;
};

template <>
struct ClassType<AudioSource::kClassID>
{
    using type = AudioSource;
};
