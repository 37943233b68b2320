#include "Game/Shell/InfoRichText.h"

#include "Game/Shell/CSVReader.h"
#include "Game/Shell/GameLog.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
namespace
{
constexpr const char* kBodyName = "Text (Rich Text)";
constexpr const char* kLinkButtonName = "Actual Button for link";
constexpr const char* kOpenQuote = "\xE2\x80\x9C";
constexpr const char* kCloseQuote = "\xE2\x80\x9D";
// The links' colour: the art's gold, which reads on the pages' dark blue frames (pure red all but
// vanished there).
constexpr const char* kLinkColour = "#f6c94c";
// Room below the link so the page scrolls past it on small screens.
constexpr const char* kTrailingSpace = "<p><br><br><br><br><br><br></p>";
} // namespace

std::string LocalisedEntry(const char* token)
{
    return GameUtf8(LocalisedText(token, GameText(token)));
}

std::string RichTextLinkParagraph(const std::string& address, const std::string& afterLink)
{
    const size_t scheme = address.find("://");
    const std::string shown = scheme == std::string::npos ? address : address.substr(scheme + 3);
    return "<p><a href=" + std::string(kOpenQuote) + address + kCloseQuote + " color=" + kLinkColour + ">" + shown +
           "</a>" + afterLink + "</p>";
}

std::string GameInfoRichText(const std::string& address)
{
    return "<p>" + LocalisedEntry("INFOtwentyfive") + "</p>" + "<p><b>" + LocalisedEntry("INFOtwentysix") + "</b><br><br>" +
           LocalisedEntry("INFOtwentyseven") + "</p>" + "<p><b>" + LocalisedEntry("INFOtwentyeight") + "</b><br><br>" +
           LocalisedEntry("INFOtwentynine") + "</p>" + "<p>" + LocalisedEntry("INFOthirtyseven") +
           RichTextLinkParagraph(address, "<br><br>") + kTrailingSpace;
}

std::string CampaignRichText(const std::string& address)
{
    std::string text;
    for (const char* token : {"MOXAone", "MOXAtwo", "MOXAthree", "MOXAfour"})
        text += "<p>" + LocalisedEntry(token) + "</p>";
    return text + RichTextLinkParagraph(address, "") + kTrailingSpace;
}

System::Collections::IteratorBlock PlaceLinkButtonLater(float linkAboveBottom, const char* owner)
{
    co_yield KestoEngine::WaitForSeconds::New(kLinkButtonDelaySeconds);
    dfRichTextLabel* body = NamedComponent<dfRichTextLabel>(kBodyName);
    dfButton* link = NamedComponent<dfButton>(kLinkButtonName);
    if (body == nullptr || link == nullptr)
    {
        GameError(std::string("[") + owner + "] No \"" + (body == nullptr ? kBodyName : kLinkButtonName) +
                  "\" to place the link button by");
        co_return;
    }
    const KestoEngine::Vector3 at = link->get_RelativePosition();
    link->set_RelativePosition(
        KestoEngine::Vector3(at.x, body->get_RelativePosition().y + body->get_Height() - linkAboveBottom, at.z));
}
} // namespace Game
