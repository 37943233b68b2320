#include "UI/Layout/GridLayoutGroup.h"

#include "Kits/ClassLibrary/System/Enum.h"
#include "ScriptingAPI/Canvas/RectTransform.h"
#include "ScriptingAPI/Core/ScriptAttributes.h"
#include "ScriptingAPI/IMGUI/RectOffset.h"
#include "UI/UIAssembly.h"

#include <algorithm>
#include <cmath>

namespace KestoEngine::UI
{
using Corner = GridLayoutGroup::Corner;
using GridAxis = GridLayoutGroup::Axis;
using Constraint = GridLayoutGroup::Constraint;

static const lintra::ClassDefinition& s_Corner = lintra::DefineValueType<Corner>(
    kUIAssembly, "KestoEngine.UI", "GridLayoutGroup/Corner", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_CornerNames = System::EnumMembers::DefineNames<Corner>({{"UpperLeft", Corner::UpperLeft},
                                                                            {"UpperRight", Corner::UpperRight},
                                                                            {"LowerLeft", Corner::LowerLeft},
                                                                            {"LowerRight", Corner::LowerRight}});
static const lintra::ClassDefinition& s_Axis = lintra::DefineValueType<GridAxis>(
    kUIAssembly, "KestoEngine.UI", "GridLayoutGroup/Axis", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_AxisNames =
    System::EnumMembers::DefineNames<GridAxis>({{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
static const lintra::ClassDefinition& s_Constraint = lintra::DefineValueType<Constraint>(
    kUIAssembly, "KestoEngine.UI", "GridLayoutGroup/Constraint", lintra::kClassPublic, nullptr, lintra::EnumBaseClass());
static const bool s_ConstraintNames = System::EnumMembers::DefineNames<Constraint>(
    {{"Flexible", Constraint::Flexible}, {"FixedColumnCount", Constraint::FixedColumnCount}, {"FixedRowCount", Constraint::FixedRowCount}});

// clang-format off
LINTRA_CLASS(GridLayoutGroup, kUIAssembly, "KestoEngine.UI", "GridLayoutGroup", LayoutGroup, lintra::kClassPublic)
    LINTRA_FIELD(m_StartCorner, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_StartAxis, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_CellSize, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Spacing, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_Constraint, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_FIELD(m_ConstraintCount, lintra::kFieldFamily) LINTRA_ATTR(SerializeField)
    LINTRA_CTOR(ctor)
    LINTRA_METHOD(get_startCorner, lintra::kMethodPublic)
    LINTRA_METHOD(set_startCorner, lintra::kMethodPublic)
    LINTRA_METHOD(get_startAxis, lintra::kMethodPublic)
    LINTRA_METHOD(set_startAxis, lintra::kMethodPublic)
    LINTRA_METHOD(get_cellSize, lintra::kMethodPublic)
    LINTRA_METHOD(set_cellSize, lintra::kMethodPublic)
    LINTRA_METHOD(get_spacing, lintra::kMethodPublic)
    LINTRA_METHOD(set_spacing, lintra::kMethodPublic)
    LINTRA_METHOD(get_constraint, lintra::kMethodPublic)
    LINTRA_METHOD(set_constraint, lintra::kMethodPublic)
    LINTRA_METHOD(get_constraintCount, lintra::kMethodPublic)
    LINTRA_METHOD(set_constraintCount, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(CalculateLayoutInputVertical, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutHorizontal, lintra::kMethodPublic)
    LINTRA_VIRTUAL(SetLayoutVertical, lintra::kMethodPublic)
    LINTRA_METHOD(SetCellsAlongAxis, lintra::kMethodPrivate)
LINTRA_END()
// clang-format on

void LinkGridLayoutGroupClasses()
{
    (void)s_Corner;
    (void)s_CornerNames;
    (void)s_Axis;
    (void)s_AxisNames;
    (void)s_Constraint;
    (void)s_ConstraintNames;
}

namespace
{
// The single-precision allowance applied exactly where the counts are taken.
constexpr float kCountEpsilon = 0.001f;

int32_t CeilToInt(float value)
{
    return static_cast<int32_t>(std::ceil(value));
}


int32_t ClampInt(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

// Lines of `perLine` cells that hold `count` children.
int32_t LinesFor(int32_t count, int32_t perLine)
{
    return CeilToInt(static_cast<float>(count) / static_cast<float>(perLine) - kCountEpsilon);
}

// Cells that fit into `room` along one axis; an axis whose cell and spacing take no room
// counts as one cell rather than dividing by zero.
int32_t CellsThatFit(float room, float spacing, float cell)
{
    const float step = cell + spacing;
    if (!(step > 0.0f))
        return 1;
    const float cells = std::floor((room + spacing + kCountEpsilon) / step);
    return cells >= 1.0f ? (cells < 2147483520.0f ? static_cast<int32_t>(cells) : 2147483520) : 1;
}
} // namespace

void GridLayoutGroup::ctor()
{
    m_StartCorner = Corner::UpperLeft;
    m_StartAxis = GridAxis::Horizontal;
    m_CellSize = Vector2(100.0f, 100.0f);
    m_Spacing = Vector2(0.0f, 0.0f);
    m_Constraint = Constraint::Flexible;
    m_ConstraintCount = 2;
    LayoutGroup::ctor();
}

GridLayoutGroup::Corner GridLayoutGroup::get_startCorner()
{
    return m_StartCorner;
}

void GridLayoutGroup::set_startCorner(Corner value)
{
    SetProperty(m_StartCorner, value);
}

GridLayoutGroup::Axis GridLayoutGroup::get_startAxis()
{
    return m_StartAxis;
}

void GridLayoutGroup::set_startAxis(Axis value)
{
    SetProperty(m_StartAxis, value);
}

Vector2 GridLayoutGroup::get_cellSize()
{
    return m_CellSize;
}

void GridLayoutGroup::set_cellSize(Vector2 value)
{
    SetProperty(m_CellSize, value);
}

Vector2 GridLayoutGroup::get_spacing()
{
    return m_Spacing;
}

void GridLayoutGroup::set_spacing(Vector2 value)
{
    SetProperty(m_Spacing, value);
}

GridLayoutGroup::Constraint GridLayoutGroup::get_constraint()
{
    return m_Constraint;
}

void GridLayoutGroup::set_constraint(Constraint value)
{
    SetProperty(m_Constraint, value);
}

int32_t GridLayoutGroup::get_constraintCount()
{
    return m_ConstraintCount;
}

void GridLayoutGroup::set_constraintCount(int32_t value)
{
    SetProperty(m_ConstraintCount, value);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t count = m_RectChildren->get_Count();
    const int32_t constraintCount = std::max(m_ConstraintCount, 1);
    int32_t minColumns = 1;
    int32_t preferredColumns = 1;
    if (m_Constraint == Constraint::FixedColumnCount)
        minColumns = preferredColumns = constraintCount;
    else if (m_Constraint == Constraint::FixedRowCount)
        minColumns = preferredColumns = LinesFor(count, constraintCount);
    else
        preferredColumns = CeilToInt(std::sqrt(static_cast<float>(count)));
    const float padding = static_cast<float>(m_Padding->get_horizontal());
    const float step = m_CellSize.x + m_Spacing.x;
    SetLayoutInputForAxis(padding + step * static_cast<float>(minColumns) - m_Spacing.x,
                          padding + step * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int32_t count = m_RectChildren->get_Count();
    const int32_t constraintCount = std::max(m_ConstraintCount, 1);
    int32_t minRows = 0;
    if (m_Constraint == Constraint::FixedColumnCount)
        minRows = LinesFor(count, constraintCount);
    else if (m_Constraint == Constraint::FixedRowCount)
        minRows = constraintCount;
    else
    {
        const float width = get_rectTransform()->get_rect().get_width();
        const int32_t columns =
            CellsThatFit(width - static_cast<float>(m_Padding->get_horizontal()), m_Spacing.x, m_CellSize.x);
        minRows = CeilToInt(static_cast<float>(count) / static_cast<float>(columns));
    }
    const float height = static_cast<float>(m_Padding->get_vertical()) +
                         (m_CellSize.y + m_Spacing.y) * static_cast<float>(minRows) - m_Spacing.y;
    SetLayoutInputForAxis(height, height, -1.0f, 1);
}

void GridLayoutGroup::SetLayoutHorizontal()
{
    SetCellsAlongAxis(0);
}

void GridLayoutGroup::SetLayoutVertical()
{
    SetCellsAlongAxis(1);
}

void GridLayoutGroup::SetCellsAlongAxis(int32_t axis)
{
    const int32_t count = m_RectChildren->get_Count();
    if (axis == 0)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            RectTransform* child = m_RectChildren->get_Item(i);
            if (!Object::op_Implicit(child))
                continue;
            m_Tracker.Add(this, child,
                          DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                              DrivenTransformProperties::SizeDelta);
            child->set_anchorMin(Vector2(0.0f, 1.0f));
            child->set_anchorMax(Vector2(0.0f, 1.0f));
            child->set_sizeDelta(m_CellSize);
        }
        return;
    }

    const Vector2 size = get_rectTransform()->get_rect().get_size();
    const int32_t constraintCount = std::max(m_ConstraintCount, 1);
    int32_t cellCountX = 1;
    int32_t cellCountY = 1;
    if (m_Constraint == Constraint::FixedColumnCount)
    {
        cellCountX = constraintCount;
        cellCountY = LinesFor(count, constraintCount);
    }
    else if (m_Constraint == Constraint::FixedRowCount)
    {
        cellCountY = constraintCount;
        cellCountX = LinesFor(count, constraintCount);
    }
    else
    {
        cellCountX = CellsThatFit(size.x - static_cast<float>(m_Padding->get_horizontal()), m_Spacing.x, m_CellSize.x);
        cellCountY = CellsThatFit(size.y - static_cast<float>(m_Padding->get_vertical()), m_Spacing.y, m_CellSize.y);
    }
    const int32_t cornerX = static_cast<int32_t>(m_StartCorner) % 2;
    const int32_t cornerY = static_cast<int32_t>(m_StartCorner) / 2;

    int32_t cellsPerMainAxis = 0;
    int32_t actualCellCountX = 0;
    int32_t actualCellCountY = 0;
    // A line count below 1 (no children, or a count of 0 from the fixed modes) holds one line.
    if (m_StartAxis == GridAxis::Horizontal)
    {
        cellsPerMainAxis = std::max(cellCountX, 1);
        actualCellCountX = ClampInt(cellCountX, 1, count);
        actualCellCountY = ClampInt(cellCountY, 1, CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    }
    else
    {
        cellsPerMainAxis = std::max(cellCountY, 1);
        actualCellCountY = ClampInt(cellCountY, 1, count);
        actualCellCountX = ClampInt(cellCountX, 1, CeilToInt(static_cast<float>(count) / static_cast<float>(cellsPerMainAxis)));
    }
    const Vector2 required(static_cast<float>(actualCellCountX) * m_CellSize.x + static_cast<float>(actualCellCountX - 1) * m_Spacing.x,
                           static_cast<float>(actualCellCountY) * m_CellSize.y + static_cast<float>(actualCellCountY - 1) * m_Spacing.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t positionX = 0;
        int32_t positionY = 0;
        if (m_StartAxis == GridAxis::Horizontal)
        {
            positionX = i % cellsPerMainAxis;
            positionY = i / cellsPerMainAxis;
        }
        else
        {
            positionX = i / cellsPerMainAxis;
            positionY = i % cellsPerMainAxis;
        }
        if (cornerX == 1)
            positionX = actualCellCountX - 1 - positionX;
        if (cornerY == 1)
            positionY = actualCellCountY - 1 - positionY;
        RectTransform* child = m_RectChildren->get_Item(i);
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(positionX), m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(positionY), m_CellSize.y);
    }
}
} // namespace KestoEngine::UI
