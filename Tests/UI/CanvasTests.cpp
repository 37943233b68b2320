#include "Runtime/Camera/Camera.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Textures/Screen/ScreenManager.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/UIClasses.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tests/UI/UIListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace canvas_tests
{
namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct CanvasSettings
{
    int32_t mode = Canvas::kScreenSpaceOverlay;
    int16_t sortingOrder = 0;
    bool overrideSorting = false;
    Camera* camera = nullptr;
};

class CanvasTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        InstallScreenManager(new ScreenManager());
        GetScreenManager().SetSize(1024.0f, 768.0f);
        HeardByUIListeners().clear();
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

    GameObject* MakeObject(const char* name, const char* transformClass, Transform* parent)
    {
        GameObject* gameObject = CreateGameObjectWithComponents(name, transformClass, nullptr);
        m_Objects.push_back(gameObject->GetInstanceID());
        if (parent != nullptr)
            gameObject->GetTransform()->SetParent(parent, kLocalPositionStays);
        return gameObject;
    }

    // A canvas on its own active game object, configured while disabled so that it joins the
    // lists with its settings.
    Canvas* MakeCanvas(const char* name, Transform* parent, const CanvasSettings& settings = CanvasSettings())
    {
        GameObject* gameObject = MakeObject(name, "RectTransform", parent);
        auto* canvas = static_cast<Canvas*>(AddComponentByName(*gameObject, "Canvas", nullptr));
        canvas->SetEnabled(false);
        canvas->SetRenderMode(settings.mode);
        canvas->SetSortingOrder(settings.sortingOrder);
        canvas->SetOverrideSorting(settings.overrideSorting);
        canvas->SetCamera(settings.camera);
        canvas->SetEnabled(true);
        return canvas;
    }

    template <class T>
    T* AddComponentTo(GameObject* gameObject, const char* className)
    {
        return static_cast<T*>(AddComponentByName(*gameObject, className, nullptr));
    }

    static void Listen(GameObject* gameObject)
    {
        gameObject->AddComponentEntry(NewUnawakenedEngineObject<UIListener>());
    }

    // A camera of the fixture's, destroyed as a script would; the fixture no longer owns it.
    void DestroyCamera(Camera* camera)
    {
        GameObject* gameObject = camera->GetGameObject();
        m_Made.Forget(gameObject);
        m_Made.Forget(gameObject->GetTransform());
        m_Made.Forget(camera);
        DestroyObjectChecked(gameObject, true);
    }

    static Transform* TransformOf(Component* component) { return component->GetGameObject()->GetTransform(); }
    static RectTransform* RectOf(Canvas* canvas) { return static_cast<RectTransform*>(TransformOf(canvas)); }

    static std::vector<std::string> Listed()
    {
        std::vector<std::string> names;
        for (const Canvas* canvas : GetCanvasManager().GetCanvases())
            names.push_back(canvas->GetName());
        return names;
    }

    std::vector<int32_t> m_Objects;
};

