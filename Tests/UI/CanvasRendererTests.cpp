#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Shaders/Assets/BuiltinShaderTexts.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tests/Support/ConsoleCapture.h"
#include "Tests/UI/UIListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace canvas_renderer_tests
{
namespace
{
// A quad from (x0, y0) to (x1, y1) in the order graphics emit: bottom-left, top-left,
// top-right, bottom-right.
std::vector<UIVertex> Quad(float x0, float y0, float x1, float y1, ColorRGBA color = ColorRGBA(255, 255, 255, 255))
{
    std::vector<UIVertex> quad(4);
    const Vector3f corners[4] = {{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        quad[i].position = corners[i];
        quad[i].normal = Vector3f(0, 0, -1);
        quad[i].color = color;
        quad[i].tangent = Vector4f(1, 0, 0, -1);
    }
    return quad;
}

int32_t PropertyID(const char* name)
{
    return FastPropertyName::FromString(name);
}

class CanvasRendererTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        InstallScreenManager(new ScreenManager());
        GetScreenManager().SetSize(200.0f, 100.0f);
        HeardByUIListeners().clear();
        m_Shader = m_Made.Make<Shader>();
        ASSERT_TRUE(m_Shader->ParseText(GetNamedShaderTexts()[0].text));
    }

    void TearDown() override
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectChecked(object, true);
        m_Objects.clear();
        InstallScreenManager(nullptr);
        CameraTest::TearDown();
    }

    GameObject* MakeObject(const char* name, Transform* parent)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "RectTransform", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent, kLocalPositionStays);
        return gameObject;
    }

    Canvas* MakeCanvas(const char* name, Transform* parent, int32_t mode = Canvas::kScreenSpaceOverlay)
    {
        GameObject* gameObject = MakeObject(name, parent);
        auto* canvas = static_cast<Canvas*>(AddComponentByName(*gameObject, "Canvas", nullptr));
        canvas->SetEnabled(false);
        canvas->SetRenderMode(mode);
        canvas->SetEnabled(true);
        return canvas;
    }

    CanvasRenderer* MakeElement(const char* name, Transform* parent, Material* material,
                                const std::vector<UIVertex>& vertices)
    {
        GameObject* gameObject = MakeObject(name, parent);
        auto* renderer = static_cast<CanvasRenderer*>(AddComponentByName(*gameObject, "CanvasRenderer", nullptr));
        renderer->SetMaterial(material, nullptr);
        renderer->SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
        return renderer;
    }

    Material* MakeMaterial(float stencil = 0.0f)
    {
        Material* material = m_Made.Make<Material>();
        material->SetShader(m_Shader);
        material->SetFloat(PropertyID("_Stencil"), stencil);
        return material;
    }

    static Transform* TransformOf(Component* component) { return component->GetGameObject()->GetTransform(); }

    static size_t BatchCount(Canvas& canvas)
    {
        size_t count = 0;
        for (const auto& [index, meshBatch] : canvas.GetMeshBatches())
            count += meshBatch.GetBatchCount();
        return count;
    }

    static Mesh* MeshOf(const CanvasMeshBatch& meshBatch)
    {
        return static_cast<Mesh*>(DereferenceInstanceID(meshBatch.mesh));
    }

    Shader* m_Shader = nullptr;
    std::vector<int32_t> m_Objects;
};

TEST_F(CanvasRendererTest, DirtyBitsFollowWhatChanged)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    Material* material = MakeMaterial();
    CanvasRenderer* renderer = MakeElement("Element", TransformOf(canvas), material, Quad(0, 0, 10, 10));
    canvas->PrepareBatches();
    ASSERT_EQ(renderer->GetDirtyBits(), 0);
    CanvasManager& manager = GetCanvasManager();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        uint16_t bits;
    };
    const std::vector<Case> cases = {
        {"the same colour again", [&] { renderer->SetColor(renderer->GetColor()); }, CanvasRenderer::kDirtyColor},
        {"the same material and texture again", [&] { renderer->SetMaterial(material, nullptr); }, 0},
        {"new vertices", [&] { renderer->SetVertices(Quad(0, 0, 5, 5).data(), 4); },
         CanvasRenderer::kDirtyVertices | CanvasRenderer::kDirtyLocalBounds | CanvasRenderer::kDirtyBounds},
        {"clearing", [&] { renderer->Clear(); }, 0x26D},
        {"a group change above", [&] { renderer->OnCanvasGroupChanged(); }, CanvasRenderer::kDirtyAlpha},
        {"a move", [&] { TransformOf(renderer)->SetLocalPosition(Vector3f(3, 0, 0)); }, 0x193},
    };
    for (const Case& c : cases)
    {
        c.change();
        EXPECT_EQ(renderer->GetDirtyBits(), c.bits) << c.what;
        EXPECT_EQ(manager.IsDirtyRenderer(canvas, renderer), c.bits != 0) << c.what;
        canvas->PrepareBatches();
        EXPECT_EQ(renderer->GetDirtyBits(), 0) << c.what;
    }
}

