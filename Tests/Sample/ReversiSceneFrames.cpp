#include "Tests/Sample/ReversiSceneFrames.h"

#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfMarkup.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfTextRenderer.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Sample/ReversiSceneRun.h"
#include "Tests/Support/GoldenFrame.h"

#include <string>
#include <vector>

namespace ReversiSceneRunTests
{
namespace
{
// Every label and button text under "UI Root" that shows (its control and every control above
// it visible) laid out with its own font and size: a line per text that does not fit its box.
void MeasureLabels(KestoEngine::Transform* parent, bool shown, int& measured, std::vector<std::string>& misfits)
{
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
    {
        KestoEngine::Transform* child = parent->GetChild(i);
        dfControl* control = child->GetComponent<dfControl>();
        const bool visible = shown && child->get_gameObject()->get_activeSelf() && (control == nullptr || control->isVisible);
        auto* label = child->GetComponent<dfLabel>();
        auto* button = child->GetComponent<dfButton>();
        lintra::String* text = label != nullptr ? label->text : button != nullptr ? button->text : nullptr;
        if (visible && control != nullptr && !System::StringMembers::IsNullOrEmpty(text))
        {
            const dfPadding padding = label != nullptr ? label->padding : dfPadding{};
            dfTextBox box;
            box.width = control->size.x - static_cast<float>(padding.left + padding.right);
            box.height = control->size.y - static_cast<float>(padding.top + padding.bottom);
            box.wordWrap = label != nullptr && label->wordWrap;
            dfTextLayout layout;
            dfDynamicFont* font = control->FindFont(label != nullptr ? label->font : button->font);
            BuildTextRenderData(font, label != nullptr ? label->fontSize : button->fontSize,
                                ParseColorMarkup(System::StringMembers::View(text)), box, dfTextColors{},
                                dfRenderData::New(), layout);
            ++measured;
            if (layout.width > box.width + 0.5f || layout.height > box.height + 0.5f)
                misfits.push_back(Game::GameUtf8(child->get_gameObject()->get_name()) + " \"" + Game::GameUtf8(text) +
                                  "\" " + std::to_string(static_cast<int>(layout.width)) + "x" +
                                  std::to_string(static_cast<int>(layout.height)) + " in " +
                                  std::to_string(static_cast<int>(box.width)) + "x" +
                                  std::to_string(static_cast<int>(box.height)));
        }
        MeasureLabels(child, visible, measured, misfits);
    }
}

} // namespace

void PrintLabelFit()
{
    int measured = 0;
    std::vector<std::string> misfits;
    if (KestoEngine::GameObject* root = KestoEngine::GameObject::Find(Game::GameText("UI Root")))
        MeasureLabels(root->get_transform(), true, measured, misfits);
    Print("labels measured " + std::to_string(measured));
    for (const std::string& misfit : misfits)
        Print("label overflows " + misfit);
}

std::array<int, 3> PixelOf(const std::vector<uint8_t>& rgba, int width, int x, int y)
{
    const RGBAPixel pixel = FramePixel(rgba, width, x, y);
    return {pixel[0], pixel[1], pixel[2]};
}

} // namespace ReversiSceneRunTests
