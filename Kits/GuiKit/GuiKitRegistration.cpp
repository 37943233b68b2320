#include "Kits/GuiKit/GuiKitRegistration.h"

#include "Classes/KestoPlayerScriptWorld.h"

#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfGUIBatch.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "Kits/GuiKit/dfSpriteAnimation.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "Kits/GuiKit/dfControl.h"
#include "Kits/GuiKit/dfEventBinding.h"
#include "Kits/GuiKit/dfGUIManager.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfTextbox.h"
#include "Kits/GuiKit/dfTweenPlayableBase.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/TweenKit/TweenProperty.h"

namespace
{
Kits::TweenAccess ReadOpacity(lintra::Object* target, Kits::TweenValue& value)
{
    auto* control = lintra::As<dfControl>(target);
    if (control == nullptr)
        return Kits::TweenAccess::NoProperty;
    if (!KestoEngine::Object::op_Implicit(control))
        return Kits::TweenAccess::TargetGone;
    value.values[0] = control->get_Opacity();
    return Kits::TweenAccess::Done;
}

Kits::TweenAccess WriteOpacity(lintra::Object* target, const Kits::TweenValue& value)
{
    auto* control = lintra::As<dfControl>(target);
    if (control == nullptr)
        return Kits::TweenAccess::NoProperty;
    if (!KestoEngine::Object::op_Implicit(control))
        return Kits::TweenAccess::TargetGone;
    control->set_Opacity(value.values[0]);
    return Kits::TweenAccess::Done;
}
// A scripted tap on a control: the centre of its rectangle, as its manager maps GUI pixels to
// the screen.
bool FindControlTapPoint(const std::string& path, float& x, float& y)
{
    KestoEngine::GameObject* object = KestoEngine::GameObject::Find(lintra::NewStringUTF8(path.c_str()));
    if (!KestoEngine::Object::op_Implicit(object))
        return false;
    dfControl* control = object->GetComponent<dfControl>();
    dfGUIManager* manager = control != nullptr ? control->GetManager() : nullptr;
    if (manager == nullptr)
        return false;
    const KestoEngine::Vector3 corner = control->get_Position();
    const KestoEngine::Vector2 size = control->get_Size();
    const KestoEngine::Vector2 screen =
        manager->GuiToScreen(KestoEngine::Vector2(corner.x + 0.5f * size.x, corner.y - 0.5f * size.y));
    x = screen.x;
    y = screen.y;
    return true;
}
} // namespace

void RegisterGuiKit()
{
    LinkControlClasses();
    LinkGUIManagerClasses();
    LinkEventBindingClasses();
    LinkPanelClasses();
    LinkLabelClasses();
    LinkButtonClasses();
    LinkSpriteClasses();
    LinkTextboxClasses();
    LinkTweenPlayableClasses();
    LinkAtlasClasses();
    LinkDynamicFontClasses();
    LinkRenderDataClasses();
    LinkGUIBatchClasses();
    LinkRichTextLabelClasses();
    LinkTextureSpriteClasses();
    LinkSpriteAnimationClasses();
    Kits::RegisterTweenProperty(Kits::TweenProperty{"Opacity", 1, &ReadOpacity, &WriteOpacity});
    // Scripted runs tap controls by path through their managers.
    SetKestoGuiTapPointFinder(&FindControlTapPoint);
}
