#include "Game/Analysis/AnalysisLayout.h"

#include <algorithm>

namespace Game
{
namespace
{
PanelFit Centred(int32_t screenWidth, float width, float height)
{
    return {width, height, (static_cast<float>(screenWidth) - width) / 2.0f};
}
} // namespace

PanelFit FitAnalysisPanel(int32_t screenWidth, int32_t screenHeight, float panelWidth, float panelHeight)
{
    const bool widerThanScreen = panelHeight > 0.0f && screenHeight > 0 &&
                                 panelWidth / panelHeight >=
                                     static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const int32_t room = widerThanScreen ? screenWidth : screenHeight * 1080 / 1620;
    const float width = static_cast<float>(std::min(room, 1080));
    return Centred(screenWidth, width, width / 1080.0f * 1620.0f);
}

PanelFit FitTutorialPanel(int32_t screenWidth, int32_t /*screenHeight*/)
{
    const float width = screenWidth <= 640 ? static_cast<float>(screenWidth) : 0.85f * static_cast<float>(screenWidth);
    return Centred(screenWidth, width, width / 1080.0f * 1920.0f);
}

IntroFit FitIntroPanel(int32_t screenWidth, int32_t screenHeight, float maxHeight, float ratio)
{
    const float width =
        std::min(std::min(static_cast<float>(screenHeight), maxHeight) * ratio, static_cast<float>(screenWidth));
    const float height = width * 1.25f;
    return {width, height, (static_cast<float>(screenWidth) - width) / 2.0f,
            (static_cast<float>(screenHeight) - height) / 2.0f};
}

AnswerPlacement PlaceAnswerPanel(float screenHeight, float questionTop, float questionHeight, float footerHeight,
                                 float panelHeight)
{
    const float questionBottom = questionTop - questionHeight;
    const float free = screenHeight + questionBottom - footerHeight - panelHeight;
    if (free >= 0.0f)
        return {true, questionBottom - free / 2.0f, questionTop, 0.0f};
    const float room = screenHeight - panelHeight - footerHeight;
    return {false, -room, questionHeight - room, room - questionHeight};
}
} // namespace Game
