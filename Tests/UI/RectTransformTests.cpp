#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tests/UI/UIListener.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace rect_transform_tests
{
namespace
{
using Listener = UIListener;

std::vector<std::string>& Heard()
{
    return HeardByUIListeners();
}

// The test environment builds the message tables with the rect transform's handler and the
// listener's.
void EnsureListeningTables()
{
}

struct RectValues
{
    Vector2f anchorMin{0.5f, 0.5f};
    Vector2f anchorMax{0.5f, 0.5f};
    Vector2f anchoredPosition{0.0f, 0.0f};
    Vector2f sizeDelta{100.0f, 100.0f};
    Vector2f pivot{0.5f, 0.5f};
};

void ExpectRect(const TransformRect& rect, float x, float y, float width, float height)
{
    EXPECT_FLOAT_EQ(rect.x, x);
    EXPECT_FLOAT_EQ(rect.y, y);
    EXPECT_FLOAT_EQ(rect.width, width);
    EXPECT_FLOAT_EQ(rect.height, height);
}

class RectTransformTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        EnsureListeningTables();
        Heard().clear();
    }

    void TearDown() override
    {
        // By ID: a game object may have gone with a parent made after it.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectChecked(object, true);
        m_Objects.clear();
        CameraTest::TearDown();
    }

    // An active game object with a rect transform (and a listener) under the parent.
    RectTransform* MakeRect(const char* name, Transform* parent, const RectValues& values = RectValues(),
                            bool listening = true)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, "RectTransform", nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        auto* rect = static_cast<RectTransform*>(gameObject->GetTransform());
        if (listening)
            gameObject->AddComponentEntry(NewUnawakenedEngineObject<Listener>());
        if (parent != nullptr)
            rect->SetParent(parent, kLocalPositionStays);
        rect->SetAnchorMin(values.anchorMin);
        rect->SetAnchorMax(values.anchorMax);
        rect->SetSizeDelta(values.sizeDelta);
        rect->SetPivot(values.pivot);
        rect->SetAnchoredPosition(values.anchoredPosition);
        Heard().clear();
        return rect;
    }

    // The root of the examples: the rect (-200, -150, 400, 300).
    RectTransform* MakeRoot(const char* name = "Root")
    {
        RectValues values;
        values.sizeDelta = Vector2f(400.0f, 300.0f);
        return MakeRect(name, nullptr, values);
    }

    std::vector<int32_t> m_Objects;
};

TEST_F(RectTransformTest, TheRectangleFollowsAnchorsSizeDeltaAndPivot)
{
    struct Case
    {
        const char* name;
        bool underRoot;
        RectValues values;
        TransformRect rect;
        Vector2f localPosition;
    };
    const Case cases[] = {
        {"defaults without a parent", false, RectValues(), {-50, -50, 100, 100}, {0, 0}},
        {"stretched over a quarter to three quarters, pivot top left", true,
         RectValues{{0.25f, 0.0f}, {0.75f, 1.0f}, {0.0f, 0.0f}, {-20.0f, 0.0f}, {0.0f, 1.0f}},
         {0, -300, 180, 300},
         {-100, 150}},
        {"stretched over the whole parent", true,
         RectValues{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}},
         {-200, -150, 400, 300},
         {0, 0}},
        {"moved from coinciding anchors", true,
         RectValues{{1.0f, 1.0f}, {1.0f, 1.0f}, {-10.0f, 5.0f}, {20.0f, 10.0f}, {0.5f, 0.5f}},
         {-10, -5, 20, 10},
         {190, 155}},
    };
    RectTransform* root = MakeRoot();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect("Child", c.underRoot ? root : nullptr, c.values);
        rect->SetLocalPosition(Vector3f(rect->GetLocalPosition().x, rect->GetLocalPosition().y, 4.0f));
        ExpectRect(rect->GetRect(), c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        EXPECT_FLOAT_EQ(rect->GetLocalPosition().x, c.localPosition.x);
        EXPECT_FLOAT_EQ(rect->GetLocalPosition().y, c.localPosition.y);
        EXPECT_EQ(rect->GetLocalPosition().z, 4.0f) << "z is the element's own";
    }

    // A plain transform parent is no rectangle: the defaults as without one.
    GameObject* plain = CreateGameObjectWithComponents("Plain", "Transform", nullptr);
    m_Objects.push_back(plain->GetInstanceID());
    RectTransform* underPlain = MakeRect("Under plain", plain->GetTransform());
    ExpectRect(underPlain->GetRect(), -50, -50, 100, 100);
}

