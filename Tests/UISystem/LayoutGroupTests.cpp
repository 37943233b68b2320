// The row, the column and the grid: the totals they report and where they put their children.
#include "Kits/Lintra/LintraCast.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "Tools/Fixtures/ScriptFieldStreams.h"
#include "Tests/UISystem/LayoutTestComponents.h"
#include "Tests/UISystem/UISystemFixture.h"
#include "UI/Layout/GridLayoutGroup.h"
#include "UI/Layout/HorizontalLayoutGroup.h"
#include "UI/Layout/LayoutRebuilder.h"
#include "UI/Layout/LayoutUtility.h"
#include "UI/Layout/VerticalLayoutGroup.h"

namespace UISystemTests
{
namespace
{
using KestoEngine::GameObject;
using KestoEngine::RectTransform;
using KestoEngine::TextAnchor;
using KestoEngine::Vector2;
using KestoEngine::UI::GridLayoutGroup;
using KestoEngine::UI::HorizontalLayoutGroup;
using KestoEngine::UI::LayoutUtility;
using KestoEngine::UI::VerticalLayoutGroup;

constexpr float kTolerance = 0.01f;

FixedElement* AddSizedChild(GameObject* child, float minWidth, float preferredWidth, float flexibleWidth = -1.0f)
{
    auto* element = child->AddComponent<FixedElement>();
    element->m_MinWidth = minWidth;
    element->m_PreferredWidth = preferredWidth;
    element->m_FlexibleWidth = flexibleWidth;
    return element;
}
} // namespace

// Minimum widths 20 and 40, preferred 80 and 120, spacing 20, padding 10 each side, 200 wide:
// every child shrinks from preferred towards minimum by the same factor; force-expand makes no
// difference below the preferred total. Above it the surplus goes by flexible size.
TEST_F(UISystemTest, AHorizontalGroupSharesItsWidthBetweenMinimumAndPreferred)
{
    for (bool forceExpand : {true, false})
    {
        SCOPED_TRACE(forceExpand ? "force-expand" : "no force-expand");
        GameObject* row = NewObject("Row");
        auto* group = row->AddComponent<HorizontalLayoutGroup>();
        group->set_spacing(20.0f);
        group->get_padding()->set_left(10);
        group->get_padding()->set_right(10);
        group->set_childForceExpandWidth(forceExpand);
        RectOf(group)->set_sizeDelta(Vector2(200.0f, 50.0f));
        GameObject* first = NewObject("First", row);
        AddSizedChild(first, 20.0f, 80.0f);
        GameObject* second = NewObject("Second", row);
        AddSizedChild(second, 40.0f, 120.0f);
        StepFrame();

        EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(RectOf(group)), 100.0f);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(RectOf(group)), 240.0f);
        const Placement a = PlacementOf(lintra::As<RectTransform>(first->get_transform()));
        const Placement b = PlacementOf(lintra::As<RectTransform>(second->get_transform()));
        EXPECT_NEAR(a.width, 62.86f, kTolerance);
        EXPECT_NEAR(b.width, 97.14f, kTolerance);
        EXPECT_NEAR(a.left, 10.0f, kTolerance);
        EXPECT_NEAR(b.left, 92.86f, kTolerance);
    }

    // Three children of 50, 100, 50 in 300 with force-expand: the surplus 80 in equal thirds.
    GameObject* wide = NewObject("Wide");
    auto* group = wide->AddComponent<HorizontalLayoutGroup>();
    group->set_spacing(10.0f);
    RectOf(group)->set_sizeDelta(Vector2(300.0f, 50.0f));
    std::vector<RectTransform*> children;
    for (float preferred : {50.0f, 100.0f, 50.0f})
    {
        GameObject* child = NewObject("Child", wide);
        AddSizedChild(child, 0.0f, preferred);
        children.push_back(lintra::As<RectTransform>(child->get_transform()));
    }
    StepFrame();
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(RectOf(group)), 3.0f);
    const float widths[] = {76.67f, 126.67f, 76.67f};
    const float lefts[] = {0.0f, 86.67f, 223.33f};
    for (size_t i = 0; i < children.size(); ++i)
    {
        EXPECT_NEAR(PlacementOf(children[i]).width, widths[i], kTolerance) << i;
        EXPECT_NEAR(PlacementOf(children[i]).left, lefts[i], kTolerance) << i;
    }

    // Without force-expand nothing is flexible: the block of 220 is placed by the alignment.
    group->set_childForceExpandWidth(false);
    group->set_childAlignment(TextAnchor::UpperCenter);
    StepFrame();
    EXPECT_NEAR(PlacementOf(children[0]).left, 40.0f, kTolerance);
    EXPECT_NEAR(PlacementOf(children[0]).width, 50.0f, kTolerance);
}

