#pragma once

#include "Game/Shell/FBManager.h"
#include "Kits/GuiKit/dfButton.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// A share button of a result screen: pressed, it posts the scene's kind of post (the level in
// the Reversi scene, the slide count in the analysis scenes, an achievement, the completed
// world); logged out, it logs in first and the post waits for the permission check.
namespace Game
{
struct FaceBookShareButton : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(FaceBookShareButton, KestoEngine::MonoBehaviour)

    // A pressed button stays dimmed: one press, one post.
    static constexpr float kPressedOpacity = 0.3f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, stringtoSend)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, idToSend)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, achievementShare)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, UseNameToID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, dfButton*, button)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, FBManager*, fbm)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    // The text argument: the level number in the Reversi end window, empty at the world's end.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setString, lintra::String* s)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setType, int32_t i)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setIsAchievement, bool b)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShareToFaceBook)
};
} // namespace Game
