#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Tests/Camera/TestRenderer.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace scene_renderer_registry_tests
{
// A registry of its own per test, with renderers r0..r(n-1) at x = index, each registered like
// a renderer component does in its update (keeping the handle it is given).
class SceneRendererRegistryTest : public ::testing::Test
{
protected:
    void AddRenderers(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const int index = static_cast<int>(m_Renderers.size());
            auto renderer = std::make_unique<TestRenderer>("r" + std::to_string(index), index % 32, &m_Log);
            renderer->MoveTo(Vector3f(static_cast<float>(index), 0.0f, 0.0f));
            renderer->SetSceneHandle(m_Registry.RegisterRenderer(*renderer));
            m_Renderers.push_back(std::move(renderer));
        }
    }
    // The renderer's own way out: unregister, forget the handle.
    void Unregister(TestRenderer& renderer)
    {
        m_Registry.UnregisterRenderer(renderer.GetSceneHandle());
        renderer.SetSceneHandle(-1);
    }
    std::vector<std::string> NodeNames() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_Registry.GetNodeCount(); ++i)
        {
            const BaseRenderer* renderer = m_Registry.GetNodes()[i].renderer;
            names.push_back(renderer != nullptr ? static_cast<const TestRenderer*>(renderer)->GetName() : "-");
        }
        return names;
    }
    // Every node's renderer knows its index, and its box is where the renderer is.
    void ExpectConsistent() const
    {
        for (size_t i = 0; i < m_Registry.GetNodeCount(); ++i)
        {
            const BaseRenderer* renderer = m_Registry.GetNodes()[i].renderer;
            if (renderer == nullptr)
                continue;
            EXPECT_EQ(renderer->GetSceneHandle(), static_cast<int32_t>(i));
            EXPECT_EQ(m_Registry.GetNodeBounds()[i].m_Center.x, renderer->GetCachedWorldAABB().m_Center.x);
        }
    }
    void SeeDynamic(std::vector<int32_t> indices)
    {
        m_Registry.RecordVisibleNodes(nullptr, 0, indices.data(), indices.size());
    }

    SceneRendererRegistry m_Registry;
    std::vector<std::unique_ptr<TestRenderer>> m_Renderers;
    std::vector<std::string> m_Log;
};

TEST_F(SceneRendererRegistryTest, RegisteringAppendsNodesWithTheRendererBoxAndLayer)
{
    AddRenderers(3);
    ASSERT_EQ(m_Registry.GetNodeCount(), 3u);
    EXPECT_EQ(m_Registry.GetDynamicNodeCount(), 3u);
    EXPECT_EQ(m_Registry.GetNodes()[2].layer, 2);
    EXPECT_EQ(m_Registry.GetNodes()[2].occlusionObjectIndex, -1);
    EXPECT_EQ(m_Registry.GetNodeBounds()[2].m_Center.x, 2.0f);
    EXPECT_EQ(m_Registry.GetNodeBounds()[2].m_Extent.y, 0.5f);
    ExpectConsistent();
}

// Removal as a table: which handles go (in order, each from the nodes then present) and the
// renderers left in node order. Dynamic removals move the last node into the hole.
TEST_F(SceneRendererRegistryTest, DynamicRemovalsMoveTheLastNodeIntoTheHole)
{
    struct Row
    {
        int count;
        std::vector<int> removedRenderers;
        std::vector<std::string> left;
    };
    const Row rows[] = {
        {1, {0}, {}},
        {4, {3}, {"r0", "r1", "r2"}},
        {4, {1}, {"r0", "r3", "r2"}},
        {5, {0, 4}, {"r3", "r1", "r2"}},
        {6, {2, 5}, {"r0", "r1", "r4", "r3"}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.count);
        while (m_Registry.GetNodeCount() > 0)
            m_Registry.UnregisterRenderer(static_cast<int32_t>(m_Registry.GetNodeCount() - 1));
        m_Renderers.clear();
        AddRenderers(row.count);
        for (int removed : row.removedRenderers)
            Unregister(*m_Renderers[static_cast<size_t>(removed)]);
        EXPECT_EQ(NodeNames(), row.left);
        ExpectConsistent();
    }
}

