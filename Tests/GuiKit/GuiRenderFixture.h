#pragma once
// A GUI that draws: the engine's text and GUI texture shaders made from their built-in texts, a
// dynamic font over the built-in font's bytes as the GUI's default font, and atlases built in
// code over textures made in code.
#include "Kits/GuiKit/dfAtlas.h"
#include "Kits/GuiKit/dfDynamicFont.h"
#include "Kits/GuiKit/dfGUIBatch.h"
#include "Kits/GuiKit/dfRenderData.h"
#include "Kits/GuiKit/dfRichTextLabel.h"
#include "Tests/GuiKit/GuiKitFixture.h"
#include "Tools/Fixtures/MadeObjects.h"

#include <string>
#include <vector>

struct GuiSpriteSpec
{
    const char* name;
    // In the texture's pixels, y up from the bottom.
    KestoEngine::Rect pixels;
    dfPadding border;
};

class GuiRenderTest : public GuiKitTest
{
public:
    void SetUp() override;
    void TearDown() override;

    // An atlas over a new texture of that size with the sprites.
    dfAtlas* NewAtlas(const char* name, int32_t width, int32_t height, const std::vector<GuiSpriteSpec>& sprites);
    KestoEngine::Texture2D* NewTexture(int32_t width, int32_t height);

    dfGUIManager* manager = nullptr;
    dfDynamicFont* font = nullptr;

private:
    MadeObjects m_Native;
};

// Receives rich-text link clicks as "<label object> <href>".
struct GuiLinkRecorder : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GuiLinkRecorder, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLinkClicked, dfRichTextLabel* label, dfMarkupTagAnchor* anchor)

    static std::vector<std::string>& Clicks();
};

// A vertex's colour as "r,g,b,a".
std::string GuiColorText(KestoEngine::Color32 color);
