// Graphic: its quad, its once-a-frame rebuild, its life on a canvas and its raycast filters.
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "ScriptingAPI/Math/Color32.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Core/GraphicRegistry.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::Color;
using KestoEngine::Vector2;
using KestoEngine::UI::CanvasUpdateRegistry;
using KestoEngine::UI::GraphicRegistry;

bool InGraphicQueue(lintra::Object* element)
{
    return CanvasUpdateRegistry::get_instance()->m_GraphicRebuildQueue->Contains(element);
}

bool InLayoutQueue(lintra::Object* element)
{
    return CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->Contains(element);
}

bool RegisteredFor(KestoEngine::Canvas* canvas, KestoEngine::UI::Graphic* graphic)
{
    return GraphicRegistry::GetGraphicsForCanvas(canvas)->Contains(graphic);
}
} // namespace

// However often it is marked between two frames, the graphic is rebuilt once: four vertices,
// bottom-left, top-left, top-right, bottom-right, with the corners' uvs and its colour in bytes.
TEST_F(UISystemTest, APlainGraphicGivesOneQuadRebuiltOncePerFrame)
{
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    auto* graphic = NewGraphic<PlainGraphic>("Quad", canvas->get_gameObject(), Vector2(100.0f, 50.0f));
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->get_canvas(), canvas);
    EXPECT_TRUE(RegisteredFor(canvas, graphic));
    graphic->set_color(Color(0.5f, 0.25f, 1.0f, 0.5f));
    for (int i = 0; i < 3; ++i)
        graphic->SetVerticesDirty();
    graphic->SetAllDirty();
    graphic->set_color(Color(0.5f, 0.25f, 1.0f, 0.5f));

    StepFrame();
    EXPECT_EQ(graphic->m_GeometryUpdates, 1);
    const ::CanvasRenderer& renderer = Native(graphic->get_canvasRenderer());
    ASSERT_EQ(renderer.GetVertexCount(), 4);
    const struct
    {
        float x, y, u, v;
    } corners[] = {{-50.0f, -25.0f, 0.0f, 0.0f}, {-50.0f, 25.0f, 0.0f, 1.0f}, {50.0f, 25.0f, 1.0f, 1.0f}, {50.0f, -25.0f, 1.0f, 0.0f}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const UIVertex& vertex = renderer.GetVertices()[i];
        EXPECT_EQ(vertex.position.x, corners[i].x);
        EXPECT_EQ(vertex.position.y, corners[i].y);
        EXPECT_EQ(vertex.position.z, 0.0f);
        EXPECT_EQ(vertex.uv0.x, corners[i].u);
        EXPECT_EQ(vertex.uv0.y, corners[i].v);
        EXPECT_EQ(vertex.color.r, 127) << "a channel of 0.5 is truncated to 127";
        EXPECT_EQ(vertex.color.g, 63);
        EXPECT_EQ(vertex.color.b, 255);
        EXPECT_EQ(vertex.color.a, 127);
    }
    EXPECT_NE(renderer.GetMaterialID(), 0) << "the default UI material went to the renderer";

    StepFrame();
    EXPECT_EQ(graphic->m_GeometryUpdates, 1) << "an unmarked graphic is not rebuilt";
    graphic->set_color(Color(0.5f, 0.25f, 1.0f, 0.5f));
    EXPECT_FALSE(InGraphicQueue(graphic)) << "assigning the same colour marks nothing";
}

// A negative width gives no vertices, but the vertex modifiers still run and the renderer is
// handed the empty list.
TEST_F(UISystemTest, ANegativeRectGivesNoVerticesButModifiersStillRun)
{
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    auto* graphic = NewGraphic<PlainGraphic>("Quad", canvas->get_gameObject(), Vector2(40.0f, 40.0f));
    auto* modifier = graphic->get_gameObject()->AddComponent<CountingVertexModifier>();
    ASSERT_NE(modifier, nullptr);
    StepFrame();
    EXPECT_EQ(modifier->m_LastCount, 4);
    ASSERT_EQ(Native(graphic->get_canvasRenderer()).GetVertexCount(), 4);

    graphic->get_rectTransform()->set_sizeDelta(Vector2(-10.0f, 40.0f));
    const int32_t fills = graphic->m_Fills;
    StepFrame();
    EXPECT_EQ(graphic->m_Fills, fills) << "no quad for a negative width";
    EXPECT_EQ(modifier->m_Calls, 2);
    EXPECT_EQ(modifier->m_LastCount, 0);
    EXPECT_EQ(Native(graphic->get_canvasRenderer()).GetVertexCount(), 0);
}

