#include "Kits/ClassLibrary/System/LambdaDelegate.h"
#include "Kits/Lintra/LintraCast.h"
#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Bindings/ScriptingObjectTo.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "ScriptingAPI/Canvas/DrivenTransformProperties.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Canvas/RectTransformUtility.h"
#include "Tests/ScriptingAPI/GameObjectApiFixture.h"

#include <string>
#include <vector>

namespace RectTransformApiTests
{
namespace
{
using KestoEngine::RectTransform;
using KestoEngine::RectTransformUtility;
using KestoEngine::Vector2;
using KestoEngine::Vector3;

class RectTransformApiTest : public GameObjectApiTest
{
protected:
    void TearDown() override
    {
        RectTransform::reapplyDrivenProperties = nullptr;
        GameObjectApiTest::TearDown();
    }

    // A game object whose transform is a rect transform, under the parent when one is given.
    RectTransform* NewRect(const char* name, RectTransform* parent = nullptr)
    {
        KestoEngine::GameObject* gameObject = NewGameObject(name);
        gameObject->AddComponent(Text("RectTransform"));
        auto* rect = lintra::As<RectTransform>(gameObject->get_transform());
        EXPECT_NE(rect, nullptr) << "the wrapper of a rect transform is the managed RectTransform";
        if (parent != nullptr)
            rect->SetParent(parent, false);
        return rect;
    }

    static lintra::ArrayOf<Vector3>* Corners(int32_t length)
    {
        auto* array = lintra::NewArrayOf<Vector3>(lintra::ClassOf<Vector3>(), length);
        for (int32_t i = 0; i < length; ++i)
            array->At(i) = Vector3(-7.0f, -7.0f, -7.0f);
        return array;
    }
};

void ExpectVector(Vector2 actual, float x, float y)
{
    EXPECT_FLOAT_EQ(actual.x, x);
    EXPECT_FLOAT_EQ(actual.y, y);
}

TEST_F(RectTransformApiTest, PropertiesReachTheEngineRectangle)
{
    RectTransform* root = NewRect("Root");
    root->set_sizeDelta(Vector2(400.0f, 300.0f));
    RectTransform* child = NewRect("Child", root);
    child->set_anchorMin(Vector2(0.25f, 0.0f));
    child->set_anchorMax(Vector2(0.75f, 1.0f));
    child->set_sizeDelta(Vector2(-20.0f, 0.0f));
    child->set_pivot(Vector2(0.0f, 1.0f));
    const KestoEngine::Rect rect = child->get_rect();
    EXPECT_FLOAT_EQ(rect.m_XMin, 0.0f);
    EXPECT_FLOAT_EQ(rect.m_YMin, -300.0f);
    EXPECT_FLOAT_EQ(rect.m_Width, 180.0f);
    EXPECT_FLOAT_EQ(rect.m_Height, 300.0f);
    ExpectVector(child->get_anchorMin(), 0.25f, 0.0f);
    ExpectVector(child->get_anchorMax(), 0.75f, 1.0f);
    ExpectVector(child->get_sizeDelta(), -20.0f, 0.0f);
    ExpectVector(child->get_pivot(), 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(child->get_localPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(child->get_localPosition().y, 150.0f);
    child->set_anchoredPosition(Vector2(3.0f, 4.0f));
    ExpectVector(child->get_anchoredPosition(), 3.0f, 4.0f);
    EXPECT_FLOAT_EQ(child->get_localPosition().x, -97.0f);

    // A destroyed rect transform, and a null one, raise with an empty message.
    RectTransform* gone = NewRect("Gone");
    DestroyObjectChecked(ScriptingObjectToGameObject(gone->get_gameObject()), true);
    const RaisedException destroyed = CatchRaise([&] { gone->get_rect(); });
    EXPECT_EQ(destroyed.className, "System.NullReferenceException");
    EXPECT_EQ(destroyed.message, "");
    EXPECT_EQ(CatchRaise([&] { gone->set_pivot(Vector2(0.0f, 0.0f)); }).className, "System.NullReferenceException");
    // A null reference reaches the engine's call itself (translated code passes it through).
    using GetRect = void (*)(RectTransform*, KestoEngine::Rect*);
    auto getRect = reinterpret_cast<GetRect>(const_cast<void*>(
        lintra::runtime_resolve_internal_call("KestoEngine.RectTransform::INTERNAL_get_rect(KestoEngine.Rect&)")));
    ASSERT_NE(getRect, nullptr);
    KestoEngine::Rect unused;
    const RaisedException null = CatchRaise([&] { getRect(nullptr, &unused); });
    EXPECT_EQ(null.className, "System.NullReferenceException");
    EXPECT_EQ(null.message, "");
}

TEST_F(RectTransformApiTest, CornersAreReportedForShortArraysAndWrittenOtherwise)
{
    RectTransform* rect = NewRect("Corners");
    rect->set_sizeDelta(Vector2(100.0f, 50.0f));
    rect->set_localPosition(Vector3(10.0f, 0.0f, 2.0f));

    {
        LoggedMessages logged;
        lintra::ArrayOf<Vector3>* three = Corners(3);
        rect->GetWorldCorners(three);
        ASSERT_EQ(logged.All().size(), 1u);
        EXPECT_EQ(logged.All()[0].message,
                  "Calling GetWorldCorners with an array that is null or has less than 4 elements.");
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(three->At(i).x, -7.0f) << "nothing is written";
        rect->GetLocalCorners(nullptr);
        ASSERT_EQ(logged.All().size(), 2u);
        EXPECT_EQ(logged.All()[1].message,
                  "Calling GetLocalCorners with an array that is null or has less than 4 elements.");
    }

    lintra::ArrayOf<Vector3>* six = Corners(6);
    rect->GetLocalCorners(six);
    const Vector3 local[] = {{-50, -25, 0}, {-50, 25, 0}, {50, 25, 0}, {50, -25, 0}};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(six->At(i).x, local[i].x) << i;
        EXPECT_FLOAT_EQ(six->At(i).y, local[i].y) << i;
        EXPECT_EQ(six->At(i).z, 0.0f) << i;
    }
    EXPECT_EQ(six->At(4).x, -7.0f);
    EXPECT_EQ(six->At(5).x, -7.0f);
    rect->GetWorldCorners(six);
    EXPECT_FLOAT_EQ(six->At(0).x, -40.0f);
    EXPECT_FLOAT_EQ(six->At(2).y, 25.0f);
    EXPECT_FLOAT_EQ(six->At(2).z, 2.0f);
}

TEST_F(RectTransformApiTest, EdgeInsetsAndSizesWithCurrentAnchors)
{
    RectTransform* parent = NewRect("Parent");
    parent->set_sizeDelta(Vector2(400.0f, 200.0f));
    RectTransform* rect = NewRect("Inset", parent);
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20.0f, 60.0f);
    ExpectVector(rect->get_anchorMin(), 1.0f, 0.5f);
    ExpectVector(rect->get_anchorMax(), 1.0f, 0.5f);
    ExpectVector(rect->get_sizeDelta(), 60.0f, 100.0f);
    ExpectVector(rect->get_anchoredPosition(), -50.0f, 0.0f);
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10.0f, 50.0f);
    ExpectVector(rect->get_anchorMin(), 1.0f, 1.0f);
    ExpectVector(rect->get_anchoredPosition(), -50.0f, -35.0f);
    rect->set_pivot(Vector2(0.0f, 0.5f));
    rect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10.0f, 50.0f);
    ExpectVector(rect->get_anchorMin(), 0.0f, 1.0f);
    ExpectVector(rect->get_anchoredPosition(), 10.0f, -35.0f);