// On a column's cross axis without force-expand, each child gets the inner width clamped
// between its minimum and preferred width and is aligned on its own; with force-expand it gets
// the inner width, but never less than its minimum.
TEST_F(UISystemTest, AVerticalGroupSizesEachChildAcrossOnItsOwn)
{
    const struct
    {
        bool forceExpand;
        float minWidth;
        float preferredWidth;
        float width;
        float left;
    } cases[] = {
        {false, 20.0f, 60.0f, 60.0f, 70.0f}, // inner 180 clamped to preferred, centred: (200 - 60 - 20) / 2 + 10
        {false, 20.0f, 500.0f, 180.0f, 10.0f},
        {false, 300.0f, 500.0f, 300.0f, -50.0f}, // wider than the room: centred before the padding
        {true, 20.0f, 60.0f, 180.0f, 10.0f},
        {true, 300.0f, 500.0f, 300.0f, -50.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(::testing::Message() << "force-expand " << row.forceExpand << " min " << row.minWidth << " preferred "
                                          << row.preferredWidth);
        GameObject* column = NewObject("Column");
        auto* group = column->AddComponent<VerticalLayoutGroup>();
        group->set_childForceExpandWidth(row.forceExpand);
        group->set_childAlignment(TextAnchor::MiddleCenter);
        group->get_padding()->set_left(10);
        group->get_padding()->set_right(10);
        RectOf(group)->set_sizeDelta(Vector2(200.0f, 100.0f));
        GameObject* child = NewObject("Child", column);
        AddSizedChild(child, row.minWidth, row.preferredWidth);
        StepFrame();
        const Placement placed = PlacementOf(lintra::As<RectTransform>(child->get_transform()));
        EXPECT_NEAR(placed.width, row.width, kTolerance);
        EXPECT_NEAR(placed.left, row.left, kTolerance);
    }
}

// Three fixed columns, seven children of 50 x 40 with spacing 5: the totals, and the seventh
// child's cell from the upper-left and from the lower-right corner.
TEST_F(UISystemTest, AGridPlacesCellsFromItsStartCorner)
{
    const struct
    {
        GridLayoutGroup::Corner corner;
        float left;
        float top;
    } cases[] = {
        {GridLayoutGroup::Corner::UpperLeft, 0.0f, 90.0f},
        {GridLayoutGroup::Corner::LowerRight, 110.0f, 0.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(static_cast<int>(row.corner));
        GameObject* gridObject = NewObject("Grid");
        auto* grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->set_constraint(GridLayoutGroup::Constraint::FixedColumnCount);
        grid->set_constraintCount(3);
        grid->set_cellSize(Vector2(50.0f, 40.0f));
        grid->set_spacing(Vector2(5.0f, 5.0f));
        grid->set_startCorner(row.corner);
        RectOf(grid)->set_sizeDelta(Vector2(160.0f, 130.0f));
        RectTransform* seventh = nullptr;
        for (int i = 0; i < 7; ++i)
            seventh = lintra::As<RectTransform>(NewObject("Cell", gridObject)->get_transform());
        StepFrame();
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(RectOf(grid)), 160.0f);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(RectOf(grid)), 160.0f);
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(RectOf(grid)), 130.0f);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(RectOf(grid)), 130.0f);
        const Placement placed = PlacementOf(seventh);
        EXPECT_NEAR(placed.left, row.left, kTolerance);
        EXPECT_NEAR(placed.top, row.top, kTolerance);
        EXPECT_NEAR(placed.width, 50.0f, kTolerance);
        EXPECT_NEAR(placed.height, 40.0f, kTolerance);
    }
}

