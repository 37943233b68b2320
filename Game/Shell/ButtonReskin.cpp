#include "Game/Shell/ButtonReskin.h"

#include "Game/Shell/GameLog.h"
#include "ScriptingAPI/Application/Screen.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(ButtonReskin, "Assembly-CSharp.dll", "", "ButtonReskin", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
bool Given(lintra::String* name)
{
    return name != nullptr && name->length > 0;
}
} // namespace

void ButtonReskin::Start()
{
    if (KestoEngine::Screen::get_orientation() != KestoEngine::ScreenOrientation::Portrait)
        ApplyAltSkin();
}

void ButtonReskin::ApplyAltSkin()
{
    dfButton* button = GetComponent<dfButton>();
    if (button == nullptr)
    {
        GameError("[ButtonReskin] \"" + GameUtf8(get_gameObject()->get_name()) + "\" has no button to reskin");
        return;
    }
    if (Given(backgroundSprite))
        button->set_BackgroundSprite(backgroundSprite);
    if (Given(focusSprite))
        button->set_FocusSprite(focusSprite);
    if (Given(hoverSprite))
        button->set_HoverSprite(hoverSprite);
    if (Given(pressedSprite))
        button->set_PressedSprite(pressedSprite);
    if (Given(disabledSprite))
        button->set_DisabledSprite(disabledSprite);
    button->set_Position(KestoEngine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
}
} // namespace Game
