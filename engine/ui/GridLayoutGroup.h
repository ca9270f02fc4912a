#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places the children in a grid of equal cells, filling rows from the upper left (or columns, with a
// vertical start axis). The number of columns follows from the width unless a fixed column or row count
// is asked for; the block of cells sits in the inner rectangle by the child alignment.
class GridLayoutGroup : public LayoutGroup {
public:
    BRIMFUL_COMPONENT(GridLayoutGroup)

    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return cell_; }
    void SetCellSize(Vector2 s) { cell_ = s; }
    Vector2 Spacing() const { return spacing_; }
    void SetSpacing(Vector2 s) { spacing_ = s; }
    Axis StartAxis() const { return startAxis_; }
    void SetStartAxis(Axis a) { startAxis_ = a; }
    Constraint GetConstraint() const { return constraint_; }
    int ConstraintCount() const { return constraintCount_; }
    // The count is at least 1.
    void SetConstraint(Constraint c, int count = 1) {
        constraint_ = c;
        constraintCount_ = count < 1 ? 1 : count;
    }

    // Columns and rows the current children fill.
    int ColumnCount() const;
    int RowCount() const;

protected:
    void SetLayout() override;

private:
    void Counts(int n, int& cols, int& rows) const;

    Vector2 cell_{100.0f, 100.0f};
    Vector2 spacing_{};
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