void ExpectVector(const Vector3f& actual, const Vector3f& expected, float tolerance, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CanvasTest, RootCanvasesAreSizedToTheScreenOrTheirCamera)
{
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 800.0f, 600.0f));
    struct Case
    {
        const char* name;
        int32_t mode;
        bool orthographic;
        float scaleFactor;
        Vector2f sizeDelta;
        float scale;
    };
    const float perspectiveHeight = static_cast<float>(2.0 * 50.0 * std::tan(std::numbers::pi / 6.0));
    const Case cases[] = {
        {"overlay at 1.5", Canvas::kScreenSpaceOverlay, false, 1.5f, {1024.0f / 1.5f, 512.0f}, 1.5f},
        {"orthographic camera", Canvas::kScreenSpaceCamera, true, 1.0f, {800.0f, 600.0f}, 10.0f / 600.0f},
        {"perspective camera at 2", Canvas::kScreenSpaceCamera, false, 2.0f, {400.0f, 300.0f},
         perspectiveHeight / 600.0f * 2.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Camera* camera = MakeCamera("Eye", 0.0f, true, [&](Camera& eye) {
            eye.SetOrthographic(c.orthographic);
            eye.SetOrthographicSize(5.0f);
            eye.SetFov(60.0f);
        });
        Transform* eye = TransformOf(camera);
        eye->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
        eye->SetLocalEulerAngles(Vector3f(0.0f, 90.0f, 0.0f));
        Canvas* canvas = MakeCanvas("Root", nullptr, {c.mode, 0, false, camera});
        canvas->SetPlaneDistance(50.0f);
        RectTransform* rect = RectOf(canvas);
        rect->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, 30.0f));

        canvas->SetScaleFactor(c.scaleFactor);
        GetCanvasManager().UpdateCanvasRects();
        GetCanvasManager().UpdateCameraSpaceCanvases();

        EXPECT_EQ(rect->GetAnchorMin(), Vector2f(0.0f, 0.0f));
        EXPECT_EQ(rect->GetAnchorMax(), Vector2f(0.0f, 0.0f));
        EXPECT_NEAR(rect->GetSizeDelta().x, c.sizeDelta.x, 1e-3f);
        EXPECT_NEAR(rect->GetSizeDelta().y, c.sizeDelta.y, 1e-3f);
        ExpectVector(rect->GetLocalScale(), Vector3f(c.scale, c.scale, c.scale), 1e-6f, "scale");
        if (c.mode == Canvas::kScreenSpaceOverlay)
        {
            EXPECT_EQ(rect->GetAnchoredPosition(), Vector2f(512.0f, 384.0f));
            const Quaternionf rotation = rect->GetRotation();
            EXPECT_EQ(rotation.w, 1.0f) << "an overlay is never turned";
        }
        else
        {
            // 50 units along the camera's forward, which the turn points along +x.
            ExpectVector(rect->GetPosition(), Vector3f(51.0f, 2.0f, 3.0f), 1e-3f, "in front of the camera");
            const Quaternionf turned = rect->GetRotation();
            const Quaternionf expected = eye->GetRotation();
            EXPECT_NEAR(std::fabs(turned.x * expected.x + turned.y * expected.y + turned.z * expected.z + turned.w * expected.w),
                        1.0f, 1e-5f);
        }
        DestroyObjectChecked(canvas->GetGameObject(), true);
        DestroyCamera(camera);
    }

    // A world-space canvas keeps the rectangle it was given.
    Canvas* world = MakeCanvas("World", nullptr, {Canvas::kWorldSpace});
    RectOf(world)->SetSizeDelta(Vector2f(30.0f, 40.0f));
    GetCanvasManager().UpdateCanvasRects();
    EXPECT_EQ(RectOf(world)->GetSizeDelta(), Vector2f(30.0f, 40.0f));
    EXPECT_EQ(RectOf(world)->GetAnchorMin(), Vector2f(0.5f, 0.5f));
}

