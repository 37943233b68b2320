#pragma once

#include "UI/Layout/LayoutGroup.h"

// Children in cells of one fixed size, filled from a start corner along a start axis, with the
// column or row count fixed or following the room there is. A grid never grows: flexible -1.
namespace KestoEngine::UI
{
struct GridLayoutGroup : LayoutGroup
{
    LINTRA_OBJECT(GridLayoutGroup, LayoutGroup)

    enum class Corner : int32_t
    {
        UpperLeft = 0,
        UpperRight = 1,
        LowerLeft = 2,
        LowerRight = 3,
    };
    enum class Axis : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
    };
    enum class Constraint : int32_t
    {
        Flexible = 0,
        FixedColumnCount = 1,
        FixedRowCount = 2,
    };

    Corner m_StartCorner;
    Axis m_StartAxis;
    Vector2 m_CellSize;
    Vector2 m_Spacing;
    Constraint m_Constraint;
    int32_t m_ConstraintCount;

    void ctor();

    Corner get_startCorner();
    void set_startCorner(Corner value);
    Axis get_startAxis();
    void set_startAxis(Axis value);
    Vector2 get_cellSize();
    void set_cellSize(Vector2 value);
    Vector2 get_spacing();
    void set_spacing(Vector2 value);
    Constraint get_constraint();
    void set_constraint(Constraint value);
    // Stored as set; the layout counts a value below 1 as 1.
    int32_t get_constraintCount();
    void set_constraintCount(int32_t value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    // Axis 0 anchors the cells top left at the cell size; axis 1 places them.
    void SetCellsAlongAxis(int32_t axis);
};

// Named by RegisterUISystem so that this file's registrations are linked in.
void LinkGridLayoutGroupClasses();
} // namespace KestoEngine::UI