TEST_F(CanvasRendererTest, AnInactiveRendererKeepsItsBitsUntilActivationButAClearAppliesAtOnce)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    Material* material = MakeMaterial();
    CanvasRenderer* renderer = MakeElement("Element", TransformOf(canvas), material, Quad(0, 0, 10, 10));
    canvas->PrepareBatches();
    ASSERT_EQ(BatchCount(*canvas), 1u);
    GameObject* gameObject = renderer->GetGameObject();
    gameObject->SetActive(false);

    renderer->SetColor(ColorRGBAf(1, 0, 0, 1));
    canvas->PrepareBatches();
    EXPECT_EQ(renderer->GetDirtyBits(), CanvasRenderer::kDirtyColor);
    EXPECT_EQ(canvas->GetEntries()[0].color.g, 1.0f);

    renderer->Clear();
    canvas->PrepareBatches();
    EXPECT_EQ(renderer->GetDirtyBits(), 0);
    EXPECT_EQ(canvas->GetEntries()[0].vertexCount, 0);
    EXPECT_EQ(BatchCount(*canvas), 0u);

    renderer->SetMaterial(material, nullptr);
    renderer->SetVertices(Quad(0, 0, 4, 4).data(), 4);
    canvas->PrepareBatches();
    EXPECT_NE(renderer->GetDirtyBits(), 0);
    gameObject->SetActive(true);
    canvas->PrepareBatches();
    EXPECT_EQ(renderer->GetDirtyBits(), 0);
    EXPECT_EQ(canvas->GetEntries()[0].vertexCount, 4);
    EXPECT_EQ(BatchCount(*canvas), 1u);
}

TEST_F(CanvasRendererTest, UpdatesRunInOrderSoBoundsReadTheNewMatrixAndMaterialTheNewKind)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr, Canvas::kWorldSpace);
    Material* material = MakeMaterial();
    CanvasRenderer* renderer = MakeElement("Element", TransformOf(canvas), material, Quad(0, 0, 10, 10));
    canvas->PrepareBatches();

    // Moved and given new vertices at once: the rectangle uses both.
    TransformOf(renderer)->SetLocalPosition(Vector3f(100, 50, 0));
    renderer->SetVertices(Quad(0, 0, 20, 5).data(), 4);
    renderer->SetIsMask(true);
    canvas->PrepareBatches();
    const CanvasElementEntry& entry = canvas->GetEntries()[static_cast<size_t>(renderer->GetMainSlot().entryIndex)];
    EXPECT_FLOAT_EQ(entry.canvasRect.x, 100.0f);
    EXPECT_FLOAT_EQ(entry.canvasRect.y, 50.0f);
    EXPECT_FLOAT_EQ(entry.canvasRect.width, 20.0f);
    EXPECT_FLOAT_EQ(entry.canvasRect.height, 5.0f);
    EXPECT_EQ(entry.stencilKind, CanvasStencilKind::Mask);
    EXPECT_EQ(entry.material, renderer->GetStencilMaterialID());
    EXPECT_NE(entry.material, 0);
}

