// Text meshes lay their text out into a mesh of their own and hand it to the game object's
// renderer; where the block lies follows the anchor and the alignment, and a glyph-texture
// rebuild lays the text out again.
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Text/Fonts/TextMesh.h"
#include "Runtime/Text/GUIStyleDefaultFont.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/FontFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

namespace
{
struct Box
{
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
    float CenterX() const { return (minX + maxX) * 0.5f; }
    float CenterY() const { return (minY + maxY) * 0.5f; }
};

// The box of the vertices from `first` (a vertex index) on, `count` of them (all by default).
std::vector<Vector3f> PositionsOf(const Mesh& mesh)
{
    std::vector<Vector3f> positions(mesh.GetVertexCount());
    mesh.ExtractPositions(positions.data());
    return positions;
}

Box BoxOf(const Mesh& mesh, uint32_t first = 0, uint32_t count = ~0u)
{
    Box box;
    const std::vector<Vector3f> positions = PositionsOf(mesh);
    const uint32_t end = std::min(mesh.GetVertexCount(), count == ~0u ? mesh.GetVertexCount() : first + count);
    for (uint32_t i = first; i < end; ++i)
    {
        const Vector3f position = positions[i];
        box.minX = std::min(box.minX, position.x);
        box.maxX = std::max(box.maxX, position.x);
        box.minY = std::min(box.minY, position.y);
        box.maxY = std::max(box.maxY, position.y);
    }
    return box;
}

class TextMeshTest : public ::testing::Test
{
protected:
    void SetUp() override { font = MakeDynamicFont(made); }
    void TearDown() override
    {
        for (GameObject* object : objects)
            DestroyGameObjectHierarchy(*object);
        GUIDefaultFont::SetDefaultFont(nullptr);
    }

    TextMesh& MakeTextMesh(const std::string& text, Font* withFont)
    {
        GameObject* object = CreateGameObjectWithComponents("Text", "TextMesh", nullptr);
        objects.push_back(object);
        auto& textMesh = *static_cast<TextMesh*>(object->FindComponentExact(TextMesh::kClassID));
        textMesh.SetFont(withFont);
        textMesh.SetText(text);
        return textMesh;
    }