TEST_F(SceneRendererRegistryTest, AMovedNodeKeepsItsVisibilityAndItsPendingBoundsRefresh)
{
    AddRenderers(3);
    SeeDynamic({2});
    // r2's bounds change; its handle is listed, then r2 moves to index 0.
    m_Renderers[2]->MoveTo(Vector3f(9.0f, 0.0f, 0.0f));
    m_Registry.SetNodeBoundsDirty(2);
    Unregister(*m_Renderers[0]);
    ASSERT_EQ(m_Renderers[2]->GetSceneHandle(), 0);
    EXPECT_EQ(m_Registry.GetVisibility()[0],
              SceneRendererRegistry::kVisibleNow | SceneRendererRegistry::kVisibleAnnounced);
    EXPECT_EQ(m_Registry.GetNodeBounds()[0].m_Center.x, 2.0f);
    m_Registry.RefreshDirtyBounds();
    EXPECT_EQ(m_Registry.GetNodeBounds()[0].m_Center.x, 9.0f);
    EXPECT_EQ(m_Registry.GetNodes()[0].boundsDirty, 0);
    EXPECT_EQ(m_Registry.GetDirtyBoundsCount(), 0u);
}

TEST_F(SceneRendererRegistryTest, StaticRemovalsEmptyTheirSlotAndDroppingTheStaticPartRemovesEmptySlots)
{
    AddRenderers(4);
    // Objects 0..2 of the occlusion data: r3, nothing, r1. r0 and r2 stay dynamic.
    BaseRenderer* objects[] = {m_Renderers[3].get(), nullptr, m_Renderers[1].get()};
    m_Registry.ArrangeStaticNodes(objects, 3);
    EXPECT_EQ(m_Registry.GetStaticNodeCount(), 3u);
    const std::vector<std::string> arranged = NodeNames();
    EXPECT_EQ(std::vector<std::string>(arranged.begin(), arranged.begin() + 3),
              (std::vector<std::string>{"r3", "-", "r1"}));
    EXPECT_EQ(m_Registry.GetNodeCount(), 5u);
    ExpectConsistent();

    Unregister(*m_Renderers[3]);
    EXPECT_EQ(m_Registry.GetNodeCount(), 5u);
    EXPECT_EQ(m_Registry.GetNodes()[0].renderer, nullptr);
    EXPECT_EQ(m_Registry.GetVisibility()[0], 0);

    m_Registry.DropStaticNodes();
    EXPECT_EQ(m_Registry.GetStaticNodeCount(), 0u);
    EXPECT_EQ(m_Registry.GetNodeCount(), 3u);
    for (size_t i = 0; i < m_Registry.GetNodeCount(); ++i)
        EXPECT_NE(m_Registry.GetNodes()[i].renderer, nullptr);
    ExpectConsistent();
}

TEST_F(SceneRendererRegistryTest, RemovalsDuringAWalkWaitAndAreAppliedLargestHandleFirst)
{
    AddRenderers(6);
    m_Registry.DeferRemovals(true);
    // Handles 2 and 5 of 6: the nodes stay, flagged, until the walk has ended.
    Unregister(*m_Renderers[2]);
    Unregister(*m_Renderers[5]);
    EXPECT_EQ(m_Registry.GetNodeCount(), 6u);
    EXPECT_EQ(m_Registry.GetNodes()[2].pendingRemoval, 1);
    EXPECT_EQ(m_Registry.GetNodes()[5].pendingRemoval, 1);
    EXPECT_EQ(m_Registry.RegisterRenderer(*m_Renderers[2]), -1);
    EXPECT_EQ(m_Registry.GetNodeCount(), 6u);
    m_Registry.ApplyDeferredRemovals(); // still deferred: nothing yet
    EXPECT_EQ(m_Registry.GetNodeCount(), 6u);
    m_Registry.DeferRemovals(false);
    m_Registry.ApplyDeferredRemovals();
    // 5 goes first (it is last: nothing moves), then 2 takes r4.
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{"r0", "r1", "r4", "r3"}));
    EXPECT_EQ(m_Registry.GetDeferredRemovalCount(), 0u);
    ExpectConsistent();
}