TEST_F(CanvasTest, ACanvasCarryingItsCameraIsNotMovedAndAMissingCameraMakesAnOverlay)
{
    Camera* camera = MakeCamera("Eye", 0.0f, true, [](Camera& eye) { eye.SetOrthographic(true); });
    Canvas* canvas = MakeCanvas("Carrier", nullptr, {Canvas::kScreenSpaceCamera, 0, false, camera});
    canvas->SetPlaneDistance(50.0f);
    TransformOf(camera)->SetParent(RectOf(canvas), kWorldPositionStays);
    RectOf(canvas)->SetPosition(Vector3f(5.0f, 6.0f, 7.0f));
    GetCanvasManager().UpdateCanvasRects();
    GetCanvasManager().UpdateCameraSpaceCanvases();
    ExpectVector(RectOf(canvas)->GetPosition(), Vector3f(5.0f, 6.0f, 7.0f), 0.0f, "stays");
    EXPECT_EQ(canvas->GetRenderMode(), Canvas::kScreenSpaceCamera);
    // The fixture owns the camera; it leaves before the canvas's subtree is destroyed.
    TransformOf(camera)->SetParent(nullptr, kWorldPositionStays);

    Canvas* orphan = MakeCanvas("Orphan", nullptr);
    Camera* gone = MakeCamera("Gone", 0.0f);
    orphan->SetRenderMode(Canvas::kScreenSpaceCamera);
    orphan->SetCamera(gone);
    EXPECT_EQ(orphan->GetRenderMode(), Canvas::kScreenSpaceCamera);
    DestroyCamera(gone);
    EXPECT_EQ(orphan->GetRenderMode(), Canvas::kScreenSpaceOverlay);
    GetCanvasManager().UpdateCanvasRects();
    EXPECT_EQ(RectOf(orphan)->GetAnchoredPosition(), Vector2f(512.0f, 384.0f)) << "sized as an overlay";

    // A number that is no mode (damaged data) leaves the canvas in the world, untouched.
    Canvas* damaged = MakeCanvas("Damaged", nullptr);
    RectOf(damaged)->SetSizeDelta(Vector2f(30.0f, 40.0f));
    damaged->SetRenderMode(7);
    GetCanvasManager().UpdateCanvasRects();
    GetCanvasManager().UpdateCameraSpaceCanvases();
    EXPECT_EQ(damaged->GetRenderMode(), Canvas::kWorldSpace);
    EXPECT_EQ(RectOf(damaged)->GetSizeDelta(), Vector2f(30.0f, 40.0f));
}

TEST_F(CanvasTest, ACameraWithoutPixelsKeepsOneUnitPerCanvasUnit)
{
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 800.0f, 0.0f));
    Camera* camera = MakeCamera("Flat", 0.0f);
    Canvas* canvas = MakeCanvas("Root", nullptr, {Canvas::kScreenSpaceCamera, 0, false, camera});
    canvas->SetScaleFactor(2.0f);
    ExpectVector(RectOf(canvas)->GetLocalScale(), Vector3f(2.0f, 2.0f, 2.0f), 0.0f, "the scale factor alone");
}

TEST_F(CanvasTest, OverlaysAreListedBySortingOrderAndNestedCanvasesFollowTheirParents)
{
    Canvas* first = MakeCanvas("First2", nullptr, {Canvas::kScreenSpaceOverlay, 2});
    Canvas* low = MakeCanvas("Minus3", nullptr, {Canvas::kScreenSpaceOverlay, -3});
    Canvas* second = MakeCanvas("Second2", nullptr, {Canvas::kScreenSpaceOverlay, 2});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Minus3", "First2", "Second2"}));
    EXPECT_EQ(low->GetRenderOrder(), 0);
    EXPECT_EQ(first->GetRenderOrder(), 1);
    EXPECT_EQ(second->GetRenderOrder(), 2);

    // Nested canvases: B in First2, C in B; D in C sorts on its own.
    Canvas* b = MakeCanvas("B", RectOf(first));
    Canvas* c = MakeCanvas("C", RectOf(b));
    Canvas* d = MakeCanvas("D", RectOf(c), {Canvas::kScreenSpaceOverlay, 0, true});
    EXPECT_EQ(b->GetParentCanvas(), first);
    EXPECT_EQ(c->GetParentCanvas(), b);
    EXPECT_EQ(d->GetParentCanvas(), c);
    EXPECT_EQ(c->GetRenderOrder(), 4) << "an unlisted nested canvas reports the list's length";
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Minus3", "D", "First2", "Second2"}));
    EXPECT_EQ(b->GetNestedCanvases(), std::vector<Canvas*>{c});
    EXPECT_TRUE(c->GetNestedCanvases().empty()) << "an overriding canvas is not in its parent's list";

    // Disabling B re-links C to the nearest enabled canvas above; disabling First2 makes C a root.
    b->SetEnabled(false);
    EXPECT_EQ(c->GetParentCanvas(), first);
    EXPECT_EQ(first->GetNestedCanvases(), std::vector<Canvas*>{c});
    EXPECT_TRUE(b->GetNestedCanvases().empty());
    first->SetEnabled(false);
    EXPECT_TRUE(c->IsRootCanvas());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Minus3", "D", "C", "Second2"}));
    EXPECT_EQ(d->GetParentCanvas(), c) << "D stays with its enabled parent";

    // Enabling them again nests C once more.
    first->SetEnabled(true);
    b->SetEnabled(true);
    EXPECT_EQ(c->GetParentCanvas(), b);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Minus3", "D", "Second2", "First2"}));

    // Turning the override off moves D into C's list.
    d->SetOverrideSorting(false);
    EXPECT_EQ(c->GetNestedCanvases(), std::vector<Canvas*>{d});
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Minus3", "Second2", "First2"}));
}

