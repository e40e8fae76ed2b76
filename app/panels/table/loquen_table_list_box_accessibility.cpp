// Accessibility: the box is a table of its model's rows and its visible
// columns; each row component is a row of it.

#include "panels/table/loquen_table_list_box.h"

namespace loquen {

// Answers assistive technology's questions about the box from the row components that currently
// exist, and turns its requests into the box's own selection and scrolling operations. Lookups go
// both ways: an index leads to a component's handler, and a handler is traced back through parent
// components to its row and column. The row count covers the whole model, so a counted row without
// a component gets a null handler. Row handlers belong to recycled components and therefore read
// the row number at the time of each query or action.
class LoquenTableListBox::TableAccessibilityInterface : public juce::AccessibilityTableInterface {
 public:
  explicit TableAccessibilityInterface(LoquenTableListBox& ownerBox) : box(ownerBox) {}

  int getNumRows() const override { return box.numRows; }
  int getNumColumns() const override { return box.header != nullptr ? box.header->getNumColumns(true) : 0; }

  const juce::AccessibilityHandler* getCellHandler(int row, int column) const override {
    if (box.header == nullptr) return nullptr;
    // `column` counts visible columns only. An index out of range gives id 0, which no cell is
    // stored under, so the lookup ends in null.
    const int id = box.header->getColumnIdOfIndex(column, true);
    auto* cell = box.getCellComponent(id, row);
    return cell != nullptr ? cell->getAccessibilityHandler() : nullptr;
  }
  const juce::AccessibilityHandler* getRowHandler(int row) const override {
    auto* component = box.getRowComponentForRow(row);
    return component != nullptr ? component->getAccessibilityHandler() : nullptr;
  }
  const juce::AccessibilityHandler* getHeaderHandler() const override { return nullptr; }

  juce::Optional<Span> getRowSpan(const juce::AccessibilityHandler& handler) const override {
    // Accepts the handler of a row, of a cell or of a widget inside a cell. All of them in row 7
    // give the span {7, 1}.
    if (const RowComponent* row = rowOf(handler.getComponent())) return Span{row->row, 1};
    return juce::nullopt;
  }
  juce::Optional<Span> getColumnSpan(const juce::AccessibilityHandler& handler) const override {
    const RowComponent* row = rowOf(handler.getComponent());
    if (row == nullptr) return juce::nullopt;
    // A match on a parent makes a widget nested in a cell report that cell's column. The row's own
    // handler matches no cell and gets no span.
    for (const auto& [id, cell] : row->cells) {
      if (cell.get() == &handler.getComponent() || cell->isParentOf(&handler.getComponent())) {
        const int index = box.getVisibleIndexOf(id);
        if (index >= 0) return Span{index, 1};
      }
    }
    return juce::nullopt;
  }
  void showCell(const juce::AccessibilityHandler& handler) const override {
    if (const auto span = getRowSpan(handler)) {
      juce::SparseSet<int> rows;
      // The range is half-open: the span {7, 1} becomes 7 to 8 and holds row 7 alone.
      rows.addRange({span->begin, span->begin + span->num});
      box.scrollToShowSelection(rows);
    }
  }

 private:
  // The used row component that is `component` or one of its parents.
  const RowComponent* rowOf(const juce::Component& component) const {
    // Free components are left out, so a handler inside one, or one outside the rows, finds
    // nothing.
    for (RowComponent* row : box.getUsedRowComponents())
      if (row == &component || row->isParentOf(&component)) return row;
    return nullptr;
  }

  LoquenTableListBox& box;
};

class LoquenTableListBox::RowComponent::RowAccessibilityHandler : public juce::AccessibilityHandler {
 public:
  // The interface is built from the parameter, because the member `row` is initialised only after
  // the base class.
  explicit RowAccessibilityHandler(RowComponent& rowComponent)
      : juce::AccessibilityHandler(rowComponent, juce::AccessibilityRole::row, actionsFor(rowComponent),
                                   {std::make_unique<RowCellInterface>(rowComponent)}),
        row(rowComponent) {}

  juce::AccessibleState getCurrentState() const override {
    LoquenTableListBox& box = row.owner;
    // A free component has row −1 and must not appear as a table row.
    if (row.row < 0 || row.row >= box.numRows) return juce::AccessibleState().withIgnored();
    auto state = juce::AccessibleState().withFocusable();
    if (hasFocus(false)) state = state.withFocused();
    state = box.multipleSelection ? state.withMultiSelectable() : state.withSelectable();
    // Asks the box's selection directly; `selectedFlag` is a copy held for painting and for the
    // cells.
    if (box.selected.contains(row.row)) state = state.withSelected();
    return state;
  }

 private:
  class RowCellInterface : public juce::AccessibilityCellInterface {
   public:
    explicit RowCellInterface(RowComponent& rowComponent) : row(rowComponent) {}
    int getDisclosureLevel() const override { return 0; }
    const juce::AccessibilityHandler* getTableHandler() const override { return row.owner.getAccessibilityHandler(); }

   private:
    RowComponent& row;
  };

  static juce::AccessibilityActions actionsFor(RowComponent& rowComponent) {
    // The lambdas capture the component, not its number, so after recycling they act on the row it
    // shows then. The component owns the handler and so outlives the reference.
    auto select = [&rowComponent] { rowComponent.owner.selectAndShowRow(rowComponent.row, true); };
    return juce::AccessibilityActions()
        .addAction(juce::AccessibilityActionType::focus, select)
        .addAction(juce::AccessibilityActionType::press, select)
        .addAction(juce::AccessibilityActionType::toggle,
                   [&rowComponent] { rowComponent.owner.flipRowSelection(rowComponent.row, true); });
  }

  RowComponent& row;
};

std::unique_ptr<juce::AccessibilityHandler> LoquenTableListBox::RowComponent::createAccessibilityHandler() {
  return std::make_unique<RowAccessibilityHandler>(*this);
}

std::unique_ptr<juce::AccessibilityHandler> LoquenTableListBox::createAccessibilityHandler() {
  return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::table,
                                                      juce::AccessibilityActions(),
                                                      juce::AccessibilityHandler::Interfaces{
                                                          std::make_unique<TableAccessibilityInterface>(*this)});
}

}  // namespace loquen
