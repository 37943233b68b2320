// The content-size and aspect-ratio fitters, and the canvas scaler over an injected screen.
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/UI/Canvas.h"
#include "Tests/UISystem/LayoutTestComponents.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Layout/AspectRatioFitter.h"
#include "UI/Layout/CanvasScaler.h"
#include "UI/Layout/ContentSizeFitter.h"

#include <cmath>
#include <limits>

namespace UISystemTests
{
namespace
{
using KestoEngine::GameObject;
using KestoEngine::RectTransform;
using KestoEngine::Vector2;
using KestoEngine::UI::AspectRatioFitter;
using KestoEngine::UI::CanvasScaler;
using KestoEngine::UI::ContentSizeFitter;

Vector2 SizeOf(KestoEngine::Component* component)
{
    return RectOf(component)->get_rect().get_size();
}
} // namespace

// A horizontal preferred-size fit is in place before the vertical sizes are computed: the
// wrapping element's height is worked out over the fitted width. Unconstrained drives nothing.
TEST_F(UISystemTest, AContentSizeFitterSetsTheWidthBeforeTheHeightIsComputed)
{
    GameObject* label = NewObject("Label");
    auto* wrapping = label->AddComponent<WrappingElement>();
    wrapping->m_PreferredWidth = 200.0f;
    wrapping->m_Area = 1000.0f;
    RectOf(wrapping)->set_sizeDelta(Vector2(10.0f, 10.0f));
    auto* fitter = label->AddComponent<ContentSizeFitter>();
    StepFrame();
    EXPECT_EQ(SizeOf(fitter).x, 10.0f) << "both axes unconstrained: nothing driven";
    EXPECT_EQ(SizeOf(fitter).y, 10.0f);

    fitter->set_horizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->set_verticalFit(ContentSizeFitter::FitMode::PreferredSize);
    StepFrame();
    EXPECT_FLOAT_EQ(SizeOf(fitter).x, 200.0f);
    EXPECT_FLOAT_EQ(SizeOf(fitter).y, 5.0f) << "1000 over the fitted width, not over the old 10";

    fitter->set_horizontalFit(ContentSizeFitter::FitMode::MinSize);
    StepFrame();
    EXPECT_FLOAT_EQ(SizeOf(fitter).x, 0.0f) << "no element gives a minimum width";
}

// Ratio 2 in a 300 x 300 parent: the largest rectangle inside, the smallest one covering it; a
// ratio that is no positive number drives nothing; without a rect parent the size is 0.
TEST_F(UISystemTest, AnAspectRatioFitterFitsOrEnvelopesItsParent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* what;
        AspectRatioFitter::AspectMode mode;
        float ratio;
        bool underParent;
        Vector2 size;
    } cases[] = {
        {"fit in parent", AspectRatioFitter::AspectMode::FitInParent, 2.0f, true, Vector2(300.0f, 150.0f)},
        {"envelope parent", AspectRatioFitter::AspectMode::EnvelopeParent, 2.0f, true, Vector2(600.0f, 300.0f)},
        {"ratio 0", AspectRatioFitter::AspectMode::FitInParent, 0.0f, true, Vector2(40.0f, 40.0f)},
        {"negative ratio", AspectRatioFitter::AspectMode::HeightControlsWidth, -2.0f, true, Vector2(40.0f, 40.0f)},
        {"NaN ratio", AspectRatioFitter::AspectMode::WidthControlsHeight, nan, true, Vector2(40.0f, 40.0f)},
        {"no rect parent", AspectRatioFitter::AspectMode::FitInParent, 2.0f, false, Vector2(0.0f, 0.0f)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        GameObject* parent = NewObject("Parent");
        lintra::As<RectTransform>(parent->get_transform())->set_sizeDelta(Vector2(300.0f, 300.0f));
        GameObject* child = NewObject("Child", row.underParent ? parent : nullptr);
        lintra::As<RectTransform>(child->get_transform())->set_sizeDelta(Vector2(40.0f, 40.0f));
        auto* fitter = child->AddComponent<AspectRatioFitter>();
        fitter->set_aspectRatio(row.ratio);
        fitter->set_aspectMode(row.mode);
        EXPECT_FLOAT_EQ(SizeOf(fitter).x, row.size.x);
        EXPECT_FLOAT_EQ(SizeOf(fitter).y, row.size.y);
    }
}

// The height follows every change of the width at once, without waiting for a frame.
TEST_F(UISystemTest, WidthControlsHeightFollowsEveryWidthChangeAtOnce)
{
    GameObject* object = NewObject("Banner");
    RectTransform* rect = lintra::As<RectTransform>(object->get_transform());
    rect->set_sizeDelta(Vector2(300.0f, 10.0f));
    auto* fitter = object->AddComponent<AspectRatioFitter>();
    fitter->set_aspectRatio(2.0f);
    fitter->set_aspectMode(AspectRatioFitter::AspectMode::WidthControlsHeight);
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), 150.0f);
    rect->set_sizeDelta(Vector2(500.0f, rect->get_sizeDelta().y));
    EXPECT_FLOAT_EQ(rect->get_rect().get_height(), 250.0f);
}

