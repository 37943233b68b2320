// What the kit draws, as data: each visible control's quads in its own space, the frame's
// batches in world space (opacity down the tree in the vertex alpha, full world transforms,
// one batch per run of one material), rebuilt only where something changed.
#include "Tests/GuiKit/GuiRenderFixture.h"

#include "Kits/GuiKit/dfButton.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "Kits/GuiKit/dfSpriteAnimation.h"
#include "Kits/GuiKit/dfTextureSprite.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>

using KestoEngine::Color32;
using KestoEngine::Rect;
using KestoEngine::Vector2;
using KestoEngine::Vector3;

namespace
{
constexpr float kGuiPixel = 2.0f / 960.0f;

// A 64 x 64 atlas: a plain 16 x 16 square, a 32 x 32 frame with 4-pixel borders and two more squares.
const std::vector<GuiSpriteSpec> kAtlasSprites = {
    {"square", Rect(0, 48, 16, 16), {}},
    {"frame", Rect(16, 32, 32, 32), {4, 4, 4, 4}},
    {"dot", Rect(0, 0, 8, 8), {}},
    {"ring", Rect(8, 0, 8, 8), {}},
};

int32_t CountPrints(const ConsoleCapture& console, const std::string& text)
{
    int32_t count = 0;
    for (const ConsoleCapture::Print& print : console.Prints())
        count += print.text.find(text) != std::string::npos ? 1 : 0;
    return count;
}
} // namespace

TEST_F(GuiRenderTest, OpacityIsMultipliedDownTheTreeIntoTheVertexAlpha)
{
    dfAtlas* atlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    manager->defaultAtlas = atlas;
    KestoEngine::GameObject* root = manager->get_gameObject();
    dfPanel* panel = NewControl<dfPanel>("Panel", root, Vector2(0, 0), Vector2(200, 200));
    dfSprite* sprite = NewControl<dfSprite>("Sprite", panel->get_gameObject(), Vector2(10, 10), Vector2(16, 16));
    sprite->set_SpriteName(GuiText("square"));

    struct Case
    {
        float panelOpacity, spriteOpacity;
        uint8_t alpha;
    };
    for (const Case& c : {Case{0.5f, 0.5f, 64}, Case{1.0f, 0.5f, 128}, Case{1.0f, 1.0f, 255}, Case{0.0f, 1.0f, 0}})
    {
        SCOPED_TRACE(std::to_string(c.panelOpacity) + " x " + std::to_string(c.spriteOpacity));
        panel->set_Opacity(c.panelOpacity);
        sprite->set_Opacity(c.spriteOpacity);
        manager->UpdateRenderBatches();
        ASSERT_EQ(manager->get_BatchCount(), 1);
        dfGUIBatch* batch = manager->GetBatch(0);
        // The panel has no background sprite: the sprite's four vertices are the batch.
        ASSERT_EQ(batch->get_VertexCount(), 4);
        for (int32_t v = 0; v < 4; ++v)
            EXPECT_EQ(GuiColorText(batch->Colors->Elements()[v]), "255,255,255," + std::to_string(c.alpha));
    }
}