    rect->set_anchorMin(Vector2(0.0f, 0.5f));
    rect->set_anchorMax(Vector2(0.5f, 0.5f));
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.0f);
    EXPECT_FLOAT_EQ(rect->get_sizeDelta().x, 100.0f);
    EXPECT_FLOAT_EQ(rect->get_rect().m_Width, 300.0f);

    RectTransform* alone = NewRect("Alone");
    alone->set_anchorMax(Vector2(0.9f, 0.5f));
    alone->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.0f);
    EXPECT_FLOAT_EQ(alone->get_sizeDelta().x, 300.0f) << "no rect transform parent: no parent size";
}

TEST_F(RectTransformApiTest, FlippingLayouts)
{
    RectTransform* rect = NewRect("Flipped");
    RectTransform* child = NewRect("FlippedChild", rect);
    rect->set_anchorMin(Vector2(0.0f, 0.1f));
    rect->set_anchorMax(Vector2(0.25f, 0.2f));
    rect->set_anchoredPosition(Vector2(12.0f, 5.0f));
    rect->set_pivot(Vector2(0.2f, 0.3f));
    child->set_anchoredPosition(Vector2(4.0f, 0.0f));

    RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, false);
    ExpectVector(rect->get_pivot(), 0.8f, 0.3f);
    ExpectVector(rect->get_anchoredPosition(), 12.0f, 5.0f);
    RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, false);

    RectTransformUtility::FlipLayoutOnAxis(rect, 0, false, false);
    ExpectVector(rect->get_anchorMin(), 0.75f, 0.1f);
    ExpectVector(rect->get_anchorMax(), 1.0f, 0.2f);
    ExpectVector(rect->get_anchoredPosition(), -12.0f, 5.0f);
    ExpectVector(rect->get_pivot(), 0.8f, 0.3f);
    ExpectVector(child->get_anchoredPosition(), 4.0f, 0.0f); // not recursive

    // Recursive: the child's position is mirrored though the parent keeps its own.
    RectTransformUtility::FlipLayoutOnAxis(rect, 1, true, true);
    ExpectVector(rect->get_anchoredPosition(), -12.0f, 5.0f);
    ExpectVector(child->get_anchoredPosition(), 4.0f, 0.0f);
    RectTransformUtility::FlipLayoutOnAxis(rect, 0, true, true);
    ExpectVector(child->get_anchoredPosition(), -4.0f, 0.0f);

    RectTransformUtility::FlipLayoutAxes(rect, false, false);
    ExpectVector(rect->get_anchorMin(), 0.1f, 0.75f);
    ExpectVector(rect->get_anchorMax(), 0.2f, 1.0f);
    ExpectVector(rect->get_anchoredPosition(), 5.0f, -12.0f);
    ExpectVector(rect->get_sizeDelta(), 100.0f, 100.0f);

    RectTransformUtility::FlipLayoutOnAxis(nullptr, 0, false, true);
    RectTransformUtility::FlipLayoutAxes(nullptr, false, true);

    // Declaring driven properties records nothing.
    KestoEngine::DrivenRectTransformTracker tracker;
    tracker.Add(rect, rect, KestoEngine::DrivenTransformProperties::Anchors);
    tracker.Clear();
    ExpectVector(rect->get_anchorMin(), 0.1f, 0.75f);
}