TEST_F(SceneRendererRegistryTest, ABadHandleIsReportedAndChangesNothing)
{
    AddRenderers(2);
    for (int32_t handle : {-1, 2, 1000})
    {
        ConsoleCapture console;
        EXPECT_EQ(m_Registry.UnregisterRenderer(handle), nullptr);
        EXPECT_TRUE(console.Contains("Invalid SceneHandle"));
        m_Registry.SetNodeBoundsDirty(handle);
        EXPECT_EQ(m_Registry.GetNodeCount(), 2u);
        EXPECT_EQ(m_Registry.GetDirtyBoundsCount(), 0u);
    }
}

TEST_F(SceneRendererRegistryTest, VisibilityMessagesComeOncePerAppearanceAndAfterAnUnseenFrame)
{
    AddRenderers(2);
    // Frame 1: two cameras see r0; the second camera also sees r1.
    SeeDynamic({0});
    SeeDynamic({0, 1});
    EXPECT_EQ(m_Log, (std::vector<std::string>{"OnBecameVisible r0", "OnBecameVisible r1"}));
    EXPECT_TRUE(m_Renderers[0]->IsVisible());
    m_Log.clear();
    // Frame 2: only r0 is seen; nobody is told anything.
    m_Registry.FinishVisibilityFrame();
    SeeDynamic({0});
    EXPECT_TRUE(m_Log.empty());
    // Frame 3 starts: r1 was unseen through frame 2.
    m_Registry.FinishVisibilityFrame();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"OnBecameInvisible r1"}));
    EXPECT_FALSE(m_Renderers[1]->IsVisible());
    m_Log.clear();
    // Frame 3 sees nothing; frame 4 tells r0; frame 5 tells nobody.
    m_Registry.FinishVisibilityFrame();
    EXPECT_EQ(m_Log, (std::vector<std::string>{"OnBecameInvisible r0"}));
    m_Log.clear();
    m_Registry.FinishVisibilityFrame();
    EXPECT_TRUE(m_Log.empty());
}

// A renderer that destroys itself when told it became visible (a script's doing).
class SelfRemovingRenderer : public TestRenderer
{
public:
    SelfRemovingRenderer(SceneRendererRegistry& registry) : TestRenderer("self"), m_Registry(registry) {}
    void BecameVisible() override
    {
        TestRenderer::BecameVisible();
        m_Registry.UnregisterRenderer(GetSceneHandle());
        SetSceneHandle(-1);
    }

private:
    SceneRendererRegistry& m_Registry;
};

TEST_F(SceneRendererRegistryTest, ARendererLeavingInsideItsMessageStaysPendingUntilTheRemovalsAreApplied)
{
    AddRenderers(1);
    SelfRemovingRenderer self(m_Registry);
    self.SetSceneHandle(m_Registry.RegisterRenderer(self));
    AddRenderers(1);
    SeeDynamic({0, 1, 2});
    EXPECT_EQ(m_Registry.GetNodeCount(), 3u);
    EXPECT_EQ(m_Registry.GetNodes()[1].pendingRemoval, 1);
    // Every other renderer was still told.
    EXPECT_EQ(m_Log.size(), 2u);
    m_Registry.ApplyDeferredRemovals();
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{"r0", "r1"}));
    ExpectConsistent();
}
} // namespace scene_renderer_registry_tests
