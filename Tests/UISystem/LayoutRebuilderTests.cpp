// The layout queries over all of a rectangle's elements, the marking that queues one rebuilder
// per outermost group, and the four passes it runs in the registry's Layout stage.
#include "Kits/Lintra/LintraCast.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/UISystem/LayoutTestComponents.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Core/CanvasUpdateRegistry.h"
#include "UI/Layout/ContentSizeFitter.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutElement.h"
#include "UI/Layout/LayoutRebuilder.h"
#include "UI/Layout/LayoutUtility.h"
#include "UI/Layout/VerticalLayoutGroup.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::GameObject;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::UI::CanvasUpdate;
using KestoEngine::UI::CanvasUpdateRegistry;
using KestoEngine::UI::ContentSizeFitter;
using KestoEngine::UI::LayoutElement;
using KestoEngine::UI::LayoutRebuilder;
using KestoEngine::UI::LayoutUtility;
using KestoEngine::UI::VerticalLayoutGroup;

// The roots of the rebuilders in the layout queue, in queue order.
std::vector<RectTransform*> QueuedRoots()
{
    std::vector<RectTransform*> roots;
    CanvasUpdateRegistry::Queue* queue = CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue;
    for (int32_t i = 0; i < queue->get_Count(); ++i)
    {
        auto* rebuilder = lintra::As<LayoutRebuilder>(queue->get_Item(i));
        roots.push_back(rebuilder != nullptr ? rebuilder->m_ToRebuild : nullptr);
    }
    return roots;
}

int CountInTrace(const std::string& line)
{
    int count = 0;
    for (const std::string& entry : Trace())
        count += entry == line ? 1 : 0;
    return count;
}
} // namespace

// The highest priority that says something wins, and among equals the largest value; what a
// rectangle answers with no element at all, or with only disabled or inactive ones, is 0.
TEST_F(UISystemTest, LayoutPropertiesCombineTheElementsByPriority)
{
    const struct
    {
        const char* what;
        float fixedMinWidth;      // priority 0
        float fixedPreferredWidth;
        float secondFixedMinWidth; // a second priority-0 element, -2: none
        float overrideMinWidth;    // a LayoutElement, priority 1; -2: none
        bool overrideEnabled;
        float minWidth;
        float preferredWidth;
    } cases[] = {
        {"an override of 0 beats a larger lower-priority value", 50.0f, -1.0f, -2.0f, 0.0f, true, 0.0f, 0.0f},
        {"an override of -1 leaves the lower-priority value", 50.0f, -1.0f, -2.0f, -1.0f, true, 50.0f, 50.0f},
        {"a disabled override is skipped", 50.0f, -1.0f, -2.0f, 0.0f, false, 50.0f, 50.0f},
        {"equal priorities: the larger, first", 70.0f, -1.0f, 30.0f, -2.0f, true, 70.0f, 70.0f},
        {"equal priorities: the larger, second", 30.0f, -1.0f, 70.0f, -2.0f, true, 70.0f, 70.0f},
        {"a preferred width under the minimum reads the minimum", 64.0f, 40.0f, -2.0f, -2.0f, true, 64.0f, 64.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        GameObject* object = NewObject(row.what);
        auto* fixed = object->AddComponent<FixedElement>();
        fixed->m_MinWidth = row.fixedMinWidth;
        fixed->m_PreferredWidth = row.fixedPreferredWidth;
        if (row.secondFixedMinWidth != -2.0f)
            object->AddComponent<FixedElement>()->m_MinWidth = row.secondFixedMinWidth;
        if (row.overrideMinWidth != -2.0f)
        {
            auto* element = object->AddComponent<LayoutElement>();
            element->set_minWidth(row.overrideMinWidth);
            element->set_enabled(row.overrideEnabled);
        }
        RectTransform* rect = RectOf(fixed);
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rect), row.minWidth);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rect), row.preferredWidth);
        EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(rect), 0.0f) << "nobody said: the default";
    }

    GameObject* bare = NewObject("Bare");
    RectTransform* bareRect = lintra::As<RectTransform>(bare->get_transform());
    for (int axis = 0; axis < 2; ++axis)
    {
        EXPECT_EQ(LayoutUtility::GetMinSize(bareRect, axis), 0.0f);
        EXPECT_EQ(LayoutUtility::GetPreferredSize(bareRect, axis), 0.0f);
        EXPECT_EQ(LayoutUtility::GetFlexibleSize(bareRect, axis), 0.0f);
    }
    EXPECT_EQ(LayoutUtility::GetMinWidth(nullptr), 0.0f);

    GameObject* inactive = NewObject("Inactive");
    auto* hidden = inactive->AddComponent<LayoutElement>();
    hidden->set_preferredHeight(80.0f);
    RectTransform* inactiveRect = RectOf(hidden);
    EXPECT_EQ(LayoutUtility::GetPreferredHeight(inactiveRect), 80.0f);
    inactive->SetActive(false);
    EXPECT_EQ(LayoutUtility::GetPreferredHeight(inactiveRect), 0.0f) << "an element on an inactive object is skipped";
}

