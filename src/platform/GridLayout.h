#pragma once

#include "platform/LayoutGroup.h"
#include "platform/Vec2.h"

namespace Tavrel::Platform {

// Children in equal cells, filled row by row (StartAxis Horizontal) or column by column from the
// start corner. The column or row count is fixed by Constraint, or follows the width.
class GridLayout : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumns, FixedRows };

    Vec2 CellSize{100, 100};
    Vec2 Spacing;
    Corner StartCorner = Corner::UpperLeft;
    Axis StartAxis = Axis::Horizontal;
    Platform::GridLayout::Constraint Fixed = Constraint::Flexible;
    int Count = 2;  // columns or rows, when fixed

    void CalcLayout(int axis) override;
    void SetLayout(int axis) override;

private:
    int FitCount(int axis) const;
};

}  // namespace Tavrel::Platform