TEST_F(CanvasRendererTest, VerticesGrowingAQuadAtATimeKeepTheirStorageAndReachTheEntry)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr, Canvas::kWorldSpace);
    std::vector<UIVertex> vertices = Quad(0, 0, 1, 1);
    CanvasRenderer* renderer = MakeElement("Element", TransformOf(canvas), MakeMaterial(), vertices);
    const UIVertex* storage = renderer->GetVertices();
    int moves = 0;
    for (int quad = 1; quad < 16; ++quad)
    {
        const std::vector<UIVertex> added = Quad(static_cast<float>(quad), 0, static_cast<float>(quad + 1), 1);
        vertices.insert(vertices.end(), added.begin(), added.end());
        renderer->SetVertices(vertices.data(), static_cast<int32_t>(vertices.size()));
        ASSERT_EQ(renderer->GetVertexCount(), static_cast<int32_t>(vertices.size()));
        EXPECT_EQ(std::memcmp(renderer->GetVertices(), vertices.data(), vertices.size() * sizeof(UIVertex)), 0) << quad;
        if (renderer->GetVertices() != storage)
            ++moves;
        storage = renderer->GetVertices();
    }
    // 4 to 64 vertices in doublings.
    EXPECT_LE(moves, 4);
    canvas->PrepareBatches();
    EXPECT_EQ(canvas->GetEntries()[static_cast<size_t>(renderer->GetMainSlot().entryIndex)].vertexCount, 64);

    // Cut back to one quad and then to none.
    const std::vector<UIVertex> one = Quad(0, 0, 2, 2);
    renderer->SetVertices(one.data(), 4);
    ASSERT_EQ(renderer->GetVertexCount(), 4);
    EXPECT_EQ(std::memcmp(renderer->GetVertices(), one.data(), 4 * sizeof(UIVertex)), 0);
    renderer->SetVertices(nullptr, 0);
    EXPECT_EQ(renderer->GetVertexCount(), 0);
    EXPECT_EQ(renderer->GetVertices(), nullptr);
    canvas->PrepareBatches();
    EXPECT_EQ(canvas->GetEntries()[static_cast<size_t>(renderer->GetMainSlot().entryIndex)].vertexCount, 0);
}

TEST_F(CanvasRendererTest, AMoveTellsTheGraphicOnlyUnderAPixelPerfectScreenCanvas)
{
    for (const int32_t mode : {Canvas::kScreenSpaceOverlay, Canvas::kWorldSpace})
    {
        Canvas* canvas = MakeCanvas("Canvas", nullptr, mode);
        canvas->SetPixelPerfect(true);
        CanvasRenderer* renderer = MakeElement("Element", TransformOf(canvas), MakeMaterial(), Quad(0, 0, 1, 1));
        renderer->GetGameObject()->AddComponentEntry(NewUnawakenedEngineObject<UIListener>());
        HeardByUIListeners().clear();
        TransformOf(renderer)->SetLocalPosition(Vector3f(7, 0, 0));
        const bool heard = std::find(HeardByUIListeners().begin(), HeardByUIListeners().end(),
                                     "OnRectTransformDimensionsChange Element") != HeardByUIListeners().end();
        EXPECT_EQ(heard, mode == Canvas::kScreenSpaceOverlay) << mode;
    }
}

TEST_F(CanvasRendererTest, AMaskAtDepthTwoMakesStencilAndUnmaskCopiesAndDropsThem)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    Material* base = MakeMaterial(3.0f);
    CanvasRenderer* mask = MakeElement("Mask", TransformOf(canvas), base, Quad(0, 0, 10, 10));
    mask->SetIsMask(true);
    auto* stencil = static_cast<Material*>(DereferenceInstanceID(mask->GetStencilMaterialID()));
    auto* unmask = static_cast<Material*>(DereferenceInstanceID(mask->GetUnmaskMaterialID()));
    ASSERT_NE(stencil, nullptr);
    ASSERT_NE(unmask, nullptr);
    struct Expected
    {
        Material* material;
        float op, readMask, writeMask, stencil;
    };
    for (const Expected& e : {Expected{stencil, 2, 3, 4, 7}, Expected{unmask, 1, 7, 4, 7}})
    {
        EXPECT_EQ(e.material->GetFloat(PropertyID("_StencilOp")), e.op);
        EXPECT_EQ(e.material->GetFloat(PropertyID("_StencilReadMask")), e.readMask);
        EXPECT_EQ(e.material->GetFloat(PropertyID("_StencilWriteMask")), e.writeMask);
        EXPECT_EQ(e.material->GetFloat(PropertyID("_Stencil")), e.stencil);
        EXPECT_EQ(e.material->GetHideFlags(), 13);
    }
    EXPECT_EQ(unmask->GetFloat(PropertyID("_ColorMask")), 0.0f);
    EXPECT_EQ(stencil->GetFloat(PropertyID("_ColorMask")), 15.0f);

    const int32_t stencilID = mask->GetStencilMaterialID();
    mask->SetIsMask(false);
    EXPECT_EQ(DereferenceInstanceID(stencilID), nullptr);
    EXPECT_EQ(mask->GetStencilMaterialID(), 0);
    EXPECT_EQ(mask->GetUnmaskMaterialID(), 0);

    mask->SetIsMask(true);
    const int32_t before = mask->GetStencilMaterialID();
    Material* other = MakeMaterial(0.0f);
    mask->SetMaterial(other, nullptr);
    EXPECT_EQ(DereferenceInstanceID(before), nullptr);
    auto* remade = static_cast<Material*>(DereferenceInstanceID(mask->GetStencilMaterialID()));
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(remade->GetFloat(PropertyID("_Stencil")), 1.0f);
    EXPECT_EQ(remade->GetFloat(PropertyID("_StencilWriteMask")), 1.0f);

    // Something that is not a material gives no copies.
    Texture2D* notAMaterial = m_Made.Make<Texture2D>();
    mask->SetMaterial(notAMaterial, nullptr);
    EXPECT_EQ(mask->GetStencilMaterialID(), 0);
    EXPECT_EQ(mask->GetUnmaskMaterialID(), 0);
}