// A change three groups deep queues only the outermost group, whose subtree is laid out once;
// a rectangle under a disabled group queues itself only with an enabled controller of its own.
TEST_F(UISystemTest, MarkingQueuesTheOutermostEnabledGroupOnly)
{
    GameObject* outer = NewObject("Outer");
    outer->AddComponent<VerticalLayoutGroup>();
    outer->AddComponent<TracedGroup>();
    GameObject* middle = NewObject("Middle", outer);
    middle->AddComponent<VerticalLayoutGroup>();
    middle->AddComponent<TracedGroup>();
    GameObject* inner = NewObject("Inner", middle);
    inner->AddComponent<VerticalLayoutGroup>();
    inner->AddComponent<TracedGroup>();
    GameObject* leaf = NewObject("Leaf", inner);
    auto* element = leaf->AddComponent<LayoutElement>();
    StepFrame();
    ClearTrace();

    element->set_preferredHeight(30.0f);
    EXPECT_EQ(QueuedRoots(), std::vector<RectTransform*>{lintra::As<RectTransform>(outer->get_transform())});
    element->set_preferredHeight(40.0f);
    lintra::As<RectTransform>(middle->get_transform())->set_sizeDelta(Vector2(10.0f, 10.0f));
    EXPECT_EQ(QueuedRoots().size(), 1u) << "one rebuilder per root, however often it is marked";
    auto* queued = lintra::As<LayoutRebuilder>(CanvasUpdateRegistry::get_instance()->m_LayoutRebuildQueue->get_Item(0));
    EXPECT_EQ(Utf8(queued->ToString()).rfind("(Layout Rebuilder for) ", 0), 0u) << Utf8(queued->ToString());
    StepFrame();
    for (const char* name : {"Outer", "Middle", "Inner"})
    {
        EXPECT_EQ(CountInTrace(std::string(name) + ": calculate horizontal"), 1) << name;
        EXPECT_EQ(CountInTrace(std::string(name) + ": set vertical"), 1) << name;
    }
    EXPECT_TRUE(QueuedRoots().empty());
    StepFrame();
    EXPECT_EQ(CountInTrace("Outer: calculate horizontal"), 1) << "a frame without marks runs no pass";
    element->set_enabled(false);
    EXPECT_EQ(QueuedRoots(), std::vector<RectTransform*>{lintra::As<RectTransform>(outer->get_transform())})
        << "a disabled element's size no longer counts: its groups are laid out again";
    StepFrame();

    // Under a disabled group, a plain rectangle queues nothing; one with a fitter queues itself.
    GameObject* parent = NewObject("Disabled Parent");
    auto* parentGroup = parent->AddComponent<VerticalLayoutGroup>();
    parentGroup->set_enabled(false);
    GameObject* plain = NewObject("Plain", parent);
    GameObject* fitted = NewObject("Fitted", parent);
    auto* fitter = fitted->AddComponent<ContentSizeFitter>();
    StepFrame();
    LayoutRebuilder::MarkLayoutForRebuild(lintra::As<RectTransform>(plain->get_transform()));
    EXPECT_TRUE(QueuedRoots().empty());
    LayoutRebuilder::MarkLayoutForRebuild(RectOf(fitter));
    EXPECT_EQ(QueuedRoots(), std::vector<RectTransform*>{RectOf(fitter)});
    LayoutRebuilder::MarkLayoutForRebuild(nullptr);
    EXPECT_EQ(QueuedRoots().size(), 1u);

    // The engine's call for a rectangle whose driven values must be worked out again.
    StepFrame();
    RectTransform::SendReapplyDrivenProperties(lintra::As<RectTransform>(inner->get_transform()));
    EXPECT_EQ(QueuedRoots(), std::vector<RectTransform*>{lintra::As<RectTransform>(outer->get_transform())});
}

// Sizes bottom-up, placement top-down with the self controllers before the groups, once for
// each axis; the other stages do nothing for a rebuilder.
TEST_F(UISystemTest, TheFourPassesRunBottomUpThenTopDownPerAxis)
{
    GameObject* root = NewObject("Root");
    root->AddComponent<TracedGroup>();
    root->AddComponent<TracedSelfController>();
    GameObject* child = NewObject("Child", root);
    child->AddComponent<TracedGroup>();
    GameObject* skipped = NewObject("No Layout", root);
    GameObject* below = NewObject("Below", skipped);
    below->AddComponent<TracedGroup>();
    StepFrame();
    ClearTrace();

    auto* rebuilder = lintra::New<LayoutRebuilder>(&lintra::ClassStorage<LayoutRebuilder>());
    rebuilder->ctor(lintra::As<RectTransform>(root->get_transform()));
    for (CanvasUpdate stage : {CanvasUpdate::Prelayout, CanvasUpdate::PostLayout, CanvasUpdate::PreRender})
        rebuilder->Rebuild(stage);
    EXPECT_TRUE(Trace().empty());
    rebuilder->Rebuild(CanvasUpdate::Layout);
    const std::vector<std::string> expected = {
        "Child: calculate horizontal", "Root: calculate horizontal", "Root: self horizontal", "Root: set horizontal",
        "Child: set horizontal",       "Child: calculate vertical",  "Root: calculate vertical", "Root: self vertical",
        "Root: set vertical",          "Child: set vertical",
    };
    EXPECT_EQ(Trace(), expected) << "a subtree without elements or controllers is not entered";
}

