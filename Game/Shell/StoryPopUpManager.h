#pragma once

#include "Game/Shell/PopUpManager.h"
#include "ScriptingAPI/Core/GameObject.h"

// The story scene's popup catalogue on its "ManagerTag" object: the continue button of every page
// is a plain dismissal, which turns the page; YES and NO answers turn nothing.
namespace Game
{
struct StoryManager;

struct StoryPopUpManager : PopUpManager
{
    LINTRA_OBJECT(StoryPopUpManager, PopUpManager)

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, intromanager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, StoryManager*, sm)

    void Start();
    void popUpDissmissedByUser(lintra::String* name, int32_t TrueFalseOrNill) override;
    void closePopUpWithID(lintra::String* id) override;
};
} // namespace Game