// Small canvases as tables: element rectangles and materials in hierarchy order, the depths
// and the batches they give.
TEST_F(CanvasRendererTest, DepthsAndBatchesFollowOverlapsAndMaterials)
{
    struct Element
    {
        float x0, y0, x1, y1;
        int material;
    };
    struct Case
    {
        const char* what;
        std::vector<Element> elements;
        std::vector<int32_t> depths;
        size_t batches;
    };
    const std::vector<Case> cases = {
        {"two overlapping of one material share depth 0 and one batch", {{0, 0, 10, 10, 0}, {5, 5, 15, 15, 0}}, {0, 0}, 1},
        {"another material touching the first goes above it", {{0, 0, 10, 10, 0}, {10, 0, 20, 10, 1}}, {0, 1}, 2},
        {"apart, one material's two elements join around another", {{0, 0, 10, 10, 0}, {20, 0, 30, 10, 1}, {40, 0, 50, 10, 0}},
         {0, 0, 0}, 2},
        {"a chain of overlaps keeps hierarchy order", {{0, 0, 10, 10, 0}, {5, 0, 15, 10, 1}, {12, 0, 20, 10, 0}}, {0, 1, 2}, 3},
    };
    Material* materials[2] = {MakeMaterial(), MakeMaterial()};
    for (const Case& c : cases)
    {
        Canvas* canvas = MakeCanvas("Canvas", nullptr);
        std::vector<CanvasRenderer*> renderers;
        for (const Element& e : c.elements)
            renderers.push_back(MakeElement("Element", TransformOf(canvas), materials[e.material], Quad(e.x0, e.y0, e.x1, e.y1)));
        EXPECT_EQ(renderers[0]->GetAbsoluteDepth(), -1) << c.what;
        canvas->PrepareBatches();
        std::vector<CanvasSortKey> keys(canvas->GetEntries().size());
        std::vector<int32_t> depths(canvas->GetEntries().size());
        ComputeCanvasEntryOrder(canvas->GetEntries().data(), canvas->GetEntries().size(), keys.data(), depths.data());
        EXPECT_EQ(depths, c.depths) << c.what;
        EXPECT_EQ(BatchCount(*canvas), c.batches) << c.what;
        // Each sub-mesh's vertex range is the one its indices use.
        for (auto& [index, meshBatch] : canvas->GetMeshBatches())
        {
            Mesh* mesh = MeshOf(meshBatch);
            ASSERT_NE(mesh, nullptr) << c.what;
            const std::vector<SubMesh> stored = mesh->GetSubMeshes();
            for (uint32_t b = 0; b < stored.size(); ++b)
            {
                mesh->UpdateSubMeshVertexRange(b);
                EXPECT_EQ(stored[b].firstVertex, mesh->GetSubMeshes()[b].firstVertex) << c.what << " sub-mesh " << b;
                EXPECT_EQ(stored[b].vertexCount, mesh->GetSubMeshes()[b].vertexCount) << c.what << " sub-mesh " << b;
            }
        }
        for (size_t i = 0; i < renderers.size(); ++i)
            EXPECT_EQ(renderers[i]->GetAbsoluteDepth(), static_cast<int32_t>(i)) << c.what;
        DestroyObjectChecked(canvas->GetGameObject(), true);
    }
}