// A raise inside a rebuilder is logged with its root as context and ends that rebuilder's
// passes; the next queued root is still laid out.
TEST_F(UISystemTest, ARaisingElementEndsItsRebuilderAndIsLoggedWithTheRoot)
{
    GameObject* failing = NewObject("Failing");
    failing->AddComponent<TracedGroup>()->m_ThrowInVertical = true;
    GameObject* healthy = NewObject("Healthy");
    healthy->AddComponent<TracedGroup>();
    StepFrame();
    ClearTrace();
    LayoutRebuilder::MarkLayoutForRebuild(lintra::As<RectTransform>(failing->get_transform()));
    LayoutRebuilder::MarkLayoutForRebuild(lintra::As<RectTransform>(healthy->get_transform()));

    LogCapture log;
    StepFrame();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("ArgumentException: layout failed"), std::string::npos) << log.Entries()[0].message;
    EXPECT_EQ(log.ExceptionContexts(), std::vector<int32_t>{failing->get_transform()->GetInstanceID()});
    EXPECT_EQ(CountInTrace("Failing: calculate vertical"), 1);
    EXPECT_EQ(CountInTrace("Failing: set vertical"), 0);
    EXPECT_EQ(CountInTrace("Healthy: set vertical"), 1);
}

// A root destroyed while queued is dropped unrun; a child destroyed between the horizontal and
// the vertical passes is skipped by its group's placement.
TEST_F(UISystemTest, DestroyedRectanglesAreSkippedByTheLayout)
{
    GameObject* doomedRoot = NewObject("Doomed Root");
    doomedRoot->AddComponent<TracedGroup>();
    StepFrame();
    ClearTrace();
    LayoutRebuilder::MarkLayoutForRebuild(lintra::As<RectTransform>(doomedRoot->get_transform()));
    KestoEngine::Object::DestroyImmediate(doomedRoot);
    StepFrame();
    EXPECT_TRUE(Trace().empty());
    EXPECT_TRUE(QueuedRoots().empty());

    GameObject* row = NewObject("Row");
    auto* group = row->AddComponent<KestoEngine::UI::HorizontalLayoutGroup>();
    RectOf(group)->set_sizeDelta(Vector2(100.0f, 20.0f));
    GameObject* survivor = NewObject("Survivor", row);
    survivor->AddComponent<FixedElement>()->m_PreferredWidth = 30.0f;
    GameObject* doomed = NewObject("Doomed", row);
    row->AddComponent<TracedGroup>()->m_DestroyInVertical = doomed;
    LogCapture log;
    StepFrame();
    EXPECT_EQ(CountInTrace("Row: set vertical"), 1) << "the passes went on past the destroyed child";
    EXPECT_TRUE(log.ExceptionContexts().empty());
    EXPECT_EQ(lintra::As<RectTransform>(survivor->get_transform())->get_rect().get_height(), 20.0f);
}

// The layout stage runs before the render stages of the same frame, so a graphic the layout
// resized is drawn at its new size in that frame.
TEST_F(UISystemTest, AGraphicResizedByTheLayoutRedrawsInTheSameFrame)
{
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    GameObject* row = NewObject("Row", canvas->get_gameObject());
    auto* group = row->AddComponent<KestoEngine::UI::HorizontalLayoutGroup>();
    RectOf(group)->set_sizeDelta(Vector2(200.0f, 100.0f));
    auto* graphic = NewGraphic<PlainGraphic>("Cell", row, Vector2(10.0f, 10.0f));
    StepFrame();
    const ::CanvasRenderer& renderer = Native(graphic->get_canvasRenderer());
    ASSERT_EQ(renderer.GetVertexCount(), 4);
    EXPECT_EQ(renderer.GetVertices()[0].position.x, -100.0f);
    EXPECT_EQ(renderer.GetVertices()[2].position.y, 50.0f);

    RectOf(group)->set_sizeDelta(Vector2(300.0f, 60.0f));
    const int32_t updates = graphic->m_GeometryUpdates;
    StepFrame();
    EXPECT_EQ(graphic->m_GeometryUpdates, updates + 1);
    EXPECT_EQ(renderer.GetVertices()[0].position.x, -150.0f);
    EXPECT_EQ(renderer.GetVertices()[2].position.y, 30.0f);
}
} // namespace UISystemTests
