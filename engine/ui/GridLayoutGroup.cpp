/*
 * Lays children out in equal cells in two steps: Counts turns the number of children into columns
 * and rows, then SetLayout aligns the whole block and places each child by its index. The column
 * and row getters go through the same Counts, so they agree with the layout.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::Counts(int n, int& cols, int& rows) const {
    cols = rows = 0;
    if (n <= 0) return;
    if (constraint_ == Constraint::FixedColumnCount) {
        cols = std::min(constraintCount_, n);
        // Division rounded up, so a partly filled last row counts: 7 children in 3 columns give (7
        // + 2) / 3 = 3 rows.
        rows = (n + constraintCount_ - 1) / constraintCount_;
        return;
    }
    if (constraint_ == Constraint::FixedRowCount) {
        rows = std::min(constraintCount_, n);
        cols = (n + constraintCount_ - 1) / constraintCount_;
        return;
    }
    Rect r = RectTransform::Of(gameObject())->GetRect();
    Padding pad = GetPadding();
    bool horizontal = startAxis_ == Axis::Horizontal;
    float inner = horizontal ? r.width - pad.left - pad.right : r.height - pad.top - pad.bottom;
    float step = horizontal ? cell_.x + spacing_.x : cell_.y + spacing_.y;
    // The last cell needs no spacing after it, so one spacing is added to the length before
    // dividing: 320 inside with cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra
    // keeps an exact fit from being lost to rounding.
    float sp = horizontal ? spacing_.x : spacing_.y;
    // As many cells as fit along the start axis, at least one.
    int fit = step > 0 ? static_cast<int>(std::floor((inner + sp + 0.001f) / step)) : n;
    fit = std::clamp(fit, 1, n);
    int other = (n + fit - 1) / fit;
    cols = horizontal ? fit : other;
    rows = horizontal ? other : fit;
}

int GridLayoutGroup::ColumnCount() const {
    int c, r;
    Counts(static_cast<int>(LayoutChildren().size()), c, r);
    return c;
}

int GridLayoutGroup::RowCount() const {
    int c, r;
    Counts(static_cast<int>(LayoutChildren().size()), c, r);
    return r;
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int cols, rows;
    Counts(n, cols, rows);
    Rect r = RectTransform::Of(gameObject())->GetRect();
    Padding pad = GetPadding();
    float blockW = cols * cell_.x + (cols - 1) * spacing_.x;
    float blockH = rows * cell_.y + (rows - 1) * spacing_.y;
    float innerW = r.width - pad.left - pad.right;
    float innerH = r.height - pad.top - pad.bottom;
    // The free space is shared out by the alignment for the block as a whole, so an incomplete
    // last row is not centred by itself.
    float x0 = pad.left + (innerW - blockW) * AnchorFractionX(ChildAlignment());
    float y0 = pad.top + (innerH - blockH) * AnchorFractionY(ChildAlignment());
    for (int i = 0; i < n; ++i) {
        int col, row;
        if (startAxis_ == Axis::Horizontal) {
            col = i % cols;
            row = i / cols;
        } else {
            row = i % rows;
            col = i / rows;
        }
        PlaceChild(children[i], x0 + col * (cell_.x + spacing_.x), y0 + row * (cell_.y + spacing_.y), cell_);
    }
}

}  // namespace engine