TEST_F(CanvasRendererTest, PlaceholdersKeepTheirPlaceAndAMasksClosingEntryFollowsItsSubtree)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    Material* material = MakeMaterial();
    CanvasRenderer* first = MakeElement("First", TransformOf(canvas), material, Quad(0, 0, 10, 10));
    CanvasRenderer* mask = MakeElement("Mask", TransformOf(canvas), material, Quad(0, 0, 50, 50));
    mask->SetIsMask(true);
    CanvasRenderer* child = MakeElement("Child", TransformOf(mask), material, Quad(0, 0, 5, 5));
    Canvas* nested = MakeCanvas("Nested", TransformOf(canvas));
    CanvasRenderer* inNested = MakeElement("InNested", TransformOf(nested), material, Quad(0, 0, 5, 5));
    CanvasRenderer* sibling = MakeElement("Sibling", TransformOf(canvas), material, Quad(60, 60, 70, 70));
    canvas->PrepareBatches();

    const std::vector<CanvasElementEntry>& entries = canvas->GetEntries();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(first->GetMainSlot().entryIndex, 0);
    EXPECT_EQ(mask->GetMainSlot().entryIndex, 1);
    EXPECT_EQ(entries[1].stencilKind, CanvasStencilKind::Mask);
    EXPECT_EQ(child->GetMainSlot().entryIndex, 2);
    EXPECT_EQ(mask->GetClosingSlot().entryIndex, 3);
    EXPECT_EQ(entries[3].stencilKind, CanvasStencilKind::Unmask);
    EXPECT_EQ(entries[3].hierarchyIndex, 1);
    EXPECT_TRUE(entries[4].nestedCanvas);
    EXPECT_EQ(sibling->GetMainSlot().entryIndex, 5);
    EXPECT_FALSE(inNested->GetMainSlot().canvas == canvas);
    EXPECT_EQ(nested->GetPlaceholderIndex(), 0.0f);
    // Once the nested canvas has its entries, its element is numbered at its placeholder, after
    // the mask's closing slot and before the sibling.
    nested->PrepareBatches();
    EXPECT_EQ(mask->GetClosingSlot().absoluteDepth, 3);
    EXPECT_EQ(inNested->GetAbsoluteDepth(), 4);
    EXPECT_EQ(sibling->GetAbsoluteDepth(), 5);
}

TEST_F(CanvasRendererTest, GroupAlphaScalesVertexAlphaAndZeroDrawsNothing)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    auto* group = static_cast<CanvasGroup*>(AddComponentByName(*canvas->GetGameObject(), "CanvasGroup", nullptr));
    group->SetAlpha(0.25f);
    MakeElement("Element", TransformOf(canvas), MakeMaterial(), Quad(0, 0, 10, 10, ColorRGBA(255, 255, 255, 255)));
    canvas->PrepareBatches();
    ASSERT_EQ(BatchCount(*canvas), 1u);
    Mesh* mesh = MeshOf(canvas->GetMeshBatches().begin()->second);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetName(), std::string("BatchedMesh"));
    EXPECT_EQ(mesh->GetHideFlags(), 13);
    EXPECT_EQ(mesh->GetChannelMask(), 63u);
    const StridedChannel<ColorRGBA> colors = mesh->GetVertexData().ChannelBegin<ColorRGBA>(2);
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors[0].a, 64);
    EXPECT_EQ(colors[0].r, 255);

    group->SetAlpha(0.0f);
    canvas->SetGeometryDirty();
    EXPECT_FALSE(canvas->PrepareBatches());
    EXPECT_EQ(BatchCount(*canvas), 0u);
}

