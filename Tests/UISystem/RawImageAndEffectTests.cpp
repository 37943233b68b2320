// Raw images (the shown part of a texture as one quad, native size, the white fallback) and the
// vertex effects over a graphic's quad (shadow, outline, position as second UV), with the pool
// of canvas lists.
#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Collections/ComponentListPool.h"
#include "UI/Core/RawImage.h"
#include "UI/Core/VertexModifiers/Outline.h"
#include "UI/Core/VertexModifiers/PositionAsUV1.h"
#include "UI/Core/VertexModifiers/Shadow.h"

#include <cmath>
#include <functional>

namespace UISystemTests
{
namespace
{
using KestoEngine::Color;
using KestoEngine::Rect;
using KestoEngine::Vector2;
using KestoEngine::UI::RawImage;

int* CountVertexMarks(KestoEngine::UI::Graphic* graphic)
{
    auto* marks = static_cast<int*>(lintra::AllocateScannedBlock(sizeof(int)));
    graphic->RegisterDirtyVerticesCallback(
        System::DelegateFromLambda<KestoEngine::Events::KestoAction<>>([marks] { ++*marks; }));
    return marks;
}

class RawImageTest : public UISystemTest
{
protected:
    void TearDown() override
    {
        m_Textures.DeleteAll();
        UISystemTest::TearDown();
    }

    KestoEngine::Texture2D* NewTexture(int width, int height)
    {
        ::Texture2D* texture = m_Textures.Make<::Texture2D>();
        texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0);
        return lintra::Cast<KestoEngine::Texture2D>(CreateOrGetScriptingWrapper(texture));
    }

    MadeObjects m_Textures;
};

struct RendererAccess : UISystemTest
{
    using UISystemTest::Native;
};

std::vector<UIVertex> Drawn(KestoEngine::UI::Graphic* graphic)
{
    const ::CanvasRenderer& renderer = RendererAccess::Native(graphic->get_canvasRenderer());
    return std::vector<UIVertex>(renderer.GetVertices(), renderer.GetVertices() + renderer.GetVertexCount());
}
} // namespace

