#pragma once

#include "UI/Core/Image.h"

// The sample's input panel in the right half of the overlay canvas: a dark panel holding a
// caption and a name field (an input field over a light box, its text and placeholder in the
// built-in font). Tapping the field opens the on-screen keyboard; what it ends editing with,
// and each change on the way, are logged.
namespace KestoEngine::UI
{
struct InputField;
}

namespace Sample
{
struct InputPanel : KestoEngine::UI::Image
{
    LINTRA_OBJECT(InputPanel, KestoEngine::UI::Image)

    KestoEngine::UI::InputField* m_Field;

    void Awake() override;
};

// The panel's place (its centre right of and above the canvas's centre) and size in canvas
// units, and the field's size inside it.
inline constexpr float kSampleInputPanelX = 300.0f;
inline constexpr float kSampleInputPanelY = 80.0f;
inline constexpr float kSampleInputPanelWidth = 300.0f;
inline constexpr float kSampleInputPanelHeight = 100.0f;
inline constexpr float kSampleInputFieldWidth = 260.0f;
inline constexpr float kSampleInputFieldHeight = 40.0f;
inline constexpr int32_t kSampleInputFieldCharacterLimit = 16;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleInputPanel();
} // namespace Sample