TEST_F(CanvasRendererTest, MoreThan65535VerticesInOneBatchLeaveItsMeshEmptyAndAlternatingMaterialsSplit)
{
    Material* materials[2] = {MakeMaterial(), MakeMaterial()};
    struct Case
    {
        const char* what;
        bool alternate;
        bool error;
        size_t meshes;
    };
    for (const Case& c : {Case{"one material", false, true, 1}, Case{"alternating", true, false, 2}})
    {
        Canvas* canvas = MakeCanvas("Canvas", nullptr);
        // Eleven elements of 6000 vertices, all overlapping so that alternation keeps batches apart.
        std::vector<UIVertex> many;
        for (int q = 0; q < 1500; ++q)
        {
            const std::vector<UIVertex> quad = Quad(0, 0, 10, 10);
            many.insert(many.end(), quad.begin(), quad.end());
        }
        for (int e = 0; e < 11; ++e)
            MakeElement("Element", TransformOf(canvas), materials[c.alternate ? e % 2 : 0], many);
        ConsoleCapture console;
        canvas->PrepareBatches();
        EXPECT_EQ(console.Contains("Canvas element contains more than 65535 vertices. This is not supported"), c.error)
            << c.what;
        EXPECT_EQ(canvas->GetMeshBatches().size(), c.meshes) << c.what;
        uint32_t total = 0;
        for (const auto& [index, meshBatch] : canvas->GetMeshBatches())
        {
            const Mesh* mesh = MeshOf(meshBatch);
            ASSERT_NE(mesh, nullptr);
            EXPECT_LE(mesh->GetVertexCount(), 65535u) << c.what;
            total += mesh->GetVertexCount();
        }
        EXPECT_EQ(total, c.error ? 0u : 66000u) << c.what;
        DestroyObjectChecked(canvas->GetGameObject(), true);
    }
}

TEST_F(CanvasRendererTest, EntriesWithoutMaterialOrVerticesNeverReachABatch)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    MakeElement("NoMaterial", TransformOf(canvas), nullptr, Quad(0, 0, 10, 10));
    MakeElement("NoVertices", TransformOf(canvas), MakeMaterial(), {});
    EXPECT_FALSE(canvas->PrepareBatches());
    EXPECT_EQ(canvas->GetEntries().size(), 2u);
}

// What a generation leaves in the canvas's meshes, byte for byte.
struct GeneratedMeshes
{
    std::vector<std::vector<uint8_t>> vertices;
    std::vector<std::vector<uint8_t>> indices;
    std::vector<std::vector<uint32_t>> ranges;
    std::vector<std::vector<float>> bounds;

    bool operator==(const GeneratedMeshes&) const = default;
};

GeneratedMeshes TakeGeneratedMeshes(const Canvas& canvas)
{
    GeneratedMeshes taken;
    for (const auto& [index, meshBatch] : canvas.GetMeshBatches())
    {
        const auto* mesh = static_cast<Mesh*>(DereferenceInstanceID(meshBatch.mesh));
        if (mesh == nullptr)
            continue;
        const VertexData& data = const_cast<Mesh*>(mesh)->GetVertexData();
        taken.vertices.emplace_back(data.GetDataPtr(), data.GetDataPtr() + data.GetDataSize());
        taken.indices.push_back(const_cast<Mesh*>(mesh)->GetIndexBuffer());
        std::vector<uint32_t> ranges;
        std::vector<float> bounds;
        for (const SubMesh& subMesh : const_cast<Mesh*>(mesh)->GetSubMeshes())
        {
            ranges.insert(ranges.end(), {subMesh.firstByte, subMesh.indexCount, subMesh.firstVertex, subMesh.vertexCount});
            const AABB& box = subMesh.localAABB;
            bounds.insert(bounds.end(), {box.m_Center.x, box.m_Center.y, box.m_Center.z, box.m_Extent.x,
                                         box.m_Extent.y, box.m_Extent.z});
        }
        taken.ranges.push_back(ranges);
        taken.bounds.push_back(bounds);
    }
    return taken;
}