// Reference 1024 x 768 on a 2048 x 768 screen, by match mode and weight; physical sizes by DPI.
TEST_F(UISystemTest, TheCanvasScalerScalesARootCanvasByItsMode)
{
    KestoEngine::Canvas* canvas = NewCanvas("Canvas");
    auto* scaler = canvas->get_gameObject()->AddComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // A world-space canvas (as a new one is) takes the dynamic pixels per unit, whatever the mode.
    scaler->set_dynamicPixelsPerUnit(3.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 3.0f);
    ScriptingObjectToCanvas(canvas)->SetRenderMode(::Canvas::kScreenSpaceOverlay);
    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(Vector2(1024.0f, 768.0f));
    const struct
    {
        CanvasScaler::ScreenMatchMode match;
        float weight;
        float scale;
    } cases[] = {
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.0f, 2.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(2.0f)},
        {CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 7.0f, 1.0f}, // the weight is clamped to 1
        {CanvasScaler::ScreenMatchMode::Expand, 0.0f, 1.0f},
        {CanvasScaler::ScreenMatchMode::Shrink, 0.0f, 2.0f},
    };
    InjectScreen(2048, 768);
    for (const auto& row : cases)
    {
        SCOPED_TRACE(::testing::Message() << "match " << static_cast<int>(row.match) << " weight " << row.weight);
        scaler->set_screenMatchMode(row.match);
        scaler->set_matchWidthOrHeight(row.weight);
        scaler->Update();
        EXPECT_NEAR(canvas->get_scaleFactor(), row.scale, 1e-5f);
        EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 100.0f);
    }

    // Written only when the value changes: a scale set on the canvas meanwhile stays.
    canvas->set_scaleFactor(5.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 5.0f);

    scaler->set_uiScaleMode(CanvasScaler::ScaleMode::ConstantPhysicalSize);
    scaler->set_physicalUnit(CanvasScaler::Unit::Millimeters);
    InjectScreen(2048, 768, 254.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 10.0f);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 100.0f * 25.4f / 96.0f);
    scaler->set_physicalUnit(CanvasScaler::Unit::Points);
    InjectScreen(2048, 768, 0.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 96.0f / 72.0f) << "no DPI known: the fallback";

    scaler->set_enabled(false);
    EXPECT_FLOAT_EQ(canvas->get_scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(canvas->get_referencePixelsPerUnit(), 100.0f);
}

// A scaler on a canvas nested under another does nothing: the nested canvas shares its root's.
TEST_F(UISystemTest, ACanvasScalerOnANestedCanvasDoesNothing)
{
    KestoEngine::Canvas* root = NewCanvas("Root");
    GameObject* nestedObject = NewObject("Nested", root->get_gameObject());
    auto* nested = lintra::As<KestoEngine::Canvas>(nestedObject->AddComponent(Text("Canvas")));
    ASSERT_NE(nested, nullptr);
    ASSERT_FALSE(nested->get_isRootCanvas());
    auto* scaler = nestedObject->AddComponent<CanvasScaler>();
    scaler->set_scaleFactor(3.0f);
    scaler->Update();
    EXPECT_FLOAT_EQ(root->get_scaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(scaler->m_PrevScaleFactor, 1.0f) << "nothing was written";
}
} // namespace UISystemTests