TEST_F(RectTransformTest, AnAllZeroRectangleIsComputedWhenAskedFor)
{
    RectValues stretched{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    GameObject* plain = CreateGameObjectWithComponents("Plain", "Transform", nullptr);
    m_Objects.push_back(plain->GetInstanceID());
    RectTransform* rect = MakeRect("Empty", plain->GetTransform(), stretched);
    // Stretched over no rectangle: legitimately empty, and so computed again on every read.
    ExpectRect(rect->GetRect(), 0, 0, 0, 0);
    ExpectRect(rect->GetRect(), 0, 0, 0, 0);

    // Moved silently under a rectangle: nothing updated it, the next read computes it.
    RectTransform* root = MakeRoot();
    rect->SetParent(root, kDisableTransformMessages);
    ExpectRect(rect->GetRect(), -200, -150, 400, 300);
}

TEST_F(RectTransformTest, SettersIgnoreChangesWithinTheTolerance)
{
    struct Case
    {
        const char* name;
        void (RectTransform::*set)(const Vector2f&);
        const Vector2f& (RectTransform::*get)() const;
        Vector2f start;
        Vector2f next;
        bool stored;
    };
    const Case cases[] = {
        {"pivot by 7e-5", &RectTransform::SetPivot, &RectTransform::GetPivot, {0.5f, 0.5f}, {0.50007f, 0.5f}, false},
        {"pivot by 2e-4", &RectTransform::SetPivot, &RectTransform::GetPivot, {0.5f, 0.5f}, {0.5002f, 0.5f}, true},
        {"anchored position by 5e-5", &RectTransform::SetAnchoredPosition, &RectTransform::GetAnchoredPosition,
         {10.0f, 10.0f}, {10.00005f, 10.0f}, false},
        {"anchored position by 1e-4", &RectTransform::SetAnchoredPosition, &RectTransform::GetAnchoredPosition,
         {10.0f, 10.0f}, {10.0001f, 10.0f}, true},
        {"a million by a half", &RectTransform::SetSizeDelta, &RectTransform::GetSizeDelta, {1000000.0f, 0.0f},
         {1000000.5f, 0.0f}, false},
        {"anchor y alone", &RectTransform::SetAnchorMax, &RectTransform::GetAnchorMax, {0.5f, 0.5f}, {0.5f, 0.6f},
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect("Element", nullptr);
        (rect->*c.set)(c.start);
        const Vector3f position = rect->GetLocalPosition();
        Heard().clear();
        (rect->*c.set)(c.next);
        EXPECT_EQ((rect->*c.get)(), c.stored ? c.next : c.start);
        if (!c.stored)
        {
            EXPECT_TRUE(Heard().empty());
            EXPECT_EQ(rect->GetLocalPosition(), position);
        }
    }

    // A pivot that moves the rectangle around the position tells the game object.
    RectTransform* rect = MakeRect("Pivoted", nullptr);
    rect->SetPivot(Vector2f(0.5002f, 0.5f));
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnRectTransformDimensionsChange Pivoted"}));
}

TEST_F(RectTransformTest, ResizingTellsChangedDescendantsDeepestFirstThenTheParent)
{
    const RectValues stretched{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}};
    const RectValues fixed{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {50.0f, 50.0f}, {0.5f, 0.5f}};
    RectTransform* root = MakeRoot();
    RectTransform* panel = MakeRect("Panel", root, stretched);
    MakeRect("Label", panel, stretched);
    MakeRect("Icon", panel, stretched);
    RectTransform* badge = MakeRect("Badge", root, fixed);
    RectTransform* badgeText = MakeRect("BadgeText", badge, stretched);
    const TransformRect badgeTextBefore = badgeText->GetRect();

    root->SetSizeDelta(Vector2f(500.0f, 300.0f));
    EXPECT_EQ(Heard(), (std::vector<std::string>{
                           "OnRectTransformDimensionsChange Label",
                           "OnRectTransformDimensionsChange Icon",
                           "OnRectTransformDimensionsChange Panel",
                           "OnRectTransformDimensionsChange Root",
                       }));
    ExpectRect(panel->GetRect(), -250, -150, 500, 300);
    ExpectRect(badgeText->GetRect(), badgeTextBefore.x, badgeTextBefore.y, badgeTextBefore.width,
               badgeTextBefore.height);

    // Moving without resizing changes no rectangle: nobody is told.
    Heard().clear();
    root->SetAnchoredPosition(Vector2f(30.0f, 0.0f));
    EXPECT_TRUE(Heard().empty());
    EXPECT_FLOAT_EQ(root->GetLocalPosition().x, 30.0f);
}

TEST_F(RectTransformTest, AnOutsideMoveOfTheLocalPositionMovesTheAnchoredPosition)
{
    RectTransform* root = MakeRoot();
    RectTransform* rect = MakeRect("Moved", root, RectValues{{0.25f, 0.0f}, {0.75f, 1.0f}, {3.0f, 4.0f},
                                                             {-20.0f, 0.0f}, {0.0f, 1.0f}});
    const TransformRect before = rect->GetRect();
    const Vector3f position = rect->GetLocalPosition();
    rect->SetLocalPosition(position + Vector3f(7.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 4.0f);
    EXPECT_FLOAT_EQ(rect->GetLocalPosition().x, position.x + 7.0f);
    ExpectRect(rect->GetRect(), before.x, before.y, before.width, before.height);

    // Moves the layout made itself, and rotations, are not fed back.
    rect->SendTransformChanged(kPositionChanged | kPositionSetByRectLayout);
    rect->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 30.0f));
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(rect->GetAnchoredPosition().y, 4.0f);
}

