#pragma once

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>
#include <initializer_list>
#include <string>

// What the Reversi HUD and its popups share: their texts (English, or the token's entry in the
// player's language), and writes to the scene's controls that do nothing for a control the
// scene lacks (named once in the log at start) and nothing when the control already shows it.
namespace ReversiHud
{
// The score panel's and the result windows' numbers show two digits.
constexpr int32_t kTwoDigits = 2;

struct SceneText
{
    const char* token;
    const char* english;
};

template <size_t N>
lintra::ArrayOf<lintra::String*>* LocalisedTexts(const SceneText (&texts)[N])
{
    auto* array = lintra::NewArrayOf<lintra::String*>(lintra::ClassOf<lintra::String*>(), static_cast<int32_t>(N));
    for (size_t i = 0; i < N; ++i)
        array->At(static_cast<int32_t>(i)) = Game::LocalisedText(texts[i].token, texts[i].english);
    return array;
}

// Element `index` of a text table; null outside it.
inline lintra::String* TextAt(lintra::ArrayOf<lintra::String*>* texts, int32_t index)
{
    return texts != nullptr && index >= 0 && index < texts->Length() ? texts->At(index) : nullptr;
}

struct SceneControl
{
    const char* field;
    const void* control;
};

// One error per control the scene did not give, so that a broken scene says what it lacks once
// rather than failing quietly every frame.
inline void ReportMissingControls(const char* owner, std::initializer_list<SceneControl> controls)
{
    for (const SceneControl& control : controls)
        if (control.control == nullptr)
            Game::GameError(std::string("[") + owner + "] The scene gives no " + control.field);
}

template <class T>
void ReportShortArray(const char* owner, const char* field, lintra::ArrayOf<T*>* array, int32_t wanted)
{
    const int32_t given = array != nullptr ? array->Length() : 0;
    if (given < wanted)
        Game::GameError(std::string("[") + owner + "] The scene gives " + std::to_string(given) + " of the " +
                        std::to_string(wanted) + " " + field);
}

inline void Show(dfControl* control, bool shown)
{
    if (control != nullptr)
        control->set_IsVisible(shown);
}

inline void Activate(dfControl* control, bool active)
{
    if (control != nullptr)
        control->get_gameObject()->SetActive(active);
}

inline void SetText(dfLabel* label, lintra::String* text)
{
    if (label != nullptr)
        label->set_Text(text);
}

// Setting a sprite's name resizes and redraws it: only a new name is written.
inline void SetSprite(dfSprite* sprite, lintra::String* name)
{
    if (sprite != nullptr && !System::StringMembers::Equals(sprite->get_SpriteName(), name))
        sprite->set_SpriteName(name);
}

// The object's own tweens of that name (not its children's).
inline void PlayOwnTweensNamed(KestoEngine::GameObject* object, lintra::String* name)
{
    lintra::ArrayOf<dfTweenPlayableBase*>* tweens = object->GetComponents<dfTweenPlayableBase>();
    for (int32_t i = 0; i < tweens->Length(); ++i)
        if (System::StringMembers::Equals(tweens->At(i)->tweenName, name))
            tweens->At(i)->Play();
}

// Every tween of that name on the object and its children.
inline void StopTweensNamed(KestoEngine::GameObject* object, lintra::String* name)
{
    lintra::ArrayOf<dfTweenPlayableBase*>* tweens = object->GetComponentsInChildren<dfTweenPlayableBase>(true);
    for (int32_t i = 0; i < tweens->Length(); ++i)
        if (System::StringMembers::Equals(tweens->At(i)->tweenName, name))
            tweens->At(i)->Stop();
}
} // namespace ReversiHud