TEST_F(CanvasTest, ReparentingMovesACanvasBetweenTheListAndAParent)
{
    Canvas* host = MakeCanvas("Host", nullptr);
    Canvas* guest = MakeCanvas("Guest", nullptr);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Host", "Guest"}));
    RectOf(guest)->SetParent(RectOf(host), kWorldPositionStays);
    EXPECT_EQ(guest->GetParentCanvas(), host);
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Host"}));
    RectOf(guest)->SetParent(nullptr, kWorldPositionStays);
    EXPECT_TRUE(guest->IsRootCanvas());
    EXPECT_TRUE(host->GetNestedCanvases().empty());
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Host", "Guest"}));
}

TEST_F(CanvasTest, ANestedCanvasReportsItsRootsModeAndScaleButItsOwnOrder)
{
    Camera* camera = MakeCamera("Eye", 0.0f);
    Canvas* root = MakeCanvas("Root", nullptr, {Canvas::kScreenSpaceCamera, 4, false, camera});
    root->SetScaleFactor(3.0f);
    root->SetReferencePixelsPerUnit(64.0f);
    root->SetPixelPerfect(true);
    Canvas* nested = MakeCanvas("Nested", RectOf(root), {Canvas::kWorldSpace, -7});
    nested->SetSortingLayerID(9);
    EXPECT_EQ(nested->GetRenderMode(), Canvas::kScreenSpaceCamera);
    EXPECT_EQ(nested->GetWorldCamera(), camera);
    EXPECT_EQ(nested->GetScaleFactor(), 3.0f);
    EXPECT_EQ(nested->GetReferencePixelsPerUnit(), 64.0f);
    EXPECT_EQ(nested->GetSortingOrder(), -7);
    EXPECT_EQ(nested->GetSortingLayerID(), 9u);
    EXPECT_FALSE(nested->IsRootCanvas());

    // Pixel perfection: a nested canvas with the override flag takes the value from above.
    EXPECT_FALSE(nested->GetPixelPerfect()) << "without the flag its own value counts";
    nested->SetOverridePixelPerfect(true);
    EXPECT_TRUE(nested->GetPixelPerfect());

    // Setting through the nested canvas sets the root.
    nested->SetScaleFactor(2.0f);
    EXPECT_EQ(root->GetScaleFactor(), 2.0f);
}