TEST_F(GuiRenderTest, ASlicedSpriteMakesNineQuadsWithItsBordersAtPixelSize)
{
    manager->defaultAtlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    dfPanel* panel = NewControl<dfPanel>("Panel", manager->get_gameObject(), Vector2(0, 0), Vector2(100, 50));
    panel->set_BackgroundSprite(GuiText("frame"));
    ASSERT_TRUE(panel->UpdateRenderData());
    dfRenderData* data = panel->GetRenderData();
    ASSERT_EQ(data->get_QuadCount(), 9);
    // Corners of the quads (y up from the corner): columns at 0, 4, 96, 100; rows at 0, 4, 46, 50.
    const float xs[4] = {0, 4, 96, 100};
    const float ys[4] = {0, -4, -46, -50};
    // The frame's 4 pixels are 4/64 of the texture.
    const float us[4] = {16 / 64.0f, 20 / 64.0f, 44 / 64.0f, 48 / 64.0f};
    const float vs[4] = {1.0f, 60 / 64.0f, 36 / 64.0f, 32 / 64.0f};
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            SCOPED_TRACE("row " + std::to_string(row) + " column " + std::to_string(column));
            const int32_t first = (row * 3 + column) * 4;
            const Vector3 topLeft = data->Vertices->get_Item(first);
            const Vector3 bottomRight = data->Vertices->get_Item(first + 2);
            EXPECT_FLOAT_EQ(topLeft.x, xs[column]);
            EXPECT_FLOAT_EQ(topLeft.y, ys[row]);
            EXPECT_FLOAT_EQ(bottomRight.x, xs[column + 1]);
            EXPECT_FLOAT_EQ(bottomRight.y, ys[row + 1]);
            EXPECT_FLOAT_EQ(data->UV->get_Item(first).x, us[column]);
            EXPECT_FLOAT_EQ(data->UV->get_Item(first).y, vs[row]);
            EXPECT_FLOAT_EQ(data->UV->get_Item(first + 2).x, us[column + 1]);
            EXPECT_FLOAT_EQ(data->UV->get_Item(first + 2).y, vs[row + 1]);
        }
    }
    // Smaller than both borders together: the borders shrink alike and still meet.
    panel->set_Size(Vector2(6, 50));
    panel->UpdateRenderData();
    EXPECT_FLOAT_EQ(panel->GetRenderData()->Vertices->get_Item(4).x, 3.0f);
    EXPECT_FLOAT_EQ(panel->GetRenderData()->Vertices->get_Item(4 + 1).x, 3.0f);
}