// Disabling leaves both queues, the canvas's set and the renderer's geometry; a graphic that
// marks itself again inside its own rebuild is refused and waits for the next real change.
TEST_F(UISystemTest, DisablingAGraphicTakesItOutOfTheQueuesAndClearsItsRenderer)
{
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    auto* graphic = NewGraphic<PlainGraphic>("Quad", canvas->get_gameObject(), Vector2(40.0f, 40.0f));
    StepFrame();
    ASSERT_EQ(Native(graphic->get_canvasRenderer()).GetVertexCount(), 4);
    graphic->SetAllDirty();
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(graphic);
    ASSERT_TRUE(InGraphicQueue(graphic));

    graphic->set_enabled(false);
    EXPECT_FALSE(InGraphicQueue(graphic));
    EXPECT_FALSE(InLayoutQueue(graphic));
    EXPECT_FALSE(RegisteredFor(canvas, graphic));
    EXPECT_EQ(Native(graphic->get_canvasRenderer()).GetVertexCount(), 0);
    const int32_t updates = graphic->m_GeometryUpdates;
    StepFrame();
    EXPECT_EQ(graphic->m_GeometryUpdates, updates);
    graphic->SetVerticesDirty();
    EXPECT_FALSE(InGraphicQueue(graphic)) << "an inactive graphic marks nothing";

    graphic->set_enabled(true);
    graphic->m_MarkInsideRebuild = true;
    LogCapture log;
    StepFrame();
    EXPECT_EQ(graphic->m_GeometryUpdates, updates + 1);
    EXPECT_EQ(log.Entries().size(), 1u) << "the mark from inside the rebuild is refused";
    graphic->m_MarkInsideRebuild = false;
    StepFrame();
    EXPECT_EQ(graphic->m_GeometryUpdates, updates + 1);
}

// Moved under another canvas, the graphic leaves the old canvas's set, joins the new one's and
// is marked dirty all over; a graphic under no canvas is in no set.
TEST_F(UISystemTest, ReparentingUnderAnotherCanvasMovesTheGraphicBetweenTheRegistrysSets)
{
    KestoEngine::Canvas* first = NewCanvas("First");
    KestoEngine::Canvas* second = NewCanvas("Second");
    auto* graphic = NewGraphic<PlainGraphic>("Quad", first->get_gameObject(), Vector2(40.0f, 40.0f));
    StepFrame();
    ASSERT_TRUE(RegisteredFor(first, graphic));
    ASSERT_FALSE(InGraphicQueue(graphic));

    graphic->get_transform()->SetParent(second->get_transform(), false);
    EXPECT_FALSE(RegisteredFor(first, graphic));
    EXPECT_TRUE(RegisteredFor(second, graphic));
    EXPECT_EQ(graphic->get_canvas(), second);
    EXPECT_TRUE(InGraphicQueue(graphic));
    EXPECT_TRUE(graphic->m_VertsDirty);
    EXPECT_TRUE(graphic->m_MaterialDirty);

    auto* loose = NewGraphic<PlainGraphic>("Loose", nullptr, Vector2(10.0f, 10.0f));
    EXPECT_EQ(loose->get_canvas(), nullptr);
    EXPECT_EQ(GraphicRegistry::GetGraphicsForCanvas(nullptr)->get_Count(), 0);
    StepFrame();
}

