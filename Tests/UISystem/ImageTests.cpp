// Image: its meshes (simple, sliced, tiled, filled with linear and radial cuts) over sprite
// data, its size for the layout, its stored fill settings and the alpha hit test.
#include "Kits/Lintra/LintraCast.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Tools/Fixtures/MadeObjects.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Core/Image.h"

#include <cmath>

namespace UISystemTests
{
namespace
{
using KestoEngine::Rect;
using KestoEngine::Vector2;
using KestoEngine::Vector4;
using KestoEngine::UI::Image;
using FillMethod = Image::FillMethod;
using ImageType = Image::Type;

// A sprite of `pixels` with `border`, the whole of its texture, at one pixel per unit.
Image::MeshInput SpriteInput(ImageType type, Vector2 pixels, Vector4 border, Rect rect)
{
    Image::MeshInput input;
    input.type = type;
    input.rect = rect;
    input.pivot = Vector2(0.5f, 0.5f);
    input.hasSprite = true;
    input.hasBorder = border.get_sqrMagnitude() > 0.0f;
    input.outerUV = Vector4(0.0f, 0.0f, 1.0f, 1.0f);
    input.innerUV = Vector4(border.x / pixels.x, border.y / pixels.y, 1.0f - border.z / pixels.x, 1.0f - border.w / pixels.y);
    input.border = border;
    input.spriteSize = pixels;
    input.pixelsPerUnit = 1.0f;
    return input;
}

std::vector<KestoEngine::UIVertex> Mesh(const Image::MeshInput& input)
{
    Image::VertexList* list = Image::VertexList::New();
    Image::GenerateMesh(input, list);
    std::vector<KestoEngine::UIVertex> vertices;
    for (int32_t i = 0; i < list->get_Count(); ++i)
        vertices.push_back(list->get_Item(i));
    return vertices;
}

bool Same(Vector2 a, KestoEngine::Vector3 b)
{
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f;
}
} // namespace

// Vertex counts and the drawn extent over the mesh types, with the cut and capped cases.
TEST(ImageMesh, EachTypeGivesItsVerticesOverTheSpriteData)
{
    const Rect square(0.0f, 0.0f, 100.0f, 100.0f);
    const Vector4 noBorder;
    const Vector4 tenAround(10.0f, 10.0f, 10.0f, 10.0f);
    const auto filled = [&](FillMethod method, int32_t origin, float amount, bool clockwise) {
        Image::MeshInput input = SpriteInput(ImageType::Filled, Vector2(32.0f, 32.0f), noBorder, square);
        input.fillMethod = method;
        input.fillOrigin = origin;
        input.fillAmount = amount;
        input.fillClockwise = clockwise;
        return input;
    };
    const struct
    {
        const char* what;
        Image::MeshInput input;
        size_t vertices;
        Vector4 extent; // left, bottom, right, top of all positions
    } cases[] = {
        {"sliced without a border draws as simple", SpriteInput(ImageType::Sliced, Vector2(32.0f, 32.0f), noBorder, square), 4,
         {0.0f, 0.0f, 100.0f, 100.0f}},
        {"sliced with borders: nine cells", SpriteInput(ImageType::Sliced, Vector2(30.0f, 30.0f), tenAround, square), 36,
         {0.0f, 0.0f, 100.0f, 100.0f}},
        {"tiled 70 x 50: 15 centre tiles, 35 quads",
         SpriteInput(ImageType::Tiled, Vector2(30.0f, 30.0f), tenAround, Rect(0.0f, 0.0f, 70.0f, 50.0f)), 35 * 4,
         {0.0f, 0.0f, 70.0f, 50.0f}},
        {"a huge tiled rect stays at 100 tiles per axis",
         SpriteInput(ImageType::Tiled, Vector2(30.0f, 30.0f), tenAround, Rect(0.0f, 0.0f, 100020.0f, 1020.0f)),
         (100 * 100 + 4 * 100 + 4) * 4, {0.0f, 0.0f, 100020.0f, 1020.0f}},
        {"vertical from the top at 0.4 keeps the top 40 %", filled(FillMethod::Vertical, 1, 0.4f, true), 4,
         {0.0f, 60.0f, 100.0f, 100.0f}},
        {"an origin of 5 set at run time is read as 1 (right)", filled(FillMethod::Horizontal, 5, 0.25f, true), 4,
         {75.0f, 0.0f, 100.0f, 100.0f}},
        {"an origin of -3 is read as 1 too", filled(FillMethod::Horizontal, -3, 0.25f, true), 4, {75.0f, 0.0f, 100.0f, 100.0f}},
        {"radial 360 clockwise from the top at 0.5: the two right quadrants", filled(FillMethod::Radial360, 2, 0.5f, true), 8,
         {50.0f, 0.0f, 100.0f, 100.0f}},
        {"radial 180 from the bottom at 0.5: the left half", filled(FillMethod::Radial180, 0, 0.5f, true), 4,
         {0.0f, 0.0f, 50.0f, 100.0f}},
        {"a fill below 0.001 draws nothing", filled(FillMethod::Radial90, 0, 0.0005f, true), 0, {}},
        {"a full fill draws the quad for every method", filled(FillMethod::Radial90, 3, 1.0f, false), 4,
         {0.0f, 0.0f, 100.0f, 100.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<KestoEngine::UIVertex> vertices = Mesh(c.input);
        ASSERT_EQ(vertices.size(), c.vertices);
        if (vertices.empty())
            continue;
        Vector4 extent(INFINITY, INFINITY, -INFINITY, -INFINITY);
        for (const KestoEngine::UIVertex& v : vertices)
        {
            extent = Vector4(std::fmin(extent.x, v.position.x), std::fmin(extent.y, v.position.y),
                             std::fmax(extent.z, v.position.x), std::fmax(extent.w, v.position.y));
        }
        EXPECT_NEAR(extent.x, c.extent.x, 1e-3f);
        EXPECT_NEAR(extent.y, c.extent.y, 1e-3f);
        EXPECT_NEAR(extent.z, c.extent.z, 1e-3f);
        EXPECT_NEAR(extent.w, c.extent.w, 1e-3f);
    }
}

// The cut at the far end of a tiled row, the fill's UV range and the radial triangle.
TEST(ImageMesh, CutTilesFillsAndRadialCornersCarryTheMatchingUVs)
{
    // Width 75: the centre ends at 65, so its sixth column (60..65) shows half its UV width.
    const std::vector<KestoEngine::UIVertex> tiled =
        Mesh(SpriteInput(ImageType::Tiled, Vector2(30.0f, 30.0f), Vector4(10.0f, 10.0f, 10.0f, 10.0f), Rect(0.0f, 0.0f, 75.0f, 50.0f)));
    const KestoEngine::UIVertex& cutTopRight = tiled[5 * 4 + 2];
    EXPECT_FLOAT_EQ(cutTopRight.position.x, 65.0f);
    EXPECT_FLOAT_EQ(cutTopRight.uv0.x, 1.0f / 3.0f + (1.0f / 3.0f) * 0.5f);
    EXPECT_FLOAT_EQ(tiled[4 * 4 + 2].uv0.x, 2.0f / 3.0f) << "whole tiles end at the inner UV edge";

    Image::MeshInput vertical = SpriteInput(ImageType::Filled, Vector2(32.0f, 32.0f), Vector4(), Rect(0.0f, 0.0f, 100.0f, 100.0f));
    vertical.fillMethod = FillMethod::Vertical;
    vertical.fillOrigin = 1;
    vertical.fillAmount = 0.4f;
    const std::vector<KestoEngine::UIVertex> top = Mesh(vertical);
    EXPECT_NEAR(top[0].uv0.y, 0.6f, 1e-6f);
    EXPECT_EQ(top[1].uv0.y, 1.0f);

    // Radial 90 at 0.5 from the bottom-left: the diagonal cut leaves a triangle.
    vertical.fillMethod = FillMethod::Radial90;
    vertical.fillOrigin = 0;
    vertical.fillAmount = 0.5f;
    const std::vector<KestoEngine::UIVertex> triangle = Mesh(vertical);
    ASSERT_EQ(triangle.size(), 4u);
    int meeting = 0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            meeting += Same(Vector2(triangle[i].position.x, triangle[i].position.y), triangle[j].position) ? 1 : 0;
    EXPECT_EQ(meeting, 1) << "two of the four points meet";

    // Preserving a 1:2 sprite's aspect in a square with the pivot at the right: the right half.
    Image::MeshInput aspect = SpriteInput(ImageType::Simple, Vector2(32.0f, 64.0f), Vector4(), Rect(-100.0f, -50.0f, 100.0f, 100.0f));
    aspect.pivot = Vector2(1.0f, 0.5f);
    aspect.preserveAspect = true;
    const Vector4 drawn = Image::GetDrawingDimensions(aspect, true);
    EXPECT_FLOAT_EQ(drawn.x, -50.0f);
    EXPECT_FLOAT_EQ(drawn.y, -50.0f);
    EXPECT_FLOAT_EQ(drawn.z, 0.0f);
    EXPECT_FLOAT_EQ(drawn.w, 50.0f);
}

class ImageTest : public UISystemTest
{
protected:
    // A `width` x `height` sprite over the whole of a readable texture whose left half is clear.
    KestoEngine::Sprite* NewSprite(int width, int height, Vector4 border = Vector4())
    {
        ::Texture2D* texture = m_Objects.Make<::Texture2D>();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatARGB32, 0, 1, 0));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texture->SetPixel(0, x, y, ColorRGBAf(1.0f, 1.0f, 1.0f, x < width / 2 ? 0.0f : 1.0f));
        m_Texture = texture;
        ::Sprite* sprite = m_Objects.Make<::Sprite>();
        sprite->SetRect(Rectf(0, 0, static_cast<float>(width), static_cast<float>(height)));
        sprite->SetBorder(Vector4f(border.x, border.y, border.z, border.w));
        sprite->SetPixelsToUnits(100.0f);
        SpriteRenderData& data = sprite->GetRenderDataForWriting();
        data.texture = PPtr<::Texture2D>(texture);
        data.textureRect = Rectf(0, 0, static_cast<float>(width), static_cast<float>(height));
        return static_cast<KestoEngine::Sprite*>(CreateOrGetScriptingWrapper(sprite));
    }

    ::Texture2D* m_Texture = nullptr;
    MadeObjects m_Objects;
};

// Native size in canvas units: the sprite's pixels over its pixels per unit and the canvas's
// reference; the layout's preferred size follows the sprite (its border's minimum when sliced).
TEST_F(ImageTest, NativeAndPreferredSizesFollowTheSprite)
{
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    canvas->set_referencePixelsPerUnit(50.0f);
    Image* image = NewGraphic<Image>("Image", canvas->get_gameObject(), Vector2(10.0f, 10.0f));
    EXPECT_EQ(image->get_preferredWidth(), 0.0f) << "no sprite";
    image->get_rectTransform()->set_anchorMin(Vector2(0.25f, 0.25f));
    image->set_sprite(NewSprite(64, 32, Vector4(4.0f, 2.0f, 6.0f, 2.0f)));
    image->SetNativeSize();
    EXPECT_EQ(image->get_rectTransform()->get_sizeDelta(), Vector2(32.0f, 16.0f));
    EXPECT_EQ(image->get_rectTransform()->get_anchorMax(), Vector2(0.25f, 0.25f));
    EXPECT_EQ(image->get_preferredWidth(), 32.0f);
    EXPECT_EQ(image->get_preferredHeight(), 16.0f);
    image->set_type(ImageType::Sliced);
    EXPECT_EQ(image->get_preferredWidth(), 5.0f) << "10 border pixels at 2 pixels per unit";
    EXPECT_EQ(image->get_preferredHeight(), 2.0f);
    EXPECT_EQ(image->get_flexibleWidth(), -1.0f);
}

// Stored fill settings are repaired after loading; a new fill method starts from origin 0.
TEST_F(ImageTest, LoadingRepairsTheFillSettingsAndANewMethodResetsTheOrigin)
{
    Image* image = NewGraphic<Image>("Image", NewCanvas("Canvas")->get_gameObject(), Vector2(10.0f, 10.0f));
    const struct
    {
        FillMethod method;
        int32_t origin;
        float amount;
        int32_t loadedOrigin;
        float loadedAmount;
    } cases[] = {
        {FillMethod::Radial360, 5, -0.5f, 0, 0.0f}, {FillMethod::Vertical, 2, 1.5f, 0, 1.0f},
        {FillMethod::Radial90, 3, 0.5f, 3, 0.5f},   {FillMethod::Horizontal, -1, 0.25f, 0, 0.25f},
    };
    for (const auto& c : cases)
    {
        image->m_FillMethod = c.method;
        image->m_FillOrigin = c.origin;
        image->m_FillAmount = c.amount;
        image->OnAfterDeserialize();
        EXPECT_EQ(image->get_fillOrigin(), c.loadedOrigin);
        EXPECT_EQ(image->get_fillAmount(), c.loadedAmount);
    }
    image->set_fillOrigin(7);
    EXPECT_EQ(image->get_fillOrigin(), 7) << "the setter keeps what it is given";
    image->set_fillMethod(FillMethod::Radial180);
    EXPECT_EQ(image->get_fillOrigin(), 0);
    image->set_fillAmount(3.0f);
    EXPECT_EQ(image->get_fillAmount(), 1.0f);
}

// A threshold of 1 never reads the texture; below it the mapped texel's alpha decides, and an
// unreadable texture is reported and counts as a hit.
TEST_F(ImageTest, TheAlphaHitTestReadsTheMappedTexel)
{
    Image* image = NewGraphic<Image>("Image", NewCanvas("Canvas")->get_gameObject(), Vector2(100.0f, 100.0f));
    // Borders of 2 pixels left and right (2 units: sprite and canvas have 100 pixels per unit).
    image->set_sprite(NewSprite(8, 8, Vector4(2.0f, 0.0f, 2.0f, 0.0f)));
    StepFrame();
    const auto screenPoint = [&](float x, float y) {
        const KestoEngine::Vector3 world = image->get_transform()->TransformPoint(KestoEngine::Vector3(x, y, 0.0f));
        return Vector2(world.x, world.y);
    };
    m_Texture->SetIsReadable(false);
    {
        LogCapture log;
        EXPECT_TRUE(image->IsRaycastLocationValid(screenPoint(-30.0f, 0.0f), nullptr));
        EXPECT_TRUE(log.Entries().empty()) << "a threshold of 1 reads nothing";
        image->set_eventAlphaThreshold(0.5f);
        EXPECT_TRUE(image->IsRaycastLocationValid(screenPoint(-30.0f, 0.0f), nullptr));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message.rfind("Using clickAlphaThreshold lower than 1 on Image whose sprite texture cannot be read. ", 0), 0u);
        EXPECT_NE(log.Entries()[0].message.find(" Also make sure to disable sprite packing for this sprite."), std::string::npos);
    }
    m_Texture->SetIsReadable(true);
    EXPECT_FALSE(image->IsRaycastLocationValid(screenPoint(-30.0f, 0.0f), nullptr)) << "clear left half";
    EXPECT_TRUE(image->IsRaycastLocationValid(screenPoint(30.0f, 0.0f), nullptr));

    // Sliced, a point just inside the right edge lies in the right border: it maps to the sprite's
    // last column (u 0.875) rather than to the edge, where the bilinear read would wrap to the clear side.
    image->set_type(ImageType::Sliced);
    EXPECT_TRUE(image->IsRaycastLocationValid(screenPoint(49.0f, 0.0f), nullptr));
    EXPECT_FALSE(image->IsRaycastLocationValid(screenPoint(-49.0f, 0.0f), nullptr));
}
} // namespace UISystemTests