TEST_F(CanvasTest, ScaleFactorsAreKeptAboveTheMinimumAndNaNIsIgnored)
{
    Canvas* canvas = MakeCanvas("Root", nullptr);
    GameObject* child = MakeObject("Child", "RectTransform", RectOf(canvas));
    Listen(child);
    struct Case
    {
        float given;
        float scaleFactor;
        float pixelsPerUnit;
        bool told;
    };
    const Case cases[] = {
        {2.0f, 2.0f, 2.0f, true},
        {0.0f, Canvas::kMinimumScaleFactor, Canvas::kMinimumScaleFactor, true},
        {-5.0f, Canvas::kMinimumScaleFactor, Canvas::kMinimumScaleFactor, false},
        {kNaN, Canvas::kMinimumScaleFactor, Canvas::kMinimumScaleFactor, false},
        {7.0f, 7.0f, 7.0f, true},
        {kNaN, 7.0f, 7.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        HeardByUIListeners().clear();
        canvas->SetScaleFactor(c.given);
        canvas->SetReferencePixelsPerUnit(c.given);
        EXPECT_EQ(canvas->GetScaleFactor(), c.scaleFactor);
        EXPECT_EQ(canvas->GetReferencePixelsPerUnit(), c.pixelsPerUnit);
        const bool told = std::find(HeardByUIListeners().begin(), HeardByUIListeners().end(),
                                    "OnRectTransformDimensionsChange Child") != HeardByUIListeners().end();
        EXPECT_EQ(told, c.told);
    }

    // Loaded data below 0.001 is raised by the consistency check.
    canvas->SetScaleFactor(0.0f);
    canvas->CheckConsistency();
    EXPECT_EQ(canvas->GetScaleFactor(), Canvas::kMinimumLoadedScaleFactor);
}

TEST_F(CanvasTest, NestedCanvasesSortByLayerOrderAndPlaceholder)
{
    Canvas* root = MakeCanvas("Root", nullptr, {Canvas::kWorldSpace});
    Canvas* a = MakeCanvas("A", RectOf(root), {Canvas::kWorldSpace, 1});
    Canvas* b = MakeCanvas("B", RectOf(root), {Canvas::kWorldSpace, 0});
    Canvas* c = MakeCanvas("C", RectOf(root), {Canvas::kWorldSpace, 0});
    Canvas* d = MakeCanvas("D", RectOf(root), {Canvas::kWorldSpace, 0});
    b->SetPlaceholderIndex(-1.0f);
    c->SetPlaceholderIndex(5.0f);
    d->SetPlaceholderIndex(2.0f);
    root->SortNestedCanvases();
    EXPECT_EQ(root->GetNestedCanvases(), (std::vector<Canvas*>{d, c, b, a}));
}

TEST_F(CanvasTest, GroupAlphaMultipliesUpToTheCanvas)
{
    struct Case
    {
        const char* name;
        float parentAlpha;
        bool parentEnabled;
        bool parentIgnoresAbove;
        bool parentInactive;
        float canvasObjectAlpha;
        float element;
        float canvas;
    };
    const Case cases[] = {
        {"parent and grandparent", 0.8f, true, false, false, -1.0f, 0.4f, 1.0f},
        {"a disabled parent adds nothing", 0.8f, false, false, false, -1.0f, 0.5f, 1.0f},
        {"a parent on an inactive object counts", 0.8f, true, false, true, -1.0f, 0.4f, 1.0f},
        {"ignoring parent groups cuts the walk", 0.8f, true, true, false, -1.0f, 0.8f, 1.0f},
        {"a group on the canvas's object", -1.0f, true, false, false, 0.25f, 0.5f, 0.25f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas("Canvas", nullptr);
        GameObject* grandparent = MakeObject("Grandparent", "RectTransform", RectOf(canvas));
        GameObject* parent = MakeObject("Parent", "RectTransform", grandparent->GetTransform());
        GameObject* element = MakeObject("Element", "RectTransform", parent->GetTransform());
        AddComponentTo<CanvasGroup>(grandparent, "CanvasGroup")->SetAlpha(0.5f);
        if (c.parentAlpha >= 0.0f)
        {
            auto* group = AddComponentTo<CanvasGroup>(parent, "CanvasGroup");
            group->SetAlpha(c.parentAlpha);
            group->SetEnabled(c.parentEnabled);
            group->SetIgnoreParentGroups(c.parentIgnoresAbove);
        }
        if (c.canvasObjectAlpha >= 0.0f)
            AddComponentTo<CanvasGroup>(canvas->GetGameObject(), "CanvasGroup")->SetAlpha(c.canvasObjectAlpha);
        if (c.parentInactive)
            parent->SetActive(false);
        EXPECT_FLOAT_EQ(GetGroupAlpha(element->GetTransform(), RectOf(canvas), 1.0f), c.element);
        EXPECT_FLOAT_EQ(GetCanvasGroupAlpha(*canvas), c.canvas);
        DestroyObjectChecked(canvas->GetGameObject(), true);
    }
}

TEST_F(CanvasTest, AGroupOnANestedCanvasCanCutOffTheParentCanvasesAlpha)
{
    Canvas* root = MakeCanvas("Root", nullptr);
    AddComponentTo<CanvasGroup>(root->GetGameObject(), "CanvasGroup")->SetAlpha(0.5f);
    GameObject* between = MakeObject("Between", "RectTransform", RectOf(root));
    AddComponentTo<CanvasGroup>(between, "CanvasGroup")->SetAlpha(0.5f);
    Canvas* nested = MakeCanvas("Nested", between->GetTransform());
    EXPECT_FLOAT_EQ(GetCanvasGroupAlpha(*nested), 0.25f) << "the group between, times the root's own";
    auto* own = AddComponentTo<CanvasGroup>(nested->GetGameObject(), "CanvasGroup");
    own->SetAlpha(0.8f);
    own->SetIgnoreParentGroups(true);
    EXPECT_FLOAT_EQ(GetCanvasGroupAlpha(*nested), 0.8f);
}

TEST_F(CanvasTest, GroupsTellTheirSubtreeWhenActive)
{
    GameObject* top = MakeObject("Top", "RectTransform", nullptr);
    GameObject* below = MakeObject("Below", "RectTransform", top->GetTransform());
    Listen(top);
    Listen(below);
    auto* group = AddComponentTo<CanvasGroup>(top, "CanvasGroup");
    // On joining the managers and on each awake; each time the object first, then below.
    const std::vector<std::string>& heard = HeardByUIListeners();
    ASSERT_FALSE(heard.empty());
    ASSERT_EQ(heard.size() % 2, 0u);
    for (size_t i = 0; i < heard.size(); i += 2)
        EXPECT_EQ((std::vector<std::string>{heard[i], heard[i + 1]}),
                  (std::vector<std::string>{"OnCanvasGroupChanged Top", "OnCanvasGroupChanged Below"}));

    HeardByUIListeners().clear();
    group->SetEnabled(false);
    EXPECT_EQ(HeardByUIListeners().size(), 2u) << "disabling tells too";

    HeardByUIListeners().clear();
    top->SetActive(false);
    group->SetEnabled(true);
    EXPECT_TRUE(HeardByUIListeners().empty()) << "enabling on an inactive object sends nothing";

    // Reparenting tells the group's subtree.
    top->SetActive(true);
    GameObject* other = MakeObject("Other", "RectTransform", nullptr);
    HeardByUIListeners().clear();
    top->GetTransform()->SetParent(other->GetTransform(), kWorldPositionStays);
    EXPECT_EQ(HeardByUIListeners(), (std::vector<std::string>{"OnCanvasGroupChanged Top", "OnCanvasGroupChanged Below"}));

    // Loaded alphas are brought into 0..1.
    for (const auto& [given, kept] : {std::pair{1.5f, 1.0f}, std::pair{-0.5f, 0.0f}, std::pair{0.3f, 0.3f}})
    {
        group->SetAlpha(given);
        group->CheckConsistency();
        EXPECT_EQ(group->GetAlpha(), kept);
    }
}

TEST_F(CanvasTest, PointsSnapToTheCanvasPixelGrid)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        float scaleFactor;
        Vector3f elementScale;
        Vector2f point;
        Vector2f expected;
    };
    const Case cases[] = {
        {"overlay at 1", Canvas::kScreenSpaceOverlay, 1.0f, {1, 1, 1}, {0.0f, 0.0f}, {-0.3f, -0.2f}},
        {"overlay at 2", Canvas::kScreenSpaceOverlay, 2.0f, {1, 1, 1}, {0.0f, 0.0f}, {0.2f, -0.2f}},
        {"world space returns the input", Canvas::kWorldSpace, 1.0f, {1, 1, 1}, {0.7f, 0.7f}, {0.7f, 0.7f}},
        {"a flattened element has no inverse", Canvas::kScreenSpaceOverlay, 1.0f, {0, 0, 0}, {3.0f, 4.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Canvas* canvas = MakeCanvas("Canvas", nullptr, {c.mode});
        canvas->SetScaleFactor(c.scaleFactor);
        GetCanvasManager().UpdateCanvasRects();
        Transform* element = MakeObject("Element", "Transform", RectOf(canvas))->GetTransform();
        element->SetLocalPosition(Vector3f(10.3f, 20.2f, 0.0f));
        element->SetLocalScale(c.elementScale);
        const Vector2f snapped = PixelAdjustPoint(c.point, element, canvas);
        EXPECT_NEAR(snapped.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(snapped.y, c.expected.y, 1e-4f);
        DestroyObjectChecked(canvas->GetGameObject(), true);
    }

    // Missing arguments give the input; a missing rect transform the zero rectangle.
    EXPECT_EQ(PixelAdjustPoint(Vector2f(1.5f, 2.5f), nullptr, nullptr), Vector2f(1.5f, 2.5f));
    const TransformRect none = PixelAdjustRect(nullptr, nullptr);
    EXPECT_EQ(none.width, 0.0f);
}

TEST_F(CanvasTest, RectanglesSnapByTheirEdgeMidpoints)
{
    Canvas* canvas = MakeCanvas("Canvas", nullptr);
    GetCanvasManager().UpdateCanvasRects();
    GameObject* gameObject = MakeObject("Panel", "RectTransform", RectOf(canvas));
    auto* panel = static_cast<RectTransform*>(gameObject->GetTransform());
    panel->SetAnchoredPosition(Vector2f(10.3f, 20.2f));
    const TransformRect snapped = PixelAdjustRect(panel, canvas);
    EXPECT_NEAR(snapped.x, -50.3f, 1e-3f);
    EXPECT_NEAR(snapped.y, -50.2f, 1e-3f);
    EXPECT_NEAR(snapped.width, 100.0f, 1e-3f);
    EXPECT_NEAR(snapped.height, 100.0f, 1e-3f);
    const TransformRect unsnapped = PixelAdjustRect(panel, nullptr);
    EXPECT_EQ(unsnapped.x, -50.0f);
}

TEST_F(CanvasTest, TheFrameHooksRunTheManagersSteps)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    for (void (*hook)() : {hooks.canvasRects, hooks.canvasCameraSpace, hooks.canvasWillRender, hooks.canvasWorldSubmit,
                           hooks.canvasCameraSubmit, hooks.canvasOverlays})
        ASSERT_NE(hook, nullptr);
    Canvas* canvas = MakeCanvas("Root", nullptr);
    GetScreenManager().SetSize(640.0f, 960.0f);
    canvas->SetScaleFactor(2.0f);
    hooks.canvasRects();
    EXPECT_EQ(RectOf(canvas)->GetSizeDelta(), Vector2f(320.0f, 480.0f));
    EXPECT_EQ(RectOf(canvas)->GetAnchoredPosition(), Vector2f(320.0f, 480.0f));
    // Without scripts, devices or batches the other steps have nothing to do.
    for (void (*hook)() : {hooks.canvasCameraSpace, hooks.canvasWillRender, hooks.canvasWorldSubmit,
                           hooks.canvasCameraSubmit, hooks.canvasOverlays})
        hook();
}

TEST_F(CanvasTest, TheStoredLayoutRoundTrips)
{
    Camera* camera = MakeCamera("Eye", 0.0f);
    Canvas* canvas = MakeCanvas("Stored", nullptr, {Canvas::kScreenSpaceCamera, -300, true, camera});
    canvas->SetPlaneDistance(12.5f);
    canvas->SetPixelPerfect(true);
    canvas->SetOverridePixelPerfect(true);
    canvas->SetSortingLayerID(0xABCDEF01u);
    std::vector<std::string> lines = DescribeTypeTreeChildren(*canvas, "");
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 9, lines.end()),
              (std::vector<std::string>{
                  "m_RenderMode int 4 0x0 v1",
                  "m_Camera PPtr<Camera> 8 0x800 v1",
                  "m_PlaneDistance float 4 0x0 v1",
                  "m_PixelPerfect bool 1 0x0 v1",
                  "m_ReceivesEvents bool 1 0x0 v1",
                  "m_OverrideSorting bool 1 0x0 v1",
                  "m_OverridePixelPerfect bool 1 0x0 v1 align",
                  "m_SortingLayerID unsigned int 4 0x1 v1",
                  "m_SortingOrder SInt16 2 0x1 v1",
              }));
    EXPECT_EQ(lines[0].substr(lines[0].size() - 2), "v2");

    const std::vector<uint8_t> bytes = ObjectBytes(*canvas);
    ASSERT_GE(bytes.size(), 26u);
    uint8_t tail[26];
    std::memcpy(tail, bytes.data() + bytes.size() - sizeof(tail), sizeof(tail));
    int32_t mode = 0;
    float distance = 0.0f;
    uint32_t layer = 0;
    int16_t order = 0;
    std::memcpy(&mode, tail, 4);
    std::memcpy(&distance, tail + 12, 4);
    std::memcpy(&layer, tail + 20, 4);
    std::memcpy(&order, tail + 24, 2);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(distance, 12.5f);
    EXPECT_EQ((std::vector<uint8_t>(tail + 16, tail + 20)), (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(layer, 0xABCDEF01u);
    EXPECT_EQ(order, -300);

    Canvas* copy = AddComponentTo<Canvas>(MakeObject("Copy", "RectTransform", nullptr), "Canvas");
    copy->SetEnabled(false);
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(copy->GetStoredRenderMode(), 1);
    EXPECT_EQ(copy->GetStoredCamera(), camera);
    EXPECT_EQ(copy->GetPlaneDistance(), 12.5f);
    EXPECT_EQ(copy->GetSortingOrder(), -300);
    EXPECT_EQ(copy->GetSortingLayerID(), 0xABCDEF01u);
    EXPECT_TRUE(copy->GetOverrideSorting());

    auto* group = AddComponentTo<CanvasGroup>(MakeObject("Group", "RectTransform", nullptr), "CanvasGroup");
    group->SetAlpha(0.25f);
    group->SetInteractable(false);
    group->SetIgnoreParentGroups(true);
    lines = DescribeTypeTreeChildren(*group, "");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"m_Alpha float 4 0x800 v1", "m_Interactable bool 1 0x800 v1",
                                        "m_BlocksRaycasts bool 1 0x800 v1",
                                        "m_IgnoreParentGroups bool 1 0x800 v1 align"}));
    const std::vector<uint8_t> groupBytes = ObjectBytes(*group);
    auto* groupCopy = AddComponentTo<CanvasGroup>(MakeObject("GroupCopy", "RectTransform", nullptr), "CanvasGroup");
    EXPECT_EQ(ReadObjectBytes(*groupCopy, groupBytes), groupBytes.size());
    EXPECT_EQ(groupCopy->GetAlpha(), 0.25f);
    EXPECT_FALSE(groupCopy->GetInteractable());
    EXPECT_TRUE(groupCopy->GetBlocksRaycasts());
    EXPECT_TRUE(groupCopy->GetIgnoreParentGroups());
}
} // namespace
} // namespace canvas_tests