TEST_F(RectTransformTest, ReparentingThatKeepsTheWorldPositionKeepsTheWorldRectangle)
{
    const RectValues stretched{{0.1f, 0.2f}, {0.9f, 0.7f}, {5.0f, -3.0f}, {-10.0f, 4.0f}, {0.3f, 0.6f}};
    RectTransform* from = MakeRoot("From");
    RectValues otherValues;
    otherValues.sizeDelta = Vector2f(120.0f, 80.0f);
    otherValues.anchoredPosition = Vector2f(40.0f, -25.0f);
    RectTransform* to = MakeRect("To", nullptr, otherValues);
    to->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    RectTransform* rect = MakeRect("Moving", from, stretched);

    auto worldCorners = [](RectTransform* r) {
        const TransformRect local = r->GetRect();
        return std::vector<Vector3f>{r->TransformPoint(Vector3f(local.x, local.y, 0.0f)),
                                     r->TransformPoint(Vector3f(local.x + local.width, local.y + local.height, 0.0f))};
    };
    const std::vector<Vector3f> before = worldCorners(rect);
    ASSERT_TRUE(rect->SetParent(to, kWorldPositionStays));
    const std::vector<Vector3f> after = worldCorners(rect);
    for (size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_NEAR(after[i].x, before[i].x, 1e-3f);
        EXPECT_NEAR(after[i].y, before[i].y, 1e-3f);
    }
    EXPECT_EQ(rect->GetAnchorMin(), stretched.anchorMin) << "the anchors stay; size and position adapt";
}

TEST_F(RectTransformTest, TheTenFloatsFollowTheTransformData)
{
    RectTransform* rect = MakeRect("Stored", nullptr, RectValues{{0.1f, 0.2f}, {0.3f, 0.4f}, {5.0f, 6.0f},
                                                                 {7.0f, 8.0f}, {0.9f, 1.0f}});
    const std::vector<std::string> lines = DescribeTypeTreeChildren(*rect, "");
    ASSERT_GE(lines.size(), 5u);
    const std::vector<std::string> last(lines.end() - 5, lines.end());
    EXPECT_EQ(last, (std::vector<std::string>{
                        "m_AnchorMin Vector2f 8 0x200000 v1",
                        "m_AnchorMax Vector2f 8 0x200000 v1",
                        "m_AnchoredPosition Vector2f 8 0x200000 v1",
                        "m_SizeDelta Vector2f 8 0x200000 v1",
                        "m_Pivot Vector2f 8 0x200000 v1",
                    }));
    // The builder hands a node's flags down to its children, as for every node.
    EXPECT_EQ(DescribeTypeTreeChildren(*rect, "m_Pivot"),
              (std::vector<std::string>{"m_Pivot Vector2f 8 0x200000 v1", "x float 4 0x200000 v1", "y float 4 0x200000 v1"}));

    const std::vector<uint8_t> bytes = ObjectBytes(*rect);
    ASSERT_GE(bytes.size(), 40u);
    float tail[10];
    std::memcpy(tail, bytes.data() + bytes.size() - sizeof(tail), sizeof(tail));
    const float expected[10] = {0.1f, 0.2f, 0.3f, 0.4f, 5.0f, 6.0f, 7.0f, 8.0f, 0.9f, 1.0f};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(tail[i], expected[i]) << i;

    RectTransform* copy = m_Made.Make<RectTransform>();
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->GetAnchorMin(), Vector2f(0.1f, 0.2f));
    EXPECT_EQ(copy->GetAnchoredPosition(), Vector2f(5.0f, 6.0f));
    EXPECT_EQ(copy->GetPivot(), Vector2f(0.9f, 1.0f));

    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto rename = renames.find({"RectTransform", "m_AnchoredPosition"});
    ASSERT_NE(rename, renames.end());
    EXPECT_EQ(rename->second.count("m_Position"), 1u) << "data under the former name loads into it";
}