// A flexible grid takes the columns that fit; a constraint count below 1 counts as 1 and a
// cell without extent as one cell, instead of dividing by zero. The stored count stays as set.
TEST_F(UISystemTest, AGridCountsCellsSafelyForEverySetting)
{
    const struct
    {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        int32_t count;
        Vector2 cell;
        float minHeight;
        float preferredWidth;
    } cases[] = {
        {"flexible: two columns of five fit in 250", GridLayoutGroup::Constraint::Flexible, 2, Vector2(100.0f, 100.0f), 300.0f, 300.0f},
        {"a column count of 0 counts as 1", GridLayoutGroup::Constraint::FixedColumnCount, 0, Vector2(100.0f, 100.0f), 500.0f, 100.0f},
        {"a row count of -3 counts as 1", GridLayoutGroup::Constraint::FixedRowCount, -3, Vector2(100.0f, 100.0f), 100.0f, 500.0f},
        {"cells of no width count one per row", GridLayoutGroup::Constraint::Flexible, 2, Vector2(0.0f, 10.0f), 50.0f, 0.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.what);
        GameObject* gridObject = NewObject("Grid");
        auto* grid = gridObject->AddComponent<GridLayoutGroup>();
        grid->set_constraint(row.constraint);
        grid->set_constraintCount(row.count);
        grid->set_cellSize(row.cell);
        RectOf(grid)->set_sizeDelta(Vector2(250.0f, 300.0f));
        for (int i = 0; i < 5; ++i)
            NewObject("Cell", gridObject);
        StepFrame();
        EXPECT_EQ(grid->get_constraintCount(), row.count);
        EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(RectOf(grid)), row.minHeight);
        EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(RectOf(grid)), row.preferredWidth);
    }
}
} // namespace UISystemTests

namespace UISystemTests
{
// What a scene file holds of a grid: its padding and alignment, and its corner, axis, cell,
// spacing and constraint, read back into a fresh instance; the totals and the child list are
// worked out again by the next layout, not stored.
TEST_F(UISystemTest, AGridsSettingsAreItsStoredFields)
{
    GameObject* object = NewObject("Stored Grid");
    auto* grid = object->AddComponent<GridLayoutGroup>();
    grid->get_padding()->set_left(3);
    grid->get_padding()->set_bottom(7);
    grid->set_childAlignment(TextAnchor::LowerRight);
    grid->set_startCorner(GridLayoutGroup::Corner::LowerLeft);
    grid->set_startAxis(GridLayoutGroup::Axis::Vertical);
    grid->set_cellSize(Vector2(30.0f, 20.0f));
    grid->set_spacing(Vector2(4.0f, 2.0f));
    grid->set_constraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid->set_constraintCount(-5);
    ScriptingClass klass = grid->klass;
    const std::vector<uint8_t> bytes = WriteScriptFields(grid, klass);
    ASSERT_FALSE(bytes.empty());
    auto* fresh = static_cast<GridLayoutGroup*>(ScriptingObjectNew(klass));
    const ScriptFieldReadResult read = ReadScriptFields(bytes, fresh, klass);
    EXPECT_FALSE(read.failed);
    EXPECT_EQ(read.position, bytes.size());
    ASSERT_NE(fresh->m_Padding, nullptr);
    EXPECT_EQ(fresh->m_Padding->get_left(), 3);
    EXPECT_EQ(fresh->m_Padding->get_bottom(), 7);
    EXPECT_EQ(fresh->m_ChildAlignment, TextAnchor::LowerRight);
    EXPECT_EQ(fresh->m_StartCorner, GridLayoutGroup::Corner::LowerLeft);
    EXPECT_EQ(fresh->m_StartAxis, GridLayoutGroup::Axis::Vertical);
    EXPECT_EQ(fresh->m_CellSize.x, 30.0f);
    EXPECT_EQ(fresh->m_Spacing.y, 2.0f);
    EXPECT_EQ(fresh->m_Constraint, GridLayoutGroup::Constraint::FixedRowCount);
    EXPECT_EQ(fresh->m_ConstraintCount, -5) << "stored as set";
    EXPECT_EQ(fresh->m_RectChildren, nullptr) << "not stored";
}
} // namespace UISystemTests
