#include "Game/Shell/StoryLayout.h"

namespace Game
{
namespace
{
constexpr float kDesignWidth = 1080.0f;
constexpr int32_t kNarrowScreen = 640;
constexpr float kWideShare = 0.85f;

void MoveBy(dfControl* control, float dx, float dy)
{
    KestoEngine::Vector3 position = control->get_RelativePosition();
    position.x += dx;
    position.y += dy;
    control->set_RelativePosition(position);
}
} // namespace

float StoryPanelWidth(int32_t screenWidth)
{
    const float width = static_cast<float>(screenWidth);
    return screenWidth <= kNarrowScreen ? width : kWideShare * width;
}

void ResizeStoryPanel(dfPanel* panel, dfPanel* background, int32_t screenWidth, int32_t screenHeight)
{
    if (panel == nullptr || background == nullptr)
        return;
    const float width = StoryPanelWidth(screenWidth);
    panel->set_Size(KestoEngine::Vector2(width, panel->get_Height() * width / kDesignWidth));
    background->set_Size(KestoEngine::Vector2(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
    const float margin = (static_cast<float>(screenWidth) - width) * 0.5f;
    MoveBy(panel, margin, 0.0f);
    MoveBy(background, -margin, 0.0f);
}

void PositionStoryButton(dfButton* button, dfLabel* text, int32_t screenHeight)
{
    if (button == nullptr || text == nullptr)
        return;
    // Relative y grows downwards; the layout's heights grow upwards.
    const float textBottom = -text->get_RelativePosition().y - text->get_Height();
    const float buttonY = textBottom + (textBottom + static_cast<float>(screenHeight) - button->get_Height()) / -2.5f;
    KestoEngine::Vector3 position = button->get_RelativePosition();
    position.y = -buttonY;
    button->set_RelativePosition(position);
}

void ResizeStoryGradient(dfPanel* gradient, dfPanel* story, int32_t screenWidth)
{
    if (gradient == nullptr || story == nullptr)
        return;
    MoveBy(gradient, (static_cast<float>(screenWidth) - story->get_Width()) * -0.5f, 0.0f);
    gradient->set_Width(static_cast<float>(screenWidth));
}
} // namespace Game