TEST_F(RectTransformTest, RemovalTellsTheSubtreeFirst)
{
    RectTransform* root = MakeRoot();
    RectTransform* child = MakeRect("Child", root);
    MakeRect("Grandchild", child);
    child->Deactivate(2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"OnRectTransformRemoved Child", "OnRectTransformRemoved Grandchild"}));
    Heard().clear();
    child->Deactivate(0);
    EXPECT_TRUE(Heard().empty());
}

TEST_F(RectTransformTest, ASpriteBesideItGivesSizeAndPivot)
{
    struct Case
    {
        const char* name;
        bool renderer;
        bool sprite;
        float width, height;
        Vector2f sizeDelta;
        Vector2f pivot;
    };
    const Case cases[] = {
        {"no sprite renderer", false, false, 0, 0, {100, 100}, {0.5f, 0.5f}},
        {"a renderer without a sprite", true, false, 0, 0, {1, 1}, {0.5f, 0.5f}},
        {"a 200 by 100 sprite off centre", true, true, 200, 100, {2, 1}, {0.75f, 0.5f}},
        {"a sprite of no width", true, true, 0, 100, {0, 1}, {0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RectTransform* rect = MakeRect("Sprite", nullptr, RectValues(), false);
        if (c.renderer)
        {
            auto* renderer = NewUnawakenedEngineObject<SpriteRenderer>();
            rect->GetGameObject()->AddComponentEntry(renderer);
            if (c.sprite)
            {
                Sprite* sprite = m_Made.Make<Sprite>();
                sprite->SetRect(Rectf(0.0f, 0.0f, c.width, c.height));
                sprite->SetPixelsToUnits(100.0f);
                sprite->SetOffset(Vector2f(50.0f, 0.0f));
                renderer->SetSprite(sprite->GetInstanceID());
            }
        }
        rect->SmartReset();
        EXPECT_EQ(rect->GetSizeDelta(), c.sizeDelta);
        EXPECT_FLOAT_EQ(rect->GetPivot().x, c.pivot.x);
        EXPECT_FLOAT_EQ(rect->GetPivot().y, c.pivot.y);
    }
}

TEST_F(RectTransformTest, ScreenPointHitTest)
{
    EXPECT_TRUE(RectangleContainsScreenPoint(nullptr, Vector2f(-1e6f, 3.0f), nullptr)) << "no rectangle: everywhere";

    // Without a camera world x and y are screen coordinates; edges count as inside.
    RectValues square;
    square.anchoredPosition = Vector2f(100.0f, 100.0f);
    square.sizeDelta = Vector2f(50.0f, 50.0f);
    RectTransform* flat = MakeRect("Flat", nullptr, square);
    const std::pair<Vector2f, bool> flatCases[] = {
        {{100, 100}, true}, {{125, 100}, true},  {{75, 125}, true},   {{125, 125}, true},
        {{126, 100}, false}, {{100, 74.5f}, false}, {{0, 0}, false},
    };
    for (const auto& [point, inside] : flatCases)
        EXPECT_EQ(RectangleContainsScreenPoint(flat, point, nullptr), inside) << point.x << ", " << point.y;

    // With a perspective camera at the origin looking along +z over 640 x 480, a rectangle 10
    // in front, turned 60 degrees about y: half as wide on screen.
    Camera* camera = MakeCamera("Eye", 0.0f);
    RectValues facing;
    facing.sizeDelta = Vector2f(4.0f, 4.0f);
    RectTransform* tilted = MakeRect("Tilted", nullptr, facing);
    tilted->SetLocalPosition(Vector3f(0.0f, 0.0f, 10.0f));
    tilted->SetLocalEulerAngles(Vector3f(0.0f, 60.0f, 0.0f));
    const float right = camera->WorldToScreenPoint(tilted->TransformPoint(Vector3f(2.0f, 0.0f, 0.0f))).x;
    const float left = camera->WorldToScreenPoint(tilted->TransformPoint(Vector3f(-2.0f, 0.0f, 0.0f))).x;
    const float centre = camera->WorldToScreenPoint(tilted->GetPosition()).x;
    const float untiltedRight = camera->WorldToScreenPoint(Vector3f(2.0f, 0.0f, 10.0f)).x;
    ASSERT_LT(right, untiltedRight - 20.0f) << "the turn narrows the rectangle on screen";
    const std::pair<Vector2f, bool> tiltedCases[] = {
        {{centre, 240.0f}, true},
        {{centre + (right - centre) * 0.95f, 240.0f}, true},
        {{centre + (left - centre) * 0.95f, 240.0f}, true},
        {{right + (untiltedRight - right) * 0.5f, 240.0f}, false},
        {{centre, 10.0f}, false},
    };
    for (const auto& [point, inside] : tiltedCases)
        EXPECT_EQ(RectangleContainsScreenPoint(tilted, point, camera), inside) << point.x << ", " << point.y;
}
} // namespace
} // namespace rect_transform_tests
