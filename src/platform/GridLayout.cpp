/*
 * Lays out a grid of equal cells in four passes that lean on one another: CalcLayout(0),
 * SetLayout(0), CalcLayout(1), SetLayout(1). The first gathers the children that the rest read. A
 * flexible grid derives its rows from the width, so the height can be totalled only once the width
 * is set. SetLayout(0) writes just anchors and sizes; SetLayout(1) places both axes.
 */
#include "platform/GridLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/Object.h"

namespace Tavrel::Platform {

namespace {
// Division rounded up: 7 cells at 3 per line give (7 + 2) / 3 = 3 lines, and 0 cells give 0.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

int GridLayout::FitCount(int axis) const {
    float step = CellSize[axis] + Spacing[axis];
    if (step <= 0) return INT_MAX;
    // n cells need only n - 1 gaps, so one gap is added to the room before dividing by cell plus
    // gap. A width of 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3; the small extra
    // keeps rounding from making that 2.
    float room = OwnSize()[axis] - PaddingOn(axis) + Spacing[axis] + 0.001f;
    return std::max(1, static_cast<int>(std::floor(room / step)));
}

void GridLayout::CalcLayout(int axis) {
    if (axis == 0) GatherChildren();
    int n = static_cast<int>(Children().size());
    int count = std::max(1, Count);
    float pad = PaddingOn(axis);
    if (axis == 0) {
        int minCols = 1, prefCols = 1;
        if (Fixed == Constraint::FixedColumns) minCols = prefCols = count;
        else if (Fixed == Constraint::FixedRows) minCols = prefCols = CeilDiv(n, count);
        else prefCols = static_cast<int>(std::ceil(std::sqrt(double(n))));
        float w = CellSize.X + Spacing.X;
        // The last column has no gap after it, hence the subtracted spacing. Ten children in a
        // flexible grid prefer ceil(sqrt(10)) = 4 columns but accept 1.
        SetTotals(0, pad + w * minCols - Spacing.X, pad + w * std::max(prefCols, 1) - Spacing.X, -1);
        return;
    }
    int rows;
    BeginSet();  // the width is set by now; the row count follows it
    if (Fixed == Constraint::FixedColumns) rows = CeilDiv(n, count);
    else if (Fixed == Constraint::FixedRows) rows = count;
    else rows = CeilDiv(n, FitCount(0));
    float h = pad + (CellSize.Y + Spacing.Y) * rows - Spacing.Y;
    SetTotals(1, h, h, -1);
}

void GridLayout::SetLayout(int axis) {
    BeginSet();
    const auto& children = Children();
    int n = static_cast<int>(children.size());
    if (axis == 0) {
        // Sizes now; places once both axes are known.
        for (Object* c : children) {
            RectTransform& rt = c->Rt();
            rt.AnchorMin = rt.AnchorMax = {0, 1};
            rt.SizeDelta = CellSize;
        }
        return;
    }
    int count = std::max(1, Count);
    int cols = 1, rows = 1;
    if (Fixed == Constraint::FixedColumns) {
        cols = count;
        if (n > cols) rows = CeilDiv(n, cols);
    } else if (Fixed == Constraint::FixedRows) {
        rows = count;
        if (n > rows) cols = CeilDiv(n, rows);
    } else {
        cols = FitCount(0);
        rows = FitCount(1);
    }
    int corner = static_cast<int>(StartCorner);
    // Reads the corner from its enum value, so the order of Corner matters: odd values are right,
    // 2 and 3 are lower.
    bool fromRight = corner % 2 == 1, fromBottom = corner / 2 == 1;
    int perLine, usedCols, usedRows;
    if (StartAxis == Axis::Horizontal) {
        perLine = cols;
        // Only occupied cells count towards alignment: 2 children in 3 columns use 2, so
        // StartOffset gets the width of 2.
        usedCols = std::clamp(cols, 1, std::max(1, n));
        usedRows = std::clamp(rows, 1, std::max(1, CeilDiv(n, perLine)));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, std::max(1, n));
        usedCols = std::clamp(cols, 1, std::max(1, CeilDiv(n, perLine)));
    }
    float needW = usedCols * CellSize.X + (usedCols - 1) * Spacing.X;
    float needH = usedRows * CellSize.Y + (usedRows - 1) * Spacing.Y;
    float x0 = StartOffset(0, needW), y0 = StartOffset(1, needH);
    for (int i = 0; i < n; ++i) {
        int cx, cy;
        if (StartAxis == Axis::Horizontal) { cx = i % perLine; cy = i / perLine; }
        else { cx = i / perLine; cy = i % perLine; }
        // Mirrors within the used block: with 3 used columns, the first child goes to column 2.
        if (fromRight) cx = usedCols - 1 - cx;
        if (fromBottom) cy = usedRows - 1 - cy;
        SetChild(*children[i], 0, x0 + (CellSize.X + Spacing.X) * cx, CellSize.X);
        SetChild(*children[i], 1, y0 + (CellSize.Y + Spacing.Y) * cy, CellSize.Y);
    }
}

}  // namespace Tavrel::Platform
