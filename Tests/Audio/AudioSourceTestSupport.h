#pragma once

#include "Modules/Audio/AudioClip.h"
#include "Modules/Audio/AudioListener.h"
#include "Modules/Audio/AudioSource.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Tests/Audio/AudioTestSupport.h"
#include "Tests/AudioKit/SoundFixtures.h"

#include <vector>

// A started audio manager with game objects carrying sources and listeners, destroyed before
// the manager goes.
class AudioSourceTest : public AudioManagerTest
{
protected:
    void TearDown() override
    {
        for (auto it = gameObjects.rbegin(); it != gameObjects.rend(); ++it)
            DestroyObjectChecked(*it, true);
        gameObjects.clear();
        AudioManagerTest::TearDown();
    }

    GameObject& MakeGameObject(const char* name, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "Transform", nullptr);
        gameObjects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(position);
        return *gameObject;
    }

    // A source that does not play on awake (it would play nothing without a clip anyway).
    AudioSource& MakeSource(const Vector3f& position = Vector3f::zero, const char* name = "Source")
    {
        GameObject& gameObject = MakeGameObject(name, position);
        AudioSource* source = static_cast<AudioSource*>(AddComponentByName(gameObject, "AudioSource", nullptr));
        EXPECT_NE(source, nullptr);
        source->SetPlayOnAwake(false);
        return *source;
    }

    AudioListener& MakeListener(const Vector3f& position = Vector3f::zero)
    {
        GameObject& gameObject = MakeGameObject("Listener", position);
        AudioListener* listener = static_cast<AudioListener*>(AddComponentByName(gameObject, "AudioListener", nullptr));
        EXPECT_NE(listener, nullptr);
        return *listener;
    }

    // A decoded mono clip at the mixer's rate.
    AudioClip& MakeClip(const std::vector<int16_t>& samples, bool is3D = true)
    {
        AudioClip* clip = objects.Make<AudioClip>();
        const std::vector<uint8_t> wav = SoundFixtures::Wav16(samples, 48000, 1);
        EXPECT_TRUE(clip->SetData(wav.data(), wav.size(), is3D, false, AudioClip::kDecompressOnLoad, 0, 0));
        return *clip;
    }

    std::vector<GameObject*> gameObjects;
};