// CrossFadeAlpha moves only the renderer's alpha; the graphic's own colour stays.
TEST_F(UISystemTest, CrossFadeAlphaChangesOnlyTheRenderersAlpha)
{
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    auto* graphic = NewGraphic<PlainGraphic>("Quad", canvas->get_gameObject(), Vector2(40.0f, 40.0f));
    const Color own(0.2f, 0.4f, 0.6f, 0.8f);
    graphic->set_color(own);
    StepFrame();
    KestoEngine::CanvasRenderer* renderer = graphic->get_canvasRenderer();
    const Color start = renderer->GetColor();
    graphic->CrossFadeAlpha(0.25f, 0.3f, false);
    float lastAlpha = start.a;
    for (int frame = 0; frame < 6; ++frame)
    {
        StepFrame();
        const Color now = renderer->GetColor();
        EXPECT_EQ(now.r, start.r);
        EXPECT_EQ(now.g, start.g);
        EXPECT_EQ(now.b, start.b);
        EXPECT_LE(now.a, lastAlpha);
        lastAlpha = now.a;
    }
    EXPECT_FLOAT_EQ(lastAlpha, 0.25f);
    const Color kept = graphic->get_color();
    EXPECT_EQ(kept.r, own.r);
    EXPECT_EQ(kept.a, own.a);
}

// The filter walk from the graphic up: a group that ignores its parents is asked itself and
// silences the groups above it, while any other filter above still blocks.
TEST_F(UISystemTest, TheRaycastWalkStopsAtAGroupThatIgnoresItsParentsButNotAtOtherFilters)
{
    const struct
    {
        const char* what;
        bool topFilterValid;
        bool parentBlocks;
        bool parentIgnoresParents;
        bool hit;
        std::vector<std::string> asked;
    } cases[] = {
        {"the top group is ignored", true, true, true, true, {"Hit: asked", "Top: asked"}},
        {"a filter above still blocks", false, true, true, false, {"Hit: asked", "Top: asked"}},
        {"the ignoring group is asked itself", true, false, true, false, {"Hit: asked"}},
        {"without ignoring, the top group blocks", true, true, false, false, {"Hit: asked", "Top: asked"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        KestoEngine::Canvas* canvas = NewCanvas("Top");
        auto* topFilter = canvas->get_gameObject()->AddComponent<TracedFilter>();
        topFilter->m_Valid = c.topFilterValid;
        auto* topGroup = lintra::As<KestoEngine::CanvasGroup>(canvas->get_gameObject()->AddComponent(Text("CanvasGroup")));
        ScriptingObjectToCanvasGroup(topGroup)->SetBlocksRaycasts(false);
        KestoEngine::GameObject* parent = NewObject("Parent", canvas->get_gameObject());
        auto* group = lintra::As<KestoEngine::CanvasGroup>(parent->AddComponent(Text("CanvasGroup")));
        ScriptingObjectToCanvasGroup(group)->SetBlocksRaycasts(c.parentBlocks);
        ScriptingObjectToCanvasGroup(group)->SetIgnoreParentGroups(c.parentIgnoresParents);
        auto* graphic = NewGraphic<PlainGraphic>("Hit", parent, Vector2(40.0f, 40.0f));
        auto* own = graphic->get_gameObject()->AddComponent<TracedFilter>();
        own->m_Valid = true;
        ClearTrace();
        EXPECT_EQ(graphic->Raycast(Vector2(0.0f, 0.0f), nullptr), c.hit);
        EXPECT_EQ(Trace(), c.asked) << "the graphic's own filter first, then upwards";
    }
}
// What a scene file holds of a graphic: its material reference and its colour, read back into a
// fresh instance; the caches beside them are not stored.
TEST_F(UISystemTest, AGraphicsMaterialAndColourAreItsStoredFields)
{
    auto* graphic = NewGraphic<PlainGraphic>("Stored", nullptr, Vector2(10.0f, 10.0f));
    graphic->set_color(Color(0.5f, 0.25f, 1.0f, 0.5f));
    ScriptingClass klass = graphic->klass;
    const std::vector<uint8_t> bytes = WriteScriptFields(graphic, klass);
    ASSERT_FALSE(bytes.empty());
    auto* fresh = static_cast<PlainGraphic*>(ScriptingObjectNew(klass));
    const ScriptFieldReadResult read = ReadScriptFields(bytes, fresh, klass);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.position, bytes.size());
    EXPECT_EQ(fresh->m_Color.g, 0.25f);
    EXPECT_EQ(fresh->m_Color.a, 0.5f);
    EXPECT_EQ(fresh->m_CanvasRender, nullptr) << "caches are not stored";
    EXPECT_EQ(fresh->m_Fills, 0);
}
} // namespace UISystemTests
