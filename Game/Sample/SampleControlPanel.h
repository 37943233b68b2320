#pragma once

#include "UI/Core/Image.h"

// The sample's controls: a dark panel in the overlay canvas's bottom-left corner holding a
// button, a check box, a slider and a short scrolling list with its scroll bar. It builds them
// when it wakes and logs what they report: the button's click, the check box's state, the
// slider's values and where the list comes to rest after it was flung.
namespace KestoEngine::UI
{
struct ScrollRect;
}

namespace Sample
{
struct ControlPanel : KestoEngine::UI::Image
{
    LINTRA_OBJECT(ControlPanel, KestoEngine::UI::Image)

    KestoEngine::UI::ScrollRect* m_List;
    // The list moved since it last came to rest.
    bool m_ListMoving;

    void Awake() override;
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

    // An empty rectangle filling its parent.
    KestoEngine::RectTransform* AddRect(const char* name, KestoEngine::Transform* parent);
    KestoEngine::UI::Image* AddImage(const char* name, KestoEngine::Transform* parent, KestoEngine::Vector2 position,
                                     KestoEngine::Vector2 size, KestoEngine::Color color);
    void AddButton(KestoEngine::Transform* own);
    void AddToggle(KestoEngine::Transform* own);
    void AddSlider(KestoEngine::Transform* own);
    void AddList(KestoEngine::Transform* own);
};

// The panel, in canvas units, from the canvas's bottom-left corner: below the laid-out list and
// above the immediate-mode GUI's corner.
inline constexpr float kSampleControlPanelLeft = 16.0f;
inline constexpr float kSampleControlPanelBottom = 86.0f;
inline constexpr float kSampleControlPanelWidth = 264.0f;
inline constexpr float kSampleControlPanelHeight = 104.0f;
// The list's rows and the slider's value when the panel wakes.
inline constexpr int kSampleControlListRows = 10;
inline constexpr float kSampleControlRowHeight = 30.0f;
inline constexpr float kSampleControlSliderStart = 0.2f;

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleControlPanel();
} // namespace Sample
