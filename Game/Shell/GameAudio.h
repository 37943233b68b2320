#pragma once

#include "ScriptingAPI/Audio/AudioSource.h"

#include <cstdint>
#include <initializer_list>

namespace System
{
struct Random;
}
namespace KestoEngine
{
struct WaitForSeconds;
}
namespace Game
{
struct GameManager;
}

// What every scene's audio controller does the same way: one shots that check what the scene
// gave them, the settings' muting and the music's fade-in. A missing source, clip or array entry
// is scene data gone wrong: it logs one error naming the controller, the field (and the index)
// and plays nothing, so a broken scene stays playable and says what it lacks.
namespace Game
{
using AudioClipArray = lintra::ArrayOf<KestoEngine::AudioClip*>*;

// The names an audio controller's errors carry.
struct AudioField
{
    const char* controller;
    const char* field;
};

// The clip of entry `index`, or null with the error "[<controller>] <field> has no entry <index>".
KestoEngine::AudioClip* AudioClipEntry(AudioClipArray clips, int32_t index, AudioField where);
// The source when it is set; null with "[<controller>] <field> is not set".
KestoEngine::AudioSource* SetAudioSource(KestoEngine::AudioSource* source, AudioField where);
// The clip when it is set; null with "[<controller>] <field> is not set".
KestoEngine::AudioClip* SetAudioClip(KestoEngine::AudioClip* clip, AudioField where);
// PlayOneShot of `clip` (at `volumeScale`) on `source`; a null clip logs as the clip field.
void PlayAudioOneShot(KestoEngine::AudioSource* source, AudioField sourceField, KestoEngine::AudioClip* clip,
                      AudioField clipField, float volumeScale = 1.0f);
// PlayOneShot of entry `index` of `clips`.
void PlayAudioEntry(KestoEngine::AudioSource* source, AudioField sourceField, AudioClipArray clips, int32_t index,
                    AudioField clipsField, float volumeScale = 1.0f);
// Mutes or unmutes the source; an unset one is left alone (Start reports it).
void MuteAudioSource(KestoEngine::AudioSource* source, bool muted);

// The game state whose settings a shell controller follows: GameManager.instance, or null with
// one error (the controller's sounds then play unmuted).
GameManager* FindAudioSettings(const char* controller);
// The game state's settings on a shell controller's sources: the effects follow `soundOn`, the
// music `musicOn`. Without a game state nothing changes.
void ApplyAudioSettings(GameManager* game, std::initializer_list<KestoEngine::AudioSource*> effects,
                        KestoEngine::AudioSource* music);

// The music's rate of fade-in, volume per second (10 seconds from silence to full).
constexpr float kMusicFadeInRate = 0.1f;
// One frame of the fade-in while the music is below full volume: the rise it made, 0 when the
// music is already full or unset.
float FadeInAudioStep(KestoEngine::AudioSource* music, float deltaTime);

// An index from 0 to `count` - 1 drawn from the controller's generator, made at its first draw:
// a generator made for each draw would repeat its draw within one tick of the clock it is seeded by.
int32_t DrawAudioEntry(System::Random*& generator, int32_t count);

// The wait of a delayed sound, in seconds of game time.
KestoEngine::WaitForSeconds* AudioDelay(float seconds);
} // namespace Game
