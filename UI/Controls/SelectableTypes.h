#pragma once

#include "Kits/Lintra/LintraCorlib.h"
#include "Kits/Lintra/LintraRegistration.h"
#include "ScriptingAPI/Math/Color.h"

#include <cstdint>

// The small configuration types of interactive controls: how a control navigates to its
// neighbours, the colours and sprites of its four looks, and the animator triggers it fires.
namespace KestoEngine
{
struct Sprite;
}

namespace KestoEngine::UI
{
struct Selectable;

struct Navigation
{
    // Bit 1 is the horizontal axis and bit 2 the vertical one; Automatic has both.
    enum class Mode : int32_t
    {
        None = 0,
        Horizontal = 1,
        Vertical = 2,
        Automatic = 3,
        Explicit = 4,
    };

    Mode m_Mode = Mode::None;
    Selectable* m_SelectOnUp = nullptr;
    Selectable* m_SelectOnDown = nullptr;
    Selectable* m_SelectOnLeft = nullptr;
    Selectable* m_SelectOnRight = nullptr;

    Mode get_mode() const { return m_Mode; }
    void set_mode(Mode value) { m_Mode = value; }
    Selectable* get_selectOnUp() const { return m_SelectOnUp; }
    void set_selectOnUp(Selectable* value) { m_SelectOnUp = value; }
    Selectable* get_selectOnDown() const { return m_SelectOnDown; }
    void set_selectOnDown(Selectable* value) { m_SelectOnDown = value; }
    Selectable* get_selectOnLeft() const { return m_SelectOnLeft; }
    void set_selectOnLeft(Selectable* value) { m_SelectOnLeft = value; }
    Selectable* get_selectOnRight() const { return m_SelectOnRight; }
    void set_selectOnRight(Selectable* value) { m_SelectOnRight = value; }

    static Navigation get_defaultNavigation();
    friend bool operator==(const Navigation&, const Navigation&) = default;
};

struct ColorBlock
{
    Color m_NormalColor;
    Color m_HighlightedColor;
    Color m_PressedColor;
    Color m_DisabledColor;
    float m_ColorMultiplier = 0.0f;
    float m_FadeDuration = 0.0f;

    Color get_normalColor() const { return m_NormalColor; }
    void set_normalColor(Color value) { m_NormalColor = value; }
    Color get_highlightedColor() const { return m_HighlightedColor; }
    void set_highlightedColor(Color value) { m_HighlightedColor = value; }
    Color get_pressedColor() const { return m_PressedColor; }
    void set_pressedColor(Color value) { m_PressedColor = value; }
    Color get_disabledColor() const { return m_DisabledColor; }
    void set_disabledColor(Color value) { m_DisabledColor = value; }
    float get_colorMultiplier() const { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float get_fadeDuration() const { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }

    static ColorBlock get_defaultColorBlock();
    friend bool operator==(const ColorBlock& a, const ColorBlock& b);
};

struct SpriteState
{
    Sprite* m_HighlightedSprite = nullptr;
    Sprite* m_PressedSprite = nullptr;
    Sprite* m_DisabledSprite = nullptr;

    Sprite* get_highlightedSprite() const { return m_HighlightedSprite; }
    void set_highlightedSprite(Sprite* value) { m_HighlightedSprite = value; }
    Sprite* get_pressedSprite() const { return m_PressedSprite; }
    void set_pressedSprite(Sprite* value) { m_PressedSprite = value; }
    Sprite* get_disabledSprite() const { return m_DisabledSprite; }
    void set_disabledSprite(Sprite* value) { m_DisabledSprite = value; }

    friend bool operator==(const SpriteState&, const SpriteState&) = default;
};

struct AnimationTriggers : lintra::Object
{
    LINTRA_OBJECT(AnimationTriggers, lintra::Object)

    lintra::String* m_NormalTrigger;
    lintra::String* m_HighlightedTrigger;
    lintra::String* m_PressedTrigger;
    lintra::String* m_DisabledTrigger;

    void ctor();
    static AnimationTriggers* New();

    lintra::String* get_normalTrigger() { return m_NormalTrigger; }
    void set_normalTrigger(lintra::String* value) { m_NormalTrigger = value; }
    lintra::String* get_highlightedTrigger() { return m_HighlightedTrigger; }
    void set_highlightedTrigger(lintra::String* value) { m_HighlightedTrigger = value; }
    lintra::String* get_pressedTrigger() { return m_PressedTrigger; }
    void set_pressedTrigger(lintra::String* value) { m_PressedTrigger = value; }
    lintra::String* get_disabledTrigger() { return m_DisabledTrigger; }
    void set_disabledTrigger(lintra::String* value) { m_DisabledTrigger = value; }
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkSelectableTypeClasses();
} // namespace KestoEngine::UI
