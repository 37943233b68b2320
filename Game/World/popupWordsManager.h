#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Math/Vector2.h"

struct dfLabel;

// The world's floating words: one short word of feedback at a time in the middle of the GUI,
// fading in over ten frames, wobbling in a damped wave, staying two seconds and fading out.
namespace Game
{
struct popupWordsManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(popupWordsManager, KestoEngine::MonoBehaviour)

    static constexpr int32_t kWordCount = 7;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, wordsPopupPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, wordsPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, dflableGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, dfl)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, runningWord)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, scale)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, Rot)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, alphaCont)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::ArrayOf<lintra::String*>*, words)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ctor)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, newWordPopUpbyID, int32_t n, bool overide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, newWordPopUp, lintra::String* s, bool overide)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, animatetext)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, fadeAway)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, KestoEngine::Vector2, setRoot, KestoEngine::GameObject* go)
};
} // namespace Game
