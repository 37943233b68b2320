#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"

// The buttons of the panel a finished world shows: home to the start screen, and the world's reset
// behind its confirmation; its share button posts the finished world with no text of its own.
namespace Game
{
struct FaceBookShareButton;
struct WorldManager;

struct EndOfGameHUD : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(EndOfGameHUD, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, FaceBookShareButton*, facebookbutton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, WorldManager*, wm)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, goHome)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, resetWorld)
};
} // namespace Game

// The classes of the fields above, complete for every file that includes this one.
#include "Game/Shell/FaceBookShareButton.h"
#include "Game/World/WorldManager.h"