TEST_F(RectTransformApiTest, ScreenPointsAgainstRectangles)
{
    const KestoEngine::Ray ray = RectTransformUtility::ScreenPointToRay(nullptr, Vector2(320.0f, 48.0f));
    EXPECT_EQ(ray.m_Origin.x, 320.0f);
    EXPECT_EQ(ray.m_Origin.y, 48.0f);
    EXPECT_EQ(ray.m_Origin.z, -100.0f);
    EXPECT_EQ(ray.m_Direction.z, 1.0f);

    RectTransform* rect = NewRect("Target");
    rect->set_localPosition(Vector3(100.0f, 100.0f, 5.0f));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(150.0f, 120.0f), nullptr));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rect, Vector2(151.0f, 120.0f), nullptr));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(nullptr, Vector2(1e6f, 0.0f), nullptr));

    Vector2 local(9.0f, 9.0f);
    EXPECT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(130.0f, 90.0f), nullptr, local));
    ExpectVector(local, 30.0f, -10.0f);
    Vector3 world;
    EXPECT_TRUE(
        RectTransformUtility::ScreenPointToWorldPointInRectangle(rect, Vector2(130.0f, 90.0f), nullptr, world));
    EXPECT_FLOAT_EQ(world.z, 5.0f);

    // Seen edge-on, the ray runs along the plane. This turn (120 degrees about the diagonal)
    // takes the rectangle's back exactly to -x, so the ray is parallel to the plane to the bit.
    rect->set_localRotation(KestoEngine::Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(100.0f, 100.0f), nullptr, local));
    ExpectVector(local, 0.0f, 0.0f);

    // Snapping needs a canvas: without one, input comes back.
    ExpectVector(RectTransformUtility::PixelAdjustPoint(Vector2(1.25f, 2.5f), rect, nullptr), 1.25f, 2.5f);
    const KestoEngine::Rect adjusted = RectTransformUtility::PixelAdjustRect(nullptr, nullptr);
    EXPECT_EQ(adjusted.m_Width, 0.0f);
    EXPECT_EQ(RectTransformUtility::PixelAdjustRect(rect, nullptr).m_Width, 100.0f);
}

TEST_F(RectTransformApiTest, AwakeAndDeactivationHandTheRectTransformToTheReapplyEvent)
{
    std::vector<std::string> heard;
    auto* listener = System::DelegateFromLambda<RectTransform::ReapplyDrivenProperties>(
        [&](RectTransform* driven) { heard.push_back(Utf8(driven->get_gameObject()->get_name())); });
    RectTransform::SendReapplyDrivenProperties(nullptr);
    RectTransform::add_reapplyDrivenProperties(listener);

    RectTransform* rect = NewRect("Driven");
    // The awakes of the new rect transform (adding a component awakes it as it joins and once made).
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "Driven");
    ::RectTransform* native = ScriptingObjectToRectTransform(rect);
    heard.clear();
    native->Deactivate(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"Driven"}));

    // Without a script manager nothing is called.
    heard.clear();
    Object* manager = GetGlobalManagerIfExists(kMonoManagerSlot);
    SetGlobalManager(kMonoManagerSlot, nullptr);
    native->Deactivate(0);
    SetGlobalManager(kMonoManagerSlot, manager);
    EXPECT_TRUE(heard.empty());

    RectTransform::remove_reapplyDrivenProperties(listener);
    native->Deactivate(0);
    EXPECT_TRUE(heard.empty());
}
} // namespace
} // namespace RectTransformApiTests
