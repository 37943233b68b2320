// The once-a-frame rebuild pass that Canvas.willRenderCanvases runs.
#include "Kits/ClassLibrary/System/String.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Core/CanvasUpdateRegistry.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::UI::CanvasUpdateRegistry;

const char* const kAddRefused =
    "Trying to add {0} for graphic rebuild while we are already inside a graphic rebuild loop. This is not supported.";
const char* const kRemoveRefused =
    "Trying to remove {0} from rebuild list while we are already inside a rebuild loop. This is not supported.";

std::string WithElement(const char* format, TracedElement* element)
{
    std::string text = format;
    text.replace(text.find("{0}"), 3, Utf8(element->ToString()));
    return text;
}

class CanvasUpdateRegistryTest : public UISystemTest
{
protected:
    TracedElement* NewElement(const char* name, KestoEngine::GameObject* parent = nullptr)
    {
        TracedElement* element = NewObject(name, parent)->AddComponent<TracedElement>();
        EXPECT_NE(element, nullptr);
        element->m_ThrowInStage = -1;
        return element;
    }
};
} // namespace

// Marked inner first, the nested elements are laid out outer first in each of the three layout
// stages; the graphic queue follows in the order it was filled; a destroyed element is dropped
// before anything runs; an element's exception is logged with its transform and the next runs.
TEST_F(CanvasUpdateRegistryTest, TheUpdateLaysOutOuterElementsFirstThenRendersAndSurvivesAFailingElement)
{
    TracedElement* outer = NewElement("Outer");
    TracedElement* middle = NewElement("Middle", outer->get_gameObject());
    TracedElement* inner = NewElement("Inner", middle->get_gameObject());
    TracedElement* doomed = NewElement("Doomed");
    middle->m_ThrowInStage = static_cast<int32_t>(KestoEngine::UI::CanvasUpdate::Layout);
    for (TracedElement* element : {inner, doomed, outer, middle})
        CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(element);
    for (TracedElement* element : {inner, doomed, outer})
        CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(element);
    KestoEngine::Object::DestroyImmediate(doomed);
    // A null element is no element: registering or unregistering it changes nothing.
    CanvasUpdateRegistry::RegisterCanvasElementForLayoutRebuild(nullptr);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(nullptr);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(nullptr);

    LogCapture log;
    StepFrame();
    const std::vector<std::string> expected = {
        "Outer: Prelayout",  "Middle: Prelayout",  "Inner: Prelayout",  "Outer: Layout",
        "Middle: Layout",    "Inner: Layout",      "Outer: PostLayout", "Middle: PostLayout",
        "Inner: PostLayout", "Inner: PreRender",   "Outer: PreRender",  "Inner: LatePreRender",
        "Outer: LatePreRender"};
    EXPECT_EQ(Trace(), expected);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries()[0].message.find("ArgumentException: rebuild failed"), std::string::npos) << log.Entries()[0].message;
    EXPECT_EQ(log.Entries()[0].type, LogType::Exception);
    EXPECT_EQ(log.ExceptionContexts(), std::vector<int32_t>{middle->get_transform()->GetInstanceID()})
        << "the failing element's transform is the report's context";

    CanvasUpdateRegistry* registry = CanvasUpdateRegistry::get_instance();
    EXPECT_EQ(registry->m_LayoutRebuildQueue->get_Count(), 0);
    EXPECT_EQ(registry->m_GraphicRebuildQueue->get_Count(), 0);
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingLayout());
    EXPECT_FALSE(CanvasUpdateRegistry::IsRebuildingGraphics());
    ClearTrace();
    StepFrame();
    EXPECT_TRUE(Trace().empty()) << "each element is rebuilt once, in the frame it was queued for";
}

// Inside the render stages the graphic queue takes nothing and gives nothing up; the layout
// queue, whose stages are over, lets the element go silently.
TEST_F(CanvasUpdateRegistryTest, TheGraphicQueueRefusesChangesFromInsideItsOwnStages)
{
    TracedElement* adder = NewElement("Adder");
    adder->m_RegisterInPreRender = true;
    TracedElement* remover = NewElement("Remover");
    remover->m_UnregisterInPreRender = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(adder);
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(remover);

    LogCapture log;
    StepFrame();
    EXPECT_EQ(log.Count(WithElement(kAddRefused, adder)), 1);
    EXPECT_EQ(log.Count(WithElement(kRemoveRefused, remover)), 1);
    EXPECT_EQ(log.Entries().size(), 2u);
    const std::vector<std::string> expected = {"Adder: PreRender", "Remover: PreRender", "Adder: LatePreRender",
                                               "Remover: LatePreRender"};
    EXPECT_EQ(Trace(), expected) << "the refused removal kept the remover for the late stage";
    ClearTrace();
    StepFrame();
    EXPECT_TRUE(Trace().empty()) << "the refused registration queued nothing for the next frame";
}
} // namespace UISystemTests