// The quad from the pivot's corner: an odd texel count is shortened by one texel's share, an
// axis of no texels covers the whole rectangle; the UVs are the uvRect's corners.
TEST_F(RawImageTest, TheQuadCoversTheShownTexelsOfTheTexture)
{
    const struct
    {
        const char* what;
        int width, height;
        Rect uvRect;
        float right, top;  // of the 200 x 100 rect centred on its pivot
        float uvBottom, uvTop;
    } cases[] = {
        {"127 x 64, whole texture", 127, 64, Rect(0.0f, 0.0f, 1.0f, 1.0f), 200.0f * 127.0f / 128.0f - 100.0f, 50.0f, 0.0f, 1.0f},
        {"upper half", 128, 64, Rect(0.0f, 0.5f, 1.0f, 0.5f), 100.0f, 50.0f, 0.5f, 1.0f},
        {"a part of no texels draws the whole axis", 128, 64, Rect(0.0f, 0.0f, 0.001f, 1.0f), 100.0f, 50.0f, 0.0f, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* image = NewGraphic<RawImage>("Raw", NewCanvas("Canvas")->get_gameObject(), Vector2(200.0f, 100.0f));
        image->set_texture(NewTexture(c.width, c.height));
        image->set_uvRect(c.uvRect);
        StepFrame();
        const std::vector<UIVertex> quad = Drawn(image);
        ASSERT_EQ(quad.size(), 4u);
        EXPECT_FLOAT_EQ(quad[0].position.x, -100.0f);
        EXPECT_FLOAT_EQ(quad[0].position.y, -50.0f);
        EXPECT_FLOAT_EQ(quad[2].position.x, c.right);
        EXPECT_FLOAT_EQ(quad[2].position.y, c.top);
        EXPECT_FLOAT_EQ(quad[0].uv0.y, c.uvBottom);
        EXPECT_FLOAT_EQ(quad[1].uv0.y, c.uvTop);
        EXPECT_FLOAT_EQ(quad[2].uv0.x, c.uvRect.get_xMax());
        for (const UIVertex& v : quad)
            EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        EXPECT_EQ(Native(image->get_canvasRenderer()).GetTextureID(), ScriptingObjectToTexture(image->get_texture())->GetInstanceID());
    }
}

// Native size is the shown part in texels; the same texture again marks nothing; a destroyed
// texture leaves the white texture drawn.
TEST_F(RawImageTest, NativeSizeSameTextureAndADestroyedTexture)
{
    auto* image = NewGraphic<RawImage>("Raw", NewCanvas("Canvas")->get_gameObject(), Vector2(10.0f, 10.0f));
    KestoEngine::Texture2D* texture = NewTexture(200, 100);
    image->set_texture(texture);
    image->set_uvRect(Rect(0.0f, 0.0f, 0.5f, 1.0f));
    image->SetNativeSize();
    EXPECT_EQ(image->get_rectTransform()->get_sizeDelta(), Vector2(100.0f, 100.0f));
    StepFrame();

    int* marks = CountVertexMarks(image);
    image->set_texture(texture);
    image->set_uvRect(Rect(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_EQ(*marks, 0);

    // The tests run without the built-in resources: a texture of their own stands in for white.
    KestoEngine::Texture2D* previousWhite = KestoEngine::UI::Graphic::s_WhiteTexture;
    KestoEngine::UI::Graphic::s_WhiteTexture = NewTexture(4, 4);
    ::Object* native = ScriptingObjectToObject(texture);
    m_Textures.Forget(native);
    DestroyObjectChecked(native, true);
    EXPECT_EQ(image->get_mainTexture(), static_cast<KestoEngine::Texture*>(KestoEngine::UI::Graphic::s_WhiteTexture));
    image->SetAllDirty();
    StepFrame();
    EXPECT_EQ(Drawn(image).size(), 4u);
    EXPECT_EQ(Native(image->get_canvasRenderer()).GetTextureID(),
              ScriptingObjectToTexture(KestoEngine::UI::Graphic::s_WhiteTexture)->GetInstanceID());
    KestoEngine::UI::Graphic::s_WhiteTexture = previousWhite;
}

// The effects over a quad of alpha 200: each copy's offset and tint, in the order the canvas
// draws them (copies under the untouched quad).
TEST_F(UISystemTest, VertexEffectsTurnAQuadIntoOffsetTintedCopies)
{
    struct Copy
    {
        float dx, dy;
        bool tinted;
    };
    const struct
    {
        const char* what;
        std::function<void(KestoEngine::GameObject*)> add;
        uint8_t alpha;
        std::vector<Copy> copies;
    } cases[] = {
        {"shadow", [](auto* o) { o->template AddComponent<KestoEngine::UI::Shadow>(); }, 99, {{1, -1, true}, {0, 0, false}}},
        {"shadow of its own alpha",
         [](auto* o) { o->template AddComponent<KestoEngine::UI::Shadow>()->set_useGraphicAlpha(false); }, 127,
         {{1, -1, true}, {0, 0, false}}},
        {"outline", [](auto* o) { o->template AddComponent<KestoEngine::UI::Outline>(); }, 99,
         {{1, -1, true}, {1, 1, true}, {-1, -1, true}, {-1, 1, true}, {0, 0, false}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* graphic = NewGraphic<PlainGraphic>("Quad", NewCanvas("Canvas")->get_gameObject(), Vector2(20.0f, 10.0f));
        graphic->set_color(Color(1.0f, 0.5f, 0.25f, 200.5f / 255.0f));
        c.add(graphic->get_gameObject());
        StepFrame();
        const std::vector<UIVertex> drawn = Drawn(graphic);
        ASSERT_EQ(drawn.size(), c.copies.size() * 4);
        const float corners[4][2] = {{-10, -5}, {-10, 5}, {10, 5}, {10, -5}};
        for (size_t copy = 0; copy < c.copies.size(); ++copy)
        {
            for (int corner = 0; corner < 4; ++corner)
            {
                SCOPED_TRACE(copy * 4 + corner);
                const UIVertex& v = drawn[copy * 4 + corner];
                EXPECT_EQ(v.position.x, corners[corner][0] + c.copies[copy].dx);
                EXPECT_EQ(v.position.y, corners[corner][1] + c.copies[copy].dy);
                EXPECT_EQ(v.color.r, c.copies[copy].tinted ? 0 : 255);
                EXPECT_EQ(v.color.a, c.copies[copy].tinted ? c.alpha : 200);
                EXPECT_EQ(v.uv0.x, corner >= 2 ? 1.0f : 0.0f) << "the UVs stay";
            }
        }
    }
}

// The distance is kept within 600 either way; a setting equal after clamping marks nothing;
// switching an effect marks the graphic; a disabled effect leaves the vertices alone.
TEST_F(UISystemTest, EffectSettingsAndSwitchingMarkTheGraphic)
{
    auto* graphic = NewGraphic<PlainGraphic>("Quad", NewCanvas("Canvas")->get_gameObject(), Vector2(20.0f, 10.0f));
    auto* shadow = graphic->get_gameObject()->AddComponent<KestoEngine::UI::Shadow>();
    auto* uv1 = graphic->get_gameObject()->AddComponent<KestoEngine::UI::PositionAsUV1>();
    StepFrame();
    int* marks = CountVertexMarks(graphic);
    shadow->set_effectDistance(Vector2(1000.0f, -2000.0f));
    EXPECT_EQ(shadow->get_effectDistance(), Vector2(600.0f, -600.0f));
    EXPECT_EQ(*marks, 1);
    shadow->set_effectDistance(Vector2(700.0f, -900.0f));
    EXPECT_EQ(*marks, 1);
    shadow->set_enabled(false);
    EXPECT_EQ(*marks, 2);
    StepFrame();
    std::vector<UIVertex> drawn = Drawn(graphic);
    ASSERT_EQ(drawn.size(), 4u) << "a disabled shadow adds nothing";
    for (const UIVertex& v : drawn)
    {
        EXPECT_EQ(v.uv1.x, v.position.x);
        EXPECT_EQ(v.uv1.y, v.position.y);
    }
    uv1->set_enabled(false);
    shadow->set_enabled(true);
    EXPECT_EQ(*marks, 4);
    StepFrame();
    drawn = Drawn(graphic);
    ASSERT_EQ(drawn.size(), 8u);
    EXPECT_EQ(drawn[0].position.x, -10.0f + 600.0f);
    EXPECT_EQ(drawn[0].uv1.x, 0.0f) << "a disabled effect leaves uv1 alone";
}

// A released canvas list comes back empty from the next Get; releasing the pool's top again is
// reported as the pool's internal error.
TEST_F(UISystemTest, TheCanvasListPoolReusesItsListsAndReportsADoubleRelease)
{
    using KestoEngine::UI::CanvasListPool;
    lintra::List<KestoEngine::Canvas*>* list = CanvasListPool::Get();
    list->Add(NewCanvas("Canvas"));
    CanvasListPool::Release(list);
    LogCapture log;
    CanvasListPool::Release(list);
    EXPECT_EQ(log.Count("Internal error. Trying to destroy object that is already released to pool."), 1);
    lintra::List<KestoEngine::Canvas*>* again = CanvasListPool::Get();
    EXPECT_EQ(again, list);
    EXPECT_EQ(again->get_Count(), 0);
    // The double release put the list in twice: take the second copy out too.
    EXPECT_EQ(CanvasListPool::Get(), list);
}
} // namespace UISystemTests
