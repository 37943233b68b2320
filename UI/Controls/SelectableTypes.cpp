#include "UI/Controls/SelectableTypes.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "Kits/ClassLibrary/System/String.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "UI/Controls/Selectable.h"
#include "UI/Core/SetPropertyUtility.h"
#include "UI/UIAssembly.h"

namespace KestoEngine::UI
{
// Stored as their underlying int, so that the fields of these types are kept with the control.
static const lintra::ClassDefinition& s_NavigationMode = lintra::DefineValueType<Navigation::Mode>(
    kUIAssembly, "KestoEngine.UI", "Navigation/Mode", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_NavigationModeNames = System::EnumMembers::DefineNames<Navigation::Mode>({{"None", Navigation::Mode::None}, {"Horizontal", Navigation::Mode::Horizontal}, {"Vertical", Navigation::Mode::Vertical}, {"Automatic", Navigation::Mode::Automatic}, {"Explicit", Navigation::Mode::Explicit}});

// clang-format off
LINTRA_STRUCT(Navigation, kUIAssembly, "KestoEngine.UI", "Navigation", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_Mode, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "mode")
    LINTRA_FIELD(m_SelectOnUp, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "selectOnUp")
    LINTRA_FIELD(m_SelectOnDown, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "selectOnDown")
    LINTRA_FIELD(m_SelectOnLeft, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "selectOnLeft")
    LINTRA_FIELD(m_SelectOnRight, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "selectOnRight")
LINTRA_STRUCT_END()

LINTRA_STRUCT(ColorBlock, kUIAssembly, "KestoEngine.UI", "ColorBlock", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_NormalColor, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "normalColor")
    LINTRA_FIELD(m_HighlightedColor, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_SelectedColor") LINTRA_ATTR(FormerlySerializedAsAttribute, "highlightedColor")
    LINTRA_FIELD(m_PressedColor, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "pressedColor")
    LINTRA_FIELD(m_DisabledColor, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "disabledColor")
    LINTRA_FIELD(m_ColorMultiplier, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_FadeDuration, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "fadeDuration")
LINTRA_STRUCT_END()

LINTRA_STRUCT(SpriteState, kUIAssembly, "KestoEngine.UI", "SpriteState", lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_HighlightedSprite, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_SelectedSprite") LINTRA_ATTR(FormerlySerializedAsAttribute, "highlightedSprite")
    LINTRA_FIELD(m_PressedSprite, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "pressedSprite")
    LINTRA_FIELD(m_DisabledSprite, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "disabledSprite")
LINTRA_STRUCT_END()

LINTRA_CLASS(AnimationTriggers, kUIAssembly, "KestoEngine.UI", "AnimationTriggers", lintra::Object, lintra::kClassPublic | lintra::kClassSerializable)
    LINTRA_FIELD(m_NormalTrigger, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "normalTrigger")
    LINTRA_FIELD(m_HighlightedTrigger, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "m_SelectedTrigger") LINTRA_ATTR(FormerlySerializedAsAttribute, "highlightedTrigger")
    LINTRA_FIELD(m_PressedTrigger, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "pressedTrigger")
    LINTRA_FIELD(m_DisabledTrigger, lintra::kFieldPrivate) LINTRA_ATTR(SerializeField) LINTRA_ATTR(FormerlySerializedAsAttribute, "disabledTrigger")
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void LinkSelectableTypeClasses()
{
}

Navigation Navigation::get_defaultNavigation()
{
    Navigation navigation;
    navigation.m_Mode = Mode::Automatic;
    return navigation;
}

ColorBlock ColorBlock::get_defaultColorBlock()
{
    auto bytes = [](float r, float g, float b, float a) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); };
    ColorBlock block;
    block.m_NormalColor = bytes(255, 255, 255, 255);
    block.m_HighlightedColor = bytes(245, 245, 245, 255);
    block.m_PressedColor = bytes(200, 200, 200, 255);
    block.m_DisabledColor = bytes(200, 200, 200, 128);
    block.m_ColorMultiplier = 1.0f;
    block.m_FadeDuration = 0.1f;
    return block;
}

bool operator==(const ColorBlock& a, const ColorBlock& b)
{
    auto same = [](const Color& x, const Color& y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
    return same(a.m_NormalColor, b.m_NormalColor) && same(a.m_HighlightedColor, b.m_HighlightedColor) &&
           same(a.m_PressedColor, b.m_PressedColor) && same(a.m_DisabledColor, b.m_DisabledColor) &&
           a.m_ColorMultiplier == b.m_ColorMultiplier && a.m_FadeDuration == b.m_FadeDuration;
}

void AnimationTriggers::ctor()
{
    using System::StringMembers::FromUTF8;
    m_NormalTrigger = FromUTF8("Normal");
    m_HighlightedTrigger = FromUTF8("Highlighted");
    m_PressedTrigger = FromUTF8("Pressed");
    m_DisabledTrigger = FromUTF8("Disabled");
}

AnimationTriggers* AnimationTriggers::New()
{
    auto* made = lintra::New<AnimationTriggers>(&lintra::ClassStorage<AnimationTriggers>());
    made->ctor();
    return made;
}
} // namespace KestoEngine::UI