    MadeObjects made;
    Font* font = nullptr;
    std::vector<GameObject*> objects;
};

TEST_F(TextMeshTest, TheMeshReachesTheRendererWithTheFontsMaterialAndFollowsEveryChange)
{
    Material* material = made.Make<Material>();
    font->SetMaterial(material);
    TextMesh& text = MakeTextMesh("Kesto", font);
    auto* renderer = static_cast<MeshRenderer*>(text.GetGameObject()->FindComponentExact(MeshRenderer::kClassID));
    ASSERT_NE(renderer, nullptr) << "the text mesh needs a renderer";
    Mesh* mesh = text.GetMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(renderer->GetSharedMesh(), PPtr<Mesh>(mesh));
    ASSERT_EQ(renderer->GetMaterials().size(), 1u);
    EXPECT_EQ(renderer->GetMaterials()[0], PPtr<Material>(material)) << "a renderer without material takes the font's";
    EXPECT_EQ(mesh->GetVertexCount(), 5u * 4u);
    EXPECT_EQ(mesh->GetIndexCount(), 5u * 6u);

    const Box plain = BoxOf(*mesh);
    // A 16-pixel font is about 1.6 units high at character size 1.
    EXPECT_GT(plain.maxY - plain.minY, 0.8f);
    EXPECT_LT(plain.maxY - plain.minY, 1.7f);
    text.SetCharacterSize(2.0f);
    const Box doubled = BoxOf(*mesh);
    EXPECT_NEAR(doubled.maxX - doubled.minX, 2.0f * (plain.maxX - plain.minX), 1e-4f);
    text.SetOffsetZ(-0.5f);
    EXPECT_FLOAT_EQ(PositionsOf(*mesh)[0].z, -0.5f);
    text.SetText("Kesto 4.6");
    EXPECT_EQ(mesh->GetVertexCount(), 8u * 4u) << "no quad for the space";
    text.SetText("");
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
}

// Where the block of two lines lies about the origin for each anchor, and how the shorter second
// line sits under the first for each alignment.
TEST_F(TextMeshTest, TheAnchorPlacesTheBlockAndTheAlignmentLinesUpItsLines)
{
    TextMesh& text = MakeTextMesh("WWWW\nW", font);
    const float tolerance = 0.05f;
    for (int anchor = kUpperLeft; anchor <= kLowerRight; ++anchor)
    {
        text.SetAnchor(anchor);
        const Box box = BoxOf(*text.GetMesh());
        const int column = anchor % 3, row = anchor / 3;
        const float x = column == 0 ? box.minX : column == 1 ? box.CenterX() : box.maxX;
        EXPECT_NEAR(x, 0.0f, tolerance) << "anchor " << anchor;
        // The line box, not the glyphs' ink, lies on the origin: the ink sits a little inside it.
        const float y = row == 0 ? box.maxY : row == 1 ? box.CenterY() : box.minY;
        EXPECT_NEAR(y, 0.0f, row == 1 ? 0.3f : 0.6f) << "anchor " << anchor;
        if (row == 0)
        {
            EXPECT_LE(box.maxY, tolerance);
        }
        if (row == 2)
        {
            EXPECT_GE(box.minY, -tolerance);
        }
    }
    text.SetAnchor(kMiddleCenter);
    for (int alignment = 0; alignment <= 2; ++alignment)
    {
        text.SetAlignment(alignment);
        const Box first = BoxOf(*text.GetMesh(), 0, 16);
        const Box second = BoxOf(*text.GetMesh(), 16, 4);
        const float difference = alignment == 0   ? second.minX - first.minX
                                 : alignment == 1 ? second.CenterX() - first.CenterX()
                                                  : second.maxX - first.maxX;
        EXPECT_NEAR(difference, 0.0f, 0.1f) << "alignment " << alignment;
        EXPECT_LT(second.maxY, first.minY) << "the second line below the first";
    }
}

TEST_F(TextMeshTest, WithoutAFontOfItsOwnTheBuiltInFontIsUsedAndWithoutEitherNothingShows)
{
    TextMesh& alone = MakeTextMesh("Kesto", nullptr);
    EXPECT_EQ(alone.GetFont(), nullptr);
    ASSERT_NE(alone.GetMesh(), nullptr);
    EXPECT_EQ(alone.GetMesh()->GetVertexCount(), 0u);
    GUIDefaultFont::SetDefaultFont(font);
    TextMesh& builtin = MakeTextMesh("Kesto", nullptr);
    EXPECT_EQ(builtin.GetFont(), font);
    EXPECT_EQ(builtin.GetMesh()->GetVertexCount(), 20u);
}

// A second text too large for the glyph texture rebuilds it, which moves the first text's
// glyphs: the first text mesh lays out again, so its texture coordinates are those of a fresh
// layout afterwards.
TEST_F(TextMeshTest, AGlyphTextureRebuildLaysTheOtherTextsOutAgain)
{
    TextMesh& first = MakeTextMesh("Kesto", font);
    const uint32_t rebuildsBefore = font->GetTextureRebuildCount();
    TextMesh& second = MakeTextMesh("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font);
    second.SetFontSize(48);
    ASSERT_GT(font->GetTextureRebuildCount(), rebuildsBefore) << "the fixture must make the texture rebuild";

    TextGenerator fresh;
    TextGenerationSettings settings;
    settings.font = font;
    settings.horizontalOverflow = HorizontalWrapMode::Overflow;
    settings.verticalOverflow = VerticalWrapMode::Overflow;
    ASSERT_TRUE(fresh.Populate("Kesto", settings));
    const Mesh& mesh = *first.GetMesh();
    ASSERT_EQ(mesh.GetVertexCount(), static_cast<uint32_t>(fresh.GetVertexCount()));
    std::vector<Vector2f> uvs(mesh.GetVertexCount());
    mesh.ExtractUV(0, uvs.data());
    for (uint32_t i = 0; i < mesh.GetVertexCount(); ++i)
    {
        EXPECT_FLOAT_EQ(uvs[i].x, fresh.GetVertices()[i].uv0.x) << i;
        EXPECT_FLOAT_EQ(uvs[i].y, fresh.GetVertices()[i].uv0.y) << i;
    }
}

TEST_F(TextMeshTest, StoredFieldsRoundTripAndAnOutOfRangeAnchorCountsAsUpperLeft)
{
    TextMesh& text = MakeTextMesh("Line one\nLine two", font);
    text.SetAnchor(kLowerRight);
    text.SetAlignment(2);
    text.SetFontSize(20);
    text.SetFontStyle(1);
    text.SetRichText(false);
    text.SetLineSpacing(1.5f);
    text.SetCharacterSize(0.25f);
    text.SetColor(ColorRGBA(1, 2, 3, 4));
    TextMesh copy(kMemBaseObject, ObjectCreationMode::Default);
    const std::vector<uint8_t> bytes = WriteObjectBytes(text);
    EXPECT_EQ(ReadObjectBytes(copy, bytes), bytes.size());
    EXPECT_EQ(copy.GetText(), "Line one\nLine two");
    EXPECT_EQ(copy.GetAnchor(), kLowerRight);
    EXPECT_EQ(copy.GetAlignment(), 2);
    EXPECT_EQ(copy.GetFontSize(), 20);
    EXPECT_EQ(copy.GetFontStyle(), 1);
    EXPECT_FALSE(copy.GetRichText());
    EXPECT_FLOAT_EQ(copy.GetLineSpacing(), 1.5f);
    EXPECT_FLOAT_EQ(copy.GetCharacterSize(), 0.25f);
    EXPECT_EQ(copy.GetColor(), ColorRGBA(1, 2, 3, 4));
    EXPECT_EQ(copy.GetFont(), font);

    text.SetAlignment(0);
    text.SetAnchor(kUpperLeft);
    const Box upperLeft = BoxOf(*text.GetMesh());
    text.SetAnchor(40);
    const Box outOfRange = BoxOf(*text.GetMesh());
    EXPECT_FLOAT_EQ(outOfRange.minX, upperLeft.minX);
    EXPECT_FLOAT_EQ(outOfRange.maxY, upperLeft.maxY);
}
} // namespace