TEST_F(CanvasRendererTest, ANewColourOrAlphaWritesTheVerticesAgainInTheKeptOrder)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    Material* materials[2] = {MakeMaterial(), MakeMaterial()};
    // A chain of overlaps (three batches in hierarchy order), and a turned and a scaled element.
    CanvasRenderer* first = MakeElement("First", TransformOf(canvas), materials[0], Quad(0, 0, 10, 10, ColorRGBA(200, 100, 50, 255)));
    CanvasRenderer* second = MakeElement("Second", TransformOf(canvas), materials[1], Quad(5, 0, 15, 10));
    MakeElement("Third", TransformOf(canvas), materials[0], Quad(12, 0, 20, 10));
    CanvasRenderer* turned = MakeElement("Turned", TransformOf(canvas), materials[0], Quad(40, 0, 50, 10));
    TransformOf(turned)->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), 0.5f));
    CanvasRenderer* scaled = MakeElement("Scaled", TransformOf(canvas), materials[1], Quad(60, 0, 70, 10));
    TransformOf(scaled)->SetLocalScale(Vector3f(2, 3, 1));
    auto* group = static_cast<CanvasGroup*>(AddComponentByName(*scaled->GetGameObject(), "CanvasGroup", nullptr));
    canvas->PrepareBatches();

    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool orderKept;
    };
    const std::vector<Case> cases = {
        {"a colour", [&] { second->SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 0.75f)); }, true},
        {"the same colour again", [&] { second->SetColor(second->GetColor()); }, true},
        {"a colour on a turned element", [&] { turned->SetColor(ColorRGBAf(1.0f, 0.0f, 0.5f, 1.0f)); }, true},
        {"a group alpha", [&] { group->SetAlpha(0.5f); scaled->OnCanvasGroupChanged(); }, true},
        {"a colour and a material", [&] { first->SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f)); first->SetMaterial(materials[1], nullptr); }, false},
        {"new vertices", [&] { first->SetVertices(Quad(0, 0, 4, 4).data(), 4); }, false},
        {"a move", [&] { TransformOf(second)->SetLocalPosition(Vector3f(30, 0, 0)); }, false},
    };
    for (const Case& c : cases)
    {
        const CanvasBatchingCounters before = GetCanvasBatchingCounters();
        c.change();
        canvas->PrepareBatches();
        const CanvasBatchingCounters& after = GetCanvasBatchingCounters();
        EXPECT_EQ(after.generations - before.generations, 1u) << c.what;
        EXPECT_EQ(after.drawOrders - before.drawOrders, c.orderKept ? 0u : 1u) << c.what;
        // Writing the vertices in the kept order gives what the whole generation gives.
        const GeneratedMeshes kept = TakeGeneratedMeshes(*canvas);
        canvas->SetGeometryDirty();
        canvas->PrepareBatches();
        EXPECT_TRUE(kept == TakeGeneratedMeshes(*canvas)) << c.what;
    }
    // A canvas drawn again after its alpha was 0 works its order out again.
    const size_t batches = BatchCount(*canvas);
    auto* canvasGroup = static_cast<CanvasGroup*>(AddComponentByName(*canvas->GetGameObject(), "CanvasGroup", nullptr));
    canvasGroup->SetAlpha(0.0f);
    canvas->SetGeometryDirty();
    EXPECT_FALSE(canvas->PrepareBatches());
    canvasGroup->SetAlpha(1.0f);
    second->SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
    const uint64_t orders = GetCanvasBatchingCounters().drawOrders;
    EXPECT_TRUE(canvas->PrepareBatches());
    EXPECT_EQ(GetCanvasBatchingCounters().drawOrders, orders + 1);
    EXPECT_EQ(BatchCount(*canvas), batches);
}

