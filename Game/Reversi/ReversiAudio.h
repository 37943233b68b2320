#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "Kits/Lintra/LintraList.h"

// The Reversi scene's sound controller on "AudioController", so far with the calls the gameplay
// makes and no sound: each call is kept, in order, as "<call>" or "<call> <argument>", for the scene
// to be checked by what it would have played.
struct ReversiAudio : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(ReversiAudio, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::List<lintra::String*>*, sL_playedCalls)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPlayerQuibSelect)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPlayerQuibUpgrade, int32_t numberUpgraded)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPlayerQuibCheer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayEnemyQuibSelect)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlaySplashCelebrate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayPotUseSound, int32_t type)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayGameWinSting)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayGameLoseSting)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, StartEndMusic)

private:
    void Record(const char* call, int32_t argument = -1);
};
