#pragma once

#include "Kits/GuiKit/dfRichTextLabel.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// Bound to a rich-text label's link event: opens the link in the system browser. Only plain
// "http:" links of the game's own texts open; any other scheme (https included) is ignored.
namespace Game
{
struct dfLinkOpener : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(dfLinkOpener, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, OnLinkClicked, dfRichTextLabel* sender, dfMarkupTagAnchor* tag)
};
} // namespace Game
