#pragma once

#include "Modules/Audio/AudioBehaviour.h"
#include "Modules/Audio/AudioChorusFilter.h"
#include "Modules/Audio/AudioDistortionFilter.h"
#include "Modules/Audio/AudioEchoFilter.h"
#include "Modules/Audio/AudioFilter.h"
#include "Modules/Audio/AudioHighPassFilter.h"
#include "Modules/Audio/AudioLowPassFilter.h"
#include "Modules/Audio/AudioReverbFilter.h"
#include "Modules/Audio/AudioReverbZone.h"
#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioManager.h"
#include "Modules/Audio/AudioSource.h"
#include "Modules/Audio/WebCamTexture.h"
#include "Runtime/Objects/ClassType.h"

// The audio module's classes.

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

template <>
struct ClassType<AudioFilter::kClassID>
{
    using type = AudioFilter;
};

template <>
struct ClassType<AudioChorusFilter::kClassID>
{
    using type = AudioChorusFilter;
};

template <>
struct ClassType<AudioDistortionFilter::kClassID>
{
    using type = AudioDistortionFilter;
};

template <>
struct ClassType<AudioEchoFilter::kClassID>
{
    using type = AudioEchoFilter;
};

template <>
struct ClassType<AudioHighPassFilter::kClassID>
{
    using type = AudioHighPassFilter;
};

template <>
struct ClassType<AudioLowPassFilter::kClassID>
{
    using type = AudioLowPassFilter;
};

template <>
struct ClassType<AudioReverbFilter::kClassID>
{
    using type = AudioReverbFilter;
};

template <>
struct ClassType<AudioReverbZone::kClassID>
{
    using type = AudioReverbZone;
};

template <>
struct ClassType<WebCamTexture::kClassID>
{
    using type = WebCamTexture;
};
