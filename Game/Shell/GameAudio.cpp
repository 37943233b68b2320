#include "Game/Shell/GameAudio.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Kits/ClassLibrary/System/Random.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <string>

namespace Game
{
namespace
{
void ReportAudio(AudioField where, const std::string& problem)
{
    GameError(std::string("[") + where.controller + "] " + where.field + " " + problem + ": nothing played");
}
} // namespace

KestoEngine::AudioClip* AudioClipEntry(AudioClipArray clips, int32_t index, AudioField where)
{
    KestoEngine::AudioClip* clip = clips != nullptr && index >= 0 && index < clips->Length() ? clips->At(index) : nullptr;
    if (clip == nullptr)
        ReportAudio(where, "has no entry " + std::to_string(index));
    return clip;
}

KestoEngine::AudioSource* SetAudioSource(KestoEngine::AudioSource* source, AudioField where)
{
    if (source == nullptr)
        ReportAudio(where, "is not set");
    return source;
}

KestoEngine::AudioClip* SetAudioClip(KestoEngine::AudioClip* clip, AudioField where)
{
    if (clip == nullptr)
        ReportAudio(where, "is not set");
    return clip;
}

void PlayAudioOneShot(KestoEngine::AudioSource* source, AudioField sourceField, KestoEngine::AudioClip* clip,
                      AudioField clipField, float volumeScale)
{
    if (SetAudioClip(clip, clipField) != nullptr && SetAudioSource(source, sourceField) != nullptr)
        source->PlayOneShot(clip, volumeScale);
}

void PlayAudioEntry(KestoEngine::AudioSource* source, AudioField sourceField, AudioClipArray clips, int32_t index,
                    AudioField clipsField, float volumeScale)
{
    if (KestoEngine::AudioClip* clip = AudioClipEntry(clips, index, clipsField))
        if (SetAudioSource(source, sourceField) != nullptr)
            source->PlayOneShot(clip, volumeScale);
}

GameManager* FindAudioSettings(const char* controller)
{
    GameManager* game = GameManager::instance;
    if (game == nullptr)
        GameError(std::string("[") + controller + "] No GameManager: the sounds follow no settings");
    return game;
}

void ApplyAudioSettings(GameManager* game, std::initializer_list<KestoEngine::AudioSource*> effects,
                        KestoEngine::AudioSource* music)
{
    if (game == nullptr)
        return;
    for (KestoEngine::AudioSource* source : effects)
        MuteAudioSource(source, !game->soundOn);
    MuteAudioSource(music, !game->musicOn);
}

void MuteAudioSource(KestoEngine::AudioSource* source, bool muted)
{
    if (source != nullptr)
        source->set_mute(muted);
}

float FadeInAudioStep(KestoEngine::AudioSource* music, float deltaTime)
{
    if (music == nullptr)
        return 0.0f;
    const float volume = music->get_volume();
    if (volume >= 1.0f)
        return 0.0f;
    const float rise = kMusicFadeInRate * deltaTime;
    music->set_volume(volume + rise);
    return rise;
}

int32_t DrawAudioEntry(System::Random*& generator, int32_t count)
{
    if (generator == nullptr)
        generator = System::Random::New();
    return generator->Next(0, count);
}

KestoEngine::WaitForSeconds* AudioDelay(float seconds)
{
    auto* wait = lintra::New<KestoEngine::WaitForSeconds>(&lintra::ClassStorage<KestoEngine::WaitForSeconds>());
    wait->ctor(seconds);
    return wait;
}
} // namespace Game