TEST_F(CanvasRendererTest, VerticesGoThroughTheElementMatrixAndTint)
{
    std::vector<UIVertex> vertices = Quad(1, 2, 11, 7, ColorRGBA(200, 100, 50, 128));
    for (size_t v = 0; v < vertices.size(); ++v)
    {
        vertices[v].position.z = 0.5f * static_cast<float>(v);
        vertices[v].normal = Vector3f(0.6f, 0.0f, -0.8f);
        vertices[v].tangent = Vector4f(0.0f, 0.8f, 0.6f, v % 2 == 0 ? 1.0f : -1.0f);
        vertices[v].uv0 = Vector2f(0.25f * static_cast<float>(v), 0.5f);
        vertices[v].uv1 = Vector2f(-1.0f, 0.125f * static_cast<float>(v));
    }
    struct Case
    {
        const char* what;
        Vector3f scale;
        float turn;
        ColorRGBAf color;
    };
    const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
    const ColorRGBAf tint(0.5f, 0.25f, 1.0f, 0.8f);
    const std::vector<Case> cases = {
        {"moved", {1, 1, 1}, 0.0f, white},
        {"moved, tinted", {1, 1, 1}, 0.0f, tint},
        {"scaled alike on all axes", {2, 2, 2}, 0.0f, white},
        {"scaled unevenly, tinted", {2, -3, 0.5f}, 0.0f, tint},
        {"turned and scaled", {2, 3, 1}, 0.7f, white},
        {"turned, tinted", {1, 1, 1}, -1.2f, tint},
    };
    for (const Case& c : cases)
    {
        Canvas* canvas = MakeCanvas("Canvas", nullptr);
        CanvasRenderer* renderer = MakeElement("Element", TransformOf(canvas), MakeMaterial(), vertices);
        Transform* transform = TransformOf(renderer);
        transform->SetLocalPosition(Vector3f(7, -3, 2));
        transform->SetLocalScale(c.scale);
        transform->SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 0, 1), c.turn));
        renderer->SetColor(c.color);
        canvas->PrepareBatches();
        const Matrix4x4f m = canvas->GetEntries()[static_cast<size_t>(renderer->GetMainSlot().entryIndex)].matrix;
        Matrix4x4f n = m;
        const float length = std::sqrt(m.m_Data[0] * m.m_Data[0] + m.m_Data[1] * m.m_Data[1] + m.m_Data[2] * m.m_Data[2]);
        for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10})
            n.m_Data[i] /= length;
        const auto toByte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };

        ASSERT_EQ(canvas->GetMeshBatches().size(), 1u) << c.what;
        Mesh* mesh = MeshOf(canvas->GetMeshBatches().begin()->second);
        ASSERT_NE(mesh, nullptr);
        ASSERT_EQ(mesh->GetVertexCount(), vertices.size()) << c.what;
        const VertexData& data = mesh->GetVertexData();
        const StridedChannel<Vector3f> positions = data.ChannelBegin<Vector3f>(0);
        const StridedChannel<Vector3f> normals = data.ChannelBegin<Vector3f>(1);
        const StridedChannel<ColorRGBA> colors = data.ChannelBegin<ColorRGBA>(2);
        const StridedChannel<Vector2f> uv0 = data.ChannelBegin<Vector2f>(3);
        const StridedChannel<Vector2f> uv1 = data.ChannelBegin<Vector2f>(4);
        const StridedChannel<Vector4f> tangents = data.ChannelBegin<Vector4f>(5);
        MinMaxAABB box;
        for (size_t v = 0; v < vertices.size(); ++v)
        {
            const UIVertex& in = vertices[v];
            const Vector3f position = m.MultiplyPoint3(in.position);
            const Vector3f normal = n.MultiplyVector3(in.normal);
            const Vector3f tangent = n.MultiplyVector3(Vector3f(in.tangent.x, in.tangent.y, in.tangent.z));
            box.Encapsulate(position);
            EXPECT_EQ(positions[v], position) << c.what << " vertex " << v;
            EXPECT_EQ(normals[v], normal) << c.what << " vertex " << v;
            EXPECT_EQ(Vector3f(tangents[v].x, tangents[v].y, tangents[v].z), tangent) << c.what << " vertex " << v;
            EXPECT_EQ(tangents[v].w, in.tangent.w) << c.what;
            const ColorRGBA color(toByte(in.color.r / 255.0f * c.color.r), toByte(in.color.g / 255.0f * c.color.g),
                                  toByte(in.color.b / 255.0f * c.color.b), toByte(in.color.a / 255.0f * c.color.a));
            EXPECT_EQ(std::memcmp(&colors[v], &color, sizeof(color)), 0) << c.what << " vertex " << v;
            EXPECT_EQ(std::memcmp(&uv0[v], &in.uv0, sizeof(in.uv0)), 0) << c.what << " vertex " << v;
            EXPECT_EQ(std::memcmp(&uv1[v], &in.uv1, sizeof(in.uv1)), 0) << c.what << " vertex " << v;
        }
        const AABB& bounds = mesh->GetSubMeshes().at(0).localAABB;
        EXPECT_EQ(bounds.m_Center, box.ToAABB().m_Center) << c.what;
        EXPECT_EQ(bounds.m_Extent, box.ToAABB().m_Extent) << c.what;
        DestroyObjectChecked(canvas->GetGameObject(), true);
    }
}
} // namespace
} // namespace canvas_renderer_tests
