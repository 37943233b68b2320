#pragma once

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <string>

// The information pages' rich texts (the game's own page and the charity campaign's), in the
// player's language, each ending on a gold link to a web page, and the step that lays the page's
// invisible link button over that link once the label has laid the text out.
namespace Game
{
// The link line lies this far above the foot of each page's text.
constexpr float kGameInfoLinkAboveBottom = 630.0f;
constexpr float kCampaignLinkAboveBottom = 500.0f;
// The label lays its text out in the frame after it changed: the button waits this long.
constexpr float kLinkButtonDelaySeconds = 0.1f;

// The token's text in the player's language (the token itself when the table lacks it).
std::string LocalisedEntry(const char* token);

// The component on the object of that name, or null.
template <class T>
T* NamedComponent(const char* name)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(GameText(name));
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// One paragraph holding a gold link to `address` (its text the address without its scheme); the
// address stands between typographic quotation marks, which the markup reads as an attribute's.
std::string RichTextLinkParagraph(const std::string& address, const std::string& afterLink);

std::string GameInfoRichText(const std::string& address);
std::string CampaignRichText(const std::string& address);

// After the delay, moves the button "Actual Button for link" to the label "Text (Rich Text)"'s
// y + height - `linkAboveBottom`, keeping its x and z. A missing one is one logged error.
System::Collections::IteratorBlock PlaceLinkButtonLater(float linkAboveBottom, const char* owner);
} // namespace Game
