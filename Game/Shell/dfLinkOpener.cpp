#include "Game/Shell/dfLinkOpener.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Application/Application.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(dfLinkOpener, "Assembly-CSharp.dll", "", "dfLinkOpener", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void dfLinkOpener::OnLinkClicked(dfRichTextLabel*, dfMarkupTagAnchor* tag)
{
    GameLog("vufbcydinomcuifv");
    lintra::String* address = tag != nullptr ? tag->get_HRef() : nullptr;
    if (address == nullptr)
        return;
    // The scheme is compared lower-cased; the address opens as written.
    if (System::StringMembers::StartsWith(System::StringMembers::ToLowerInvariant(address), GameText("http:")))
        KestoEngine::Application::OpenURL(address);
}
} // namespace Game