TEST_F(GuiRenderTest, BatchVerticesCarryTheControlsFullWorldTransform)
{
    manager->defaultAtlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    dfButton* button = NewControl<dfButton>("Button", manager->get_gameObject(), Vector2(320, 480), Vector2(80, 40));
    button->set_BackgroundSprite(GuiText("square"));
    const Vector3 corner = button->get_transform()->get_position();
    button->get_transform()->set_rotation(KestoEngine::Quaternion::Euler(0.0f, 0.0f, 10.0f));
    manager->UpdateRenderBatches();
    ASSERT_EQ(manager->get_BatchCount(), 1);
    dfGUIBatch* batch = manager->GetBatch(0);
    ASSERT_EQ(batch->get_VertexCount(), 4);
    const float angle = 10.0f * 3.14159265f / 180.0f;
    const Vector2 local[4] = {{0, 0}, {80, 0}, {80, -40}, {0, -40}};
    for (int32_t v = 0; v < 4; ++v)
    {
        SCOPED_TRACE(v);
        const float x = local[v].x * kGuiPixel, y = local[v].y * kGuiPixel;
        const Vector3 expected(corner.x + x * std::cos(angle) - y * std::sin(angle),
                               corner.y + x * std::sin(angle) + y * std::cos(angle), corner.z);
        const Vector3 actual = batch->Vertices->Elements()[v];
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
    // The untilted corner would have kept the right edge level.
    EXPECT_GT(batch->Vertices->Elements()[1].y - batch->Vertices->Elements()[0].y, 0.001f);
}

TEST_F(GuiRenderTest, ControlsOfOneAtlasShareABatchAndTwoAtlasesMakeTwo)
{
    dfAtlas* first = NewAtlas("First", 64, 64, kAtlasSprites);
    dfAtlas* second = NewAtlas("Second", 64, 64, kAtlasSprites);
    manager->defaultAtlas = first;
    dfSprite* sprites[3];
    for (int i = 0; i < 3; ++i)
    {
        sprites[i] = NewControl<dfSprite>(("Sprite " + std::to_string(i)).c_str(), manager->get_gameObject(),
                                          Vector2(20.0f * i, 0), Vector2(16, 16));
        sprites[i]->set_SpriteName(GuiText("dot"));
    }
    manager->UpdateRenderBatches();
    EXPECT_EQ(manager->get_BatchCount(), 1);
    EXPECT_EQ(manager->GetBatch(0)->get_VertexCount(), 12);

    // The last sprite from the other atlas: a second batch after the first, in render order.
    sprites[2]->set_Atlas(second);
    manager->UpdateRenderBatches();
    ASSERT_EQ(manager->get_BatchCount(), 2);
    EXPECT_EQ(manager->GetBatch(0)->Material, first->get_Material());
    EXPECT_EQ(manager->GetBatch(1)->Material, second->get_Material());
    EXPECT_EQ(manager->GetBatch(0)->get_VertexCount(), 8);
    EXPECT_EQ(manager->GetBatch(1)->get_VertexCount(), 4);
}

TEST_F(GuiRenderTest, AnUnchangedFrameRebuildsNothingAndAChangeRebuildsOnlyItsBatch)
{
    dfAtlas* atlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    manager->defaultAtlas = atlas;
    dfPanel* panel = NewControl<dfPanel>("Panel", manager->get_gameObject(), Vector2(0, 0), Vector2(300, 300));
    panel->set_BackgroundSprite(GuiText("frame"));
    dfLabel* label = NewControl<dfLabel>("Label", panel->get_gameObject(), Vector2(10, 10), Vector2(200, 40));
    label->set_Text(GuiText("Score"));
    manager->UpdateRenderBatches();
    ASSERT_EQ(manager->get_BatchCount(), 2);
    EXPECT_EQ(manager->get_RebuiltBatchCount(), 2);

    manager->UpdateRenderBatches();
    EXPECT_EQ(manager->get_RebuiltControlCount(), 0);
    EXPECT_EQ(manager->get_RebuiltBatchCount(), 0);

    KestoEngine::Mesh* panelMesh = manager->GetBatch(0)->Mesh;
    label->set_Text(GuiText("Score 10"));
    manager->UpdateRenderBatches();
    EXPECT_EQ(manager->get_RebuiltControlCount(), 1);
    EXPECT_EQ(manager->get_RebuiltBatchCount(), 1);
    EXPECT_EQ(manager->GetBatch(0)->Mesh, panelMesh);

    // Moving a control is a change of its batch only, without new render data.
    panel->get_transform()->set_position(Vector3(0.1f, 0.0f, 0.0f));
    manager->UpdateRenderBatches();
    EXPECT_EQ(manager->get_RebuiltControlCount(), 0);
    EXPECT_EQ(manager->get_RebuiltBatchCount(), 2);
}

TEST_F(GuiRenderTest, AnAtlasTextureSwappedBetweenFramesIsWhatTheNextFrameDraws)
{
    dfAtlas* atlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    manager->defaultAtlas = atlas;
    NewControl<dfSprite>("Sprite", manager->get_gameObject(), Vector2(0, 0), Vector2(16, 16))
        ->set_SpriteName(GuiText("square"));
    manager->UpdateRenderBatches();
    KestoEngine::Texture2D* replacement = NewTexture(64, 64);
    atlas->get_Material()->set_mainTexture(replacement);
    manager->UpdateRenderBatches();
    // Nothing is rebuilt: the batch draws with the atlas's material, whose texture is read at the draw.
    EXPECT_EQ(manager->get_RebuiltBatchCount(), 0);
    EXPECT_EQ(manager->GetBatch(0)->Material->get_mainTexture(), replacement);
    EXPECT_EQ(atlas->get_Texture(), replacement);
}

TEST_F(GuiRenderTest, UnknownSpritesAndMissingAtlasesDrawNothingAndAreReportedOnce)
{
    manager->defaultAtlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    dfSprite* unknown = NewControl<dfSprite>("Unknown", manager->get_gameObject(), Vector2(0, 0), Vector2(16, 16));
    dfSprite* again = NewControl<dfSprite>("Again", manager->get_gameObject(), Vector2(20, 0), Vector2(16, 16));
    dfSprite* other = NewControl<dfSprite>("Other", manager->get_gameObject(), Vector2(40, 0), Vector2(16, 16));
    unknown->set_SpriteName(GuiText("nothing"));
    again->set_SpriteName(GuiText("nothing"));
    other->set_SpriteName(GuiText("missing too"));
    ConsoleCapture console;
    for (int frame = 0; frame < 3; ++frame)
    {
        unknown->Invalidate();
        again->Invalidate();
        other->Invalidate();
        manager->UpdateRenderBatches();
    }
    EXPECT_EQ(manager->get_BatchCount(), 0);
    EXPECT_EQ(CountPrints(console, "Sprite \"nothing\" is not in atlas \"Atlas\""), 1) << console.Text();
    EXPECT_EQ(CountPrints(console, "Sprite \"missing too\" is not in atlas \"Atlas\""), 1) << console.Text();

    // Without any atlas: one error for the control, however often it is rebuilt.
    dfGUIManager* bare = NewManager("Bare Root");
    dfSprite* orphan = NewControl<dfSprite>("Orphan", bare->get_gameObject(), Vector2(0, 0), Vector2(16, 16));
    orphan->spriteName = GuiText("square");
    for (int frame = 0; frame < 3; ++frame)
    {
        orphan->Invalidate();
        bare->UpdateRenderBatches();
    }
    EXPECT_EQ(bare->get_BatchCount(), 0);
    EXPECT_EQ(CountPrints(console, "GUI control \"Orphan\" has no atlas"), 1) << console.Text();
}

TEST_F(GuiRenderTest, TextBeyondOneBatchsIndexRangeContinuesInANewBatch)
{
    dfLabel* label = NewControl<dfLabel>("Long", manager->get_gameObject(), Vector2(0, 0), Vector2(600, 900));
    // 17,000 glyphs: more quads than 65,532 vertices hold.
    label->set_Text(lintra::NewString(std::u16string(17000, u'x').data(), 17000));
    manager->UpdateRenderBatches();
    ASSERT_EQ(manager->get_BatchCount(), 2);
    EXPECT_EQ(manager->GetBatch(0)->get_VertexCount(), 65532);
    EXPECT_EQ(manager->GetBatch(1)->get_VertexCount(), (17000 - 65532 / 4) * 4);
    EXPECT_EQ(manager->GetBatch(0)->Material, manager->GetBatch(1)->Material);
    for (int32_t b = 0; b < 2; ++b)
    {
        const lintra::ArrayOf<int32_t>* triangles = manager->GetBatch(b)->Triangles;
        int32_t highest = 0;
        for (int32_t i = 0; i < triangles->Length(); ++i)
            highest = std::max(highest, triangles->Elements()[i]);
        EXPECT_LT(highest, 65536);
    }
}

TEST_F(GuiRenderTest, SpritesTakeTheirPixelSizeAndAnimationsPlayTheirFramesBothWays)
{
    manager->defaultAtlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    dfSprite* sprite = NewControl<dfSprite>("Sprite", manager->get_gameObject(), Vector2(0, 0), Vector2(1, 1));
    sprite->set_SpriteName(GuiText("frame"));
    EXPECT_FLOAT_EQ(sprite->get_Width(), 32.0f);
    EXPECT_FLOAT_EQ(sprite->get_Height(), 32.0f);

    dfSpriteAnimation* animation = sprite->get_gameObject()->AddComponent<dfSpriteAnimation>();
    animation->target = sprite;
    for (const char* name : {"square", "dot", "ring"})
        animation->AddFrame(GuiText(name));
    animation->length = 0.3f;
    struct Step
    {
        float delta;
        const char* forward;
        const char* reverse;
    };
    const Step steps[] = {{0.0f, "square", "ring"}, {0.15f, "dot", "dot"}, {0.1f, "ring", "square"}, {1.0f, "ring", "square"}};
    for (bool reverse : {false, true})
    {
        reverse ? animation->PlayReverse() : animation->PlayForward();
        for (const Step& step : steps)
        {
            animation->Advance(step.delta);
            EXPECT_EQ(GuiUtf8(sprite->get_SpriteName()), reverse ? step.reverse : step.forward)
                << (reverse ? "reverse" : "forward") << " after " << step.delta;
        }
        EXPECT_FALSE(animation->get_IsPlaying());
    }
}

TEST_F(GuiRenderTest, ATextureSpriteDrawsItsRuntimeTextureOverItsRectangle)
{
    KestoEngine::Texture2D* texture = NewTexture(8, 8);
    dfTextureSprite* picture = NewControl<dfTextureSprite>("Picture", manager->get_gameObject(), Vector2(0, 0), Vector2(50, 30));
    picture->set_Texture(texture);
    manager->UpdateRenderBatches();
    ASSERT_EQ(manager->get_BatchCount(), 1);
    EXPECT_EQ(manager->GetBatch(0)->Material->get_mainTexture(), texture);
    dfRenderData* data = picture->GetRenderData();
    ASSERT_EQ(data->Vertices->get_Count(), 4);
    EXPECT_FLOAT_EQ(data->Vertices->get_Item(2).x, 50.0f);
    EXPECT_FLOAT_EQ(data->Vertices->get_Item(2).y, -30.0f);

    KestoEngine::Texture2D* next = NewTexture(4, 4);
    picture->set_Texture(next);
    manager->UpdateRenderBatches();
    EXPECT_EQ(manager->GetBatch(0)->Material->get_mainTexture(), next);
}

TEST_F(GuiRenderTest, TheGuiCameraSeesOnlyTheKitsLayerAboveEverySceneCamera)
{
    KestoEngine::Camera* scene = NewObject("Main Camera")->AddComponent<KestoEngine::Camera>();
    scene->set_depth(3.0f);
    scene->set_cullingMask(-1);
    manager->defaultAtlas = NewAtlas("Atlas", 64, 64, kAtlasSprites);
    dfSprite* sprite = NewControl<dfSprite>("Sprite", manager->get_gameObject(), Vector2(0, 0), Vector2(16, 16));
    sprite->set_SpriteName(GuiText("dot"));

    KestoEngine::Camera* camera = manager->SetupCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(manager->SetupCamera(), camera);
    EXPECT_TRUE(camera->get_orthographic());
    EXPECT_EQ(camera->get_clearFlags(), KestoEngine::CameraClearFlags::Depth);
    EXPECT_GT(camera->get_depth(), 3.0f);
    EXPECT_EQ(camera->get_cullingMask(), 1 << kGuiKitLayer);
    EXPECT_EQ(scene->get_cullingMask() & (1 << kGuiKitLayer), 0);
    EXPECT_NE(camera->get_gameObject()->GetComponent<dfGUICamera>(), nullptr);
    EXPECT_EQ(manager->get_gameObject()->get_layer(), kGuiKitLayer);
    EXPECT_EQ(sprite->get_gameObject()->get_layer(), kGuiKitLayer);
    // The projection spreads the GUI's 640 x 960 over the camera's whole view: its corners
    // land on the view's corners.
    const KestoEngine::Matrix4x4 projection = camera->get_projectionMatrix();
    EXPECT_NEAR(projection.m00, 960.0f / 640.0f, 1e-5f);
    EXPECT_NEAR(projection.m11, 1.0f, 1e-5f);

    // A control added later joins the layer when it is first built.
    dfSprite* later = NewControl<dfSprite>("Later", manager->get_gameObject(), Vector2(20, 0), Vector2(16, 16));
    later->set_SpriteName(GuiText("dot"));
    manager->UpdateRenderBatches();
    EXPECT_EQ(later->get_gameObject()->get_layer(), kGuiKitLayer);
    Remember(camera->get_gameObject());
}
