/*
 * Tests the grid widget from its geometry and item list to its reaction to the pointer. Grids come
 * from layout text, from the sample lists screen or straight from the constructors, and most tests
 * fill them with small numbered items whose hints tell which item a cell shows. Handlers are plain
 * functions, so they write to the shared log behind Calls(), and TakeCalls() reads that log and
 * empties it. A test therefore drops earlier entries before the step it checks. Pointer tests go
 * through the script frame by frame, as selection by dragging depends on the order of moves and
 * presses.
 */
#include "engine/gui/widget/GUIGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/base/IntrusivePtr.h"
#include "engine/gui/component/GUIBaseObject.h"
#include "engine/gui/component/GUIComponent.h"
#include "engine/gui/widget/GUIGridDefaults.h"
#include "engine/gui/widget/GUIGridItem.h"
#include "engine/gui/widget/GUIScrollBar.h"
#include "engine/scene/node/SceneNode.h"
#include "engine/scene/node/VisualProperties.h"
#include "tests/engine/gui/widget/ListGridFixture.h"

namespace qlx::test::gui_grid_test {
namespace {

// A widget that reports a drag in progress.
class DraggedWidget : public GUIBaseObject {
 public:
  // Gives the kind of a scroll bar without being a GUIScrollBar, so code that goes by the kind
  // must not cast this widget to one.
  int32_t GetKind() const override { return kKindScrollBar; }
  bool IsActive() const override { return true; }
};

// Lives at file scope because a handler is a plain function with no room for state of its own. A
// test that uses it must set it to 0 first.
int32_t ownerRemovals = 0;
// Takes the grid's owner component out of the tree; nothing else holds it, so it goes at once.
void RemoveTheOwner(const IntrusivePtr<qlx::GUIGrid>& grid, int32_t) {
  ++ownerRemovals;
  GUIComponent* owner = grid->GetOwner();
  // The temporary pointer holds a reference until the end of the statement, so the owner outlives
  // the RemoveChild call that drops it from the tree.
  owner->GetParent()->RemoveChild(IntrusivePtr<GUIComponent>(owner));
}

// Further down the name GUIGrid becomes an alias of this fixture, to give the suite its name. The
// widget itself must therefore be written qlx::GUIGrid in this code.
class GUIGridTest : public ListGridFixture {
 protected:
  // An item whose picture is a 10 × 10 quad.
  static IntrusivePtr<GUIGridItem> Item(int64_t value, int32_t height = 0, bool enabled = true) {
    auto node = MakeIntrusive<SceneNode>();
    node->SetVisualProperties(VisualProperties(10.0f, 10.0f, -1.0f, -1.0f));
    // The hint ends in one character counted up from '0', so value 8 gives "hint 8". Only values 0
    // to 9 give a digit, which is why the tests stay within ten items.
    auto item = MakeIntrusive<GUIGridItem>(
        node, u"hint " + std::u16string(1, static_cast<char16_t>(u'0' + value)), value);
    item->SetHeight(height);
    item->SetEnabled(enabled);
    return item;
  }
  // A code grid inside the holder of an empty layout.
  IntrusivePtr<qlx::GUIGrid> CodeGrid(int32_t columns, int32_t rows, float cellWidth, float cellHeight) {
    LoadText(Layout("<component><name>holder</name></component>"));
    return MakeIntrusive<qlx::GUIGrid>(Holder(), columns, rows, cellWidth, cellHeight);
  }
  // Takes the size of the view only. The row height comes from GUIGridDefaults, and with rows of
  // 16 a view of 48 has three rows.
  IntrusivePtr<qlx::GUIGrid> ListModeGrid(float width, float height) {
    LoadText(Layout("<component><name>holder</name></component>"));
    return MakeIntrusive<qlx::GUIGrid>(Holder(), width, height);
  }
  static void Fill(qlx::GUIGrid& grid, int32_t count) {
    // The batch joins the additions into one update. A grid whose content overflows is left
    // scrolled to its end, so tests that need another position set the offset afterwards.
    grid.BeginUpdate();
    for (int32_t i = 0; i < count; ++i) grid.AddItem(Item(i));
    grid.EndUpdate();
  }

  static uint32_t CellColour(const GUIComponent& cell) {
    return cell.GetNode()->GetVisualProperties()->color[0];
  }
  // The height that is drawn. GUIComponent::GetHeight() gives the hit area instead, which can be
  // smaller: 18 for a row drawn 20 high.
  static float CellHeight(const GUIComponent& cell) { return cell.GetNode()->GetVisualProperties()->height; }
  // The picture copy a cell shows; null when none.
  static VisualNode* Picture(const GUIComponent& cell) {
    // The snapshot's references end with this function and the result is a raw pointer, so it is
    // good only while the cell keeps its picture. Fetch it again after anything that may refill
    // the cells.
    const auto children = cell.GetNode()->ChildSnapshot();
    return children.empty() ? nullptr : NodeCast<VisualNode>(children.front().get());
  }

  // Logs the pair of event number and index. In the expected lists 11 is kEventChange and 22 is
  // kEventBeforeSwitch.
  static void RecordChange(const IntrusivePtr<qlx::GUIGrid>& grid, int32_t index) {
    Recorder<kEventChange>(grid, index);
  }
  static void RecordBefore(const IntrusivePtr<qlx::GUIGrid>& grid, int32_t index) {
    Recorder<kEventBeforeSwitch>(grid, index);
  }
  // Logs the selection the grid had when the cell's event came.
  static void RecordSelectionOnIn(const IntrusivePtr<qlx::GUIGrid>& grid, int32_t index) {
    // Here the pair is cell index and selection, not event number and index as in the other
    // recorders.
    Calls().emplace_back(index, grid->GetSelectedIndex());
  }
};

using GUIGrid = GUIGridTest;

// In the first case 200 / 64 gives 3 columns, and each cell is stretched to 200 / 3, cut to 66.
// With fixedcell the cells stay at 64 and the grid shrinks to 3 × 64 = 192 instead. A cell width
// of 0 means one column over the full width, and a cell taller than the view is cut to it. List
// mode fits 100 / 16 = 6 rows and does not stretch them.
TEST_F(GUIGrid, GeometryFollowsTheCellsAndTheMode) {
  const struct {
    const char* attributes;
    int32_t columns, rows;
    float cellWidth, cellHeight, width, height;
  } cases[] = {
      {R"(width="200" height="100" cellwidth="64" cellheight="64")", 3, 1, 66, 100, 200, 100},
      {R"(width="200" height="100" cellwidth="64" cellheight="64" fixedcell="1")", 3, 1, 64, 64, 192, 64},
      {R"(width="200" height="100" cellwidth="0" cellheight="300")", 1, 1, 200, 100, 200, 100},
      {R"(width="200" height="100" type="1")", 1, 6, 200, 16, 200, 100},
      {R"(width="0" height="0")", 1, 1, 1, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attributes);
    const auto grid = Grid(c.attributes);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->GetColumnCount(), c.columns);
    EXPECT_EQ(grid->GetRowCount(), c.rows);
    EXPECT_EQ(grid->GetCellWidth(), c.cellWidth);
    EXPECT_EQ(grid->GetCellHeight(), c.cellHeight);
    EXPECT_EQ(grid->GetWidth(), c.width);
    EXPECT_EQ(grid->GetHeight(), c.height);
    // One row more than fits is built, because a view scrolled to the middle of a row shows parts
    // of two rows at its edges.
    EXPECT_EQ(grid->GetCells().size(), static_cast<size_t>((c.rows + 1) * c.columns));
  }
  // The default must be changed before the grid is made, as the constructor works out the row
  // count from it: 100 / 20 = 5.
  GUIGridDefaults::Instance().cellHeight = 20.0f;
  const auto twenty = ListModeGrid(150.0f, 100.0f);
  EXPECT_EQ(twenty->GetRowCount(), 5);
  EXPECT_EQ(twenty->GetCellWidth(), 150.0f);
  EXPECT_EQ(twenty->GetCellHeight(), 20.0f);
}

TEST_F(GUIGrid, LayoutGridTakesItsSettings) {
  const auto pushed = Push(kLists);
  const auto inventory = On<qlx::GUIGrid>(pushed, "inventory");
  const auto rows = On<qlx::GUIGrid>(pushed, "rows");
  ASSERT_TRUE(inventory && rows);
  EXPECT_EQ(inventory->GetKind(), 4);
  EXPECT_TRUE(inventory->IsSelectable());
  EXPECT_EQ(inventory->GetBackgroundColor(), 0xFF000000u);
  EXPECT_EQ(inventory->GetCellColor1(), 0x80FF0000u);
  EXPECT_EQ(inventory->GetCellColor2(), 0x800000FFu);
  EXPECT_EQ(inventory->GetSelectorColor(), 0xFFFFFF00u);
  EXPECT_EQ(inventory->GetRoot()->GetPosition(), Vector3f(200.0f, -150.0f, 0.0f));
  EXPECT_EQ(rows->GetMode(), 1);
  EXPECT_EQ(rows->GetExtraHeight(), 10.0f);
  EXPECT_EQ(rows->GetBackgroundColor(), 0x55004488u);
  EXPECT_EQ(rows->GetSelectorColor(), 0x44FFFF00u);
  EXPECT_EQ(rows->GetCellColor1(), 0x22000000u);
  EXPECT_EQ(rows->GetCellColor2(), 0x44000000u);
  ASSERT_EQ(rows->GetExtraComponents().size(), 1u);
  EXPECT_EQ(rows->GetExtraComponents()[0]->GetName(), "rowbutton");
  // The extra components hang under the line root, which carries the rows, so their positions are
  // relative to it and they shift along with the rows.
  EXPECT_EQ(rows->GetExtraComponents()[0]->GetParent(), rows->GetLineRoot().get());
}

// Cells are stored row by row and named by column, then row. The tag equals the place in the list,
// so in two columns cell 3 is column 1 of row 1 and is called "_cell_1_1".
TEST_F(GUIGrid, CellsAreNamedTaggedAndFilledWithTheirItems) {
  const auto small = CodeGrid(2, 3, 40.0f, 40.0f);
  ASSERT_EQ(small->GetCells().size(), 8u);
  const char* names[] = {"_cell_0_0", "_cell_1_0", "_cell_0_1", "_cell_1_1",
                         "_cell_0_2", "_cell_1_2", "_cell_0_3", "_cell_1_3"};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(small->GetCells()[i]->GetName(), names[i]);
    EXPECT_EQ(small->GetCells()[i]->GetTag(), static_cast<int64_t>(i));
  }
  // Positions count from the middle of the 80 × 120 view: column 1 spans x 0 to 40, and row 1 of
  // three lies across y = 0.
  EXPECT_EQ(small->GetCells()[3]->GetPosition(), Vector3f(20.0f, 0.0f, -0.5f));
  // Capacity is 2 × 3 and leaves out the spare row, though that row has cells of its own.
  EXPECT_EQ(small->GetCapacity(), 6);

  const auto grid = CodeGrid(4, 3, 40.0f, 40.0f);
  ASSERT_EQ(grid->GetCells().size(), 16u);
  Fill(*grid, 10);
  grid->GetItem(3)->SetEnabled(false);
  // Carries the item's changed state over to its cell. A disabled item keeps its hint and picture,
  // and only its cursor changes.
  grid->UpdateLayout();
  for (size_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const GUIComponent& cell = *grid->GetCells()[i];
    if (i < 10) {
      EXPECT_EQ(cell.GetHint(), u"hint " + std::u16string(1, static_cast<char16_t>(u'0' + i)));
      EXPECT_EQ(cell.GetCursor(), i == 3 ? 0 : 1);
      EXPECT_NE(Picture(cell), nullptr);
    } else {
      EXPECT_EQ(cell.GetHint(), u"");
      EXPECT_EQ(cell.GetCursor(), 0);
      EXPECT_EQ(Picture(cell), nullptr);
    }
  }
  grid->SetItemCursors(7, 9);
  grid->UpdateLayout();
  EXPECT_EQ(grid->GetCells()[0]->GetCursor(), 7);
  EXPECT_EQ(grid->GetCells()[3]->GetCursor(), 9);
  // Cell 12 is in the spare row and has no item, and an empty cell takes the cursor for disabled
  // items.
  EXPECT_EQ(grid->GetCells()[12]->GetCursor(), 9);
}

TEST_F(GUIGrid, ScrollingCountsWholeRows) {
  const auto grid = CodeGrid(4, 1, 40.0f, 40.0f);
  Fill(*grid, 10);
  // Ten items in four columns make three rows. One row of 40 is in view, so the offset ends at 120
  // - 40 = 80, where the first visible item is 2 × 4 = 8.
  grid->ScrollTo(5);
  EXPECT_EQ(grid->GetScrollOffset(), 80);
  EXPECT_EQ(grid->GetFirstVisibleItem(), 8);
  grid->ScrollTo(-1);
  grid->ScrollTo(10);
  EXPECT_EQ(grid->GetScrollOffset(), 80);
  grid->ScrollTo(0);
  EXPECT_EQ(grid->GetScrollOffset(), 0);

  // Ten items in a 2 × 3 view: the last visible row holds items 8 and 9.
  const auto small = CodeGrid(2, 3, 40.0f, 40.0f);
  // Added one at a time, without a batch, the items still pull the view to the end. Five rows of
  // 40 in a view of 120 give the offset 80, so the first cell shows item 4 and cell 4 shows item
  // 8.
  for (int32_t i = 0; i < 10; ++i) small->AddItem(Item(i));
  EXPECT_EQ(small->GetScrollOffset(), 80);
  EXPECT_EQ(small->GetFirstVisibleItem(), 4);
  EXPECT_EQ(Picture(*small->GetCells()[4]) != nullptr, true);
  EXPECT_EQ(small->GetCells()[4]->GetHint(), u"hint 8");
  EXPECT_EQ(small->GetCells()[5]->GetHint(), u"hint 9");
  EXPECT_EQ(small->GetCells()[6]->GetHint(), u"");
}

// Choosing the selected item again, or a disabled one, changes nothing and stays silent. An index
// past the end, such as 99, clears the selection and is reported as -1, and clearing it once more
// is silent again. The handler before the switch already gets the new index.
TEST_F(GUIGrid, SelectFiresBeforeAndChangeOnlyForANewEnabledItem) {
  const auto grid = CodeGrid(3, 2, 40.0f, 40.0f);
  Fill(*grid, 5);
  grid->GetItem(4)->SetEnabled(false);
  grid->SetHandler(kEventChange, &RecordChange);
  grid->SetHandler(kEventBeforeSwitch, &RecordBefore);
  const struct {
    int32_t index;
    int32_t selected;
    std::vector<Call> calls;
  } steps[] = {
      {2, 2, {{22, 2}, {11, 2}}},     {2, 2, {}},   {4, 2, {}},
      {99, -1, {{22, -1}, {11, -1}}}, {-1, -1, {}}, {0, 0, {{22, 0}, {11, 0}}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.index);
    grid->Select(s.index);
    EXPECT_EQ(grid->GetSelectedIndex(), s.selected);
    EXPECT_EQ(TakeCalls(), s.calls);
  }
  grid->BeginUpdate();
  grid->Select(1);
  // Inside a batch the event before the switch still comes at once, while the change event waits
  // for EndUpdate().
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{22, 1}}));
  grid->EndUpdate();
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 1}}));
}

TEST_F(GUIGrid, DraggingOverCellsSelectsEachUnlessAWidgetIsDragged) {
  const auto pushed = Push(kLists);
  const auto inventory = On<qlx::GUIGrid>(pushed, "inventory");
  ASSERT_TRUE(inventory);
  Fill(*inventory, 3);
  inventory->SetHandler(kEventMouseIn, &RecordSelectionOnIn);
  script->Idle(2);
  // Cells of 66 × 100 centred on x = 134, 200 and 266, y = -150.
  script->Run(Frame(134, -150));
  // The frame before this one only moves the pointer in, which logs {0, -1}, as hovering does not
  // select. The press then selects cell 0, and later cells are selected on entry because the
  // button stays down.
  script->Run(Frame(134, -150, true));
  EXPECT_EQ(inventory->GetSelectedIndex(), 0);
  script->Run(Frame(200, -150, true));
  EXPECT_EQ(inventory->GetSelectedIndex(), 1);
  script->Run(Frame(266, -150, true));
  EXPECT_EQ(inventory->GetSelectedIndex(), 2);
  script->Run(Frame(266, -150));
  // The cell's handler runs before the selection moves.
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{0, -1}, {1, 0}, {2, 1}}));

  inventory->Select(-1);
  // The same press and move as above, now with another widget that reports a drag, must leave the
  // selection cleared.
  auto dragged = MakeIntrusive<DraggedWidget>();
  pushed->AddWidget(dragged);
  script->Run({Frame(134, -150), Frame(134, -150, true), Frame(200, -150, true), Frame(200, -150)});
  EXPECT_EQ(inventory->GetSelectedIndex(), -1);
  pushed->RemoveWidget(dragged.get());
}

// The colour depends on row plus column, so with three columns cell 3, the first of row 1, takes
// the second colour. In a single column the rows simply alternate.
TEST_F(GUIGrid, CellsAlternateLikeACheckerboard) {
  const auto table = CodeGrid(3, 2, 40.0f, 40.0f);
  table->SetCellSpacing(0x11111111u, 0x22222222u);
  Fill(*table, 6);
  const uint32_t tableColours[] = {0x11111111u, 0x22222222u, 0x11111111u,
                                   0x22222222u, 0x11111111u, 0x22222222u};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(CellColour(*table->GetCells()[i]), tableColours[i]) << i;
  const auto column = CodeGrid(1, 4, 40.0f, 40.0f);
  column->SetCellSpacing(0x11111111u, 0x22222222u);
  Fill(*column, 6);
  const uint32_t columnColours[] = {0x11111111u, 0x22222222u, 0x11111111u, 0x22222222u};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(CellColour(*column->GetCells()[i]), columnColours[i]) << i;
  // An offset of 40 puts item 1 into the first cell. The colour belongs to the row of the content
  // and not to the cell, so the pattern moves with the scrolling.
  column->SetScrollOffset(40);
  EXPECT_EQ(CellColour(*column->GetCells()[0]), 0x22222222u);
}

// A row is as high as its item but at least 16, so heights of 10, 30 and 30 give 16, 30 and 30.
// From the top of the view at -50 the centres are -50 + 8 = -42, -50 + 16 + 15 = -19 and -50 + 46
// + 15 = 11.
TEST_F(GUIGrid, ListModeRowsTakeTheirItemsHeights) {
  const auto pushed = Push(kLists);
  const auto rows = On<qlx::GUIGrid>(pushed, "rows");
  ASSERT_TRUE(rows);
  rows->BeginUpdate();
  for (int32_t height : {10, 30, 30}) rows->AddItem(Item(0, height));
  rows->EndUpdate();
  const auto& cells = rows->GetCells();
  EXPECT_EQ(CellHeight(*cells[0]), 16.0f);
  EXPECT_EQ(CellHeight(*cells[1]), 30.0f);
  EXPECT_EQ(CellHeight(*cells[2]), 30.0f);
  EXPECT_EQ(cells[0]->GetPosition().y, -42.0f);
  EXPECT_EQ(cells[1]->GetPosition().y, -19.0f);
  EXPECT_EQ(cells[2]->GetPosition().y, 11.0f);
  // Both indices are included: 16 + 30 + 30 = 76.
  EXPECT_EQ(rows->GetItemsHeight(0, 2), 76.0f);
  float remainder = 0.0f;
  // Offset 20 lies past the first row of 16, so it falls 4 pixels into row 1.
  EXPECT_EQ(rows->ItemAtOffset(20.0f, remainder), 1);
  EXPECT_EQ(remainder, 4.0f);
  // With nothing selected the extra component is parked far outside the view.
  EXPECT_EQ(rows->GetExtraComponents()[0]->GetPosition().y, -100000.0f);

  // The selected row grows by the extra height, from 30 to 40, and now spans -34 to 6 with its
  // centre at -14. The picture keeps the upper 30 pixels, hence its shift of -5, and the strip
  // from -4 to 6 has its middle at 1.
  rows->Select(1);
  EXPECT_EQ(CellHeight(*cells[1]), 40.0f);
  EXPECT_EQ(cells[1]->GetPosition().y, -14.0f);
  EXPECT_EQ(rows->GetItemsHeight(0, 2), 86.0f);
  // Under the picture, in the middle of the extra 10 pixels.
  EXPECT_EQ(rows->GetExtraComponents()[0]->GetPosition().y, 1.0f);
  EXPECT_EQ(Picture(*cells[1])->GetPosition()->y, -5.0f);
  EXPECT_EQ(rows->GetSelector()->GetPosition().y, -14.0f);
  EXPECT_EQ(rows->GetSelector()->GetNode()->GetVisualProperties()->height, 40.0f);
}

TEST_F(GUIGrid, ListModeContentScrollsOverTheEffectiveHeights) {
  const auto grid = ListModeGrid(100.0f, 48.0f);
  ASSERT_EQ(grid->GetRowCount(), 3);
  grid->BeginUpdate();
  for (int32_t i = 0; i < 6; ++i) grid->AddItem(Item(i));
  grid->EndUpdate();
  // Six rows of 16 in a view of 48: the content is 96 high and scrolls by 48.
  EXPECT_EQ(grid->GetItemsHeight(0, 10000), 96.0f);
  grid->SetScrollOffset(1000.0f);
  EXPECT_EQ(grid->GetScrollOffset(), 48);
  EXPECT_EQ(grid->GetFirstVisibleItem(), 3);
  // 20 is one row of 16 and 4 pixels more, so row 1 comes first and the line root moves up by the
  // remaining 4.
  grid->SetScrollOffset(20.0f);
  EXPECT_EQ(grid->GetFirstVisibleItem(), 1);
  EXPECT_EQ(grid->GetLineRoot()->GetPosition().y, -4.0f);
}

// Rows of 20 in a view of 48: the third row would end at 60, past the bottom, and is left out; an offset
// inside a row shows from the next one, so that the last two rows come wholly into view at the end.
TEST_F(GUIGrid, WholeRowsLeaveOutARowThatWouldBeCut) {
  const auto grid = ListModeGrid(100.0f, 48.0f);
  grid->BeginUpdate();
  for (int32_t i = 0; i < 6; ++i) grid->AddItem(Item(i, 20));
  grid->EndUpdate();
  const auto& cells = grid->GetCells();
  ASSERT_GE(cells.size(), 3u);
  ASSERT_TRUE(cells[2]->IsVisible()) << "without whole rows the third row shows its top 8 pixels";

  // Offset 10 lies inside row 0, so the view starts at row 1 with the line root at 0. The offset
  // 1000 is cut to 120 - 48 = 72, which lies inside row 3, so rows 4 and 5 are shown.
  grid->SetWholeRows(true);
  const struct {
    float offset;
    int32_t first;
    bool thirdShown;
  } cases[] = {{0.0f, 0, false}, {10.0f, 1, false}, {20.0f, 1, false}, {1000.0f, 4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    grid->SetScrollOffset(c.offset);
    EXPECT_EQ(grid->GetFirstVisibleItem(), c.first);
    EXPECT_EQ(grid->GetLineRoot()->GetPosition().y, 0.0f);
    EXPECT_TRUE(cells[0]->IsVisible());
    EXPECT_TRUE(cells[1]->IsVisible());
    for (size_t i = 2; i < cells.size(); ++i) EXPECT_EQ(cells[i]->IsVisible(), c.thirdShown) << i;
    EXPECT_EQ(cells[1]->GetHeight(), 18) << "20 less the inset";
  }
  // The stored offset stays at its limit of 72 and is not moved to the row start at 80. Only the
  // choice of the first row is rounded up.
  EXPECT_EQ(grid->GetScrollOffset(), 72);
}

// Without a shadow colour the selector's copy of the picture is opaque black and shifted by one
// pixel each way. With one, the copy takes that colour and lies unshifted. The selector's depth
// changes too, from one side of the cells' -0.5 to the other.
TEST_F(GUIGrid, SelectorFollowsTheShadowColour) {
  const struct {
    uint32_t shadow;
    float z;
    uint32_t tint;
    Vector3f copy;
  } cases[] = {
      {0, -0.49f, 0xFF000000u, Vector3f(1.0f, 1.0f, -0.005f)},
      {0x80FF0000u, -1.0f, 0x80FF0000u, Vector3f(0.0f, 0.0f, -0.005f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shadow);
    const auto grid = CodeGrid(2, 2, 40.0f, 40.0f);
    Fill(*grid, 4);
    grid->SetSelectorColor(0xFFFFFF00u, c.shadow);
    grid->Select(3);
    const GUIComponent& selector = *grid->GetSelector();
    EXPECT_TRUE(selector.IsVisible());
    EXPECT_EQ(selector.GetPosition().x, 20.0f);
    EXPECT_EQ(selector.GetPosition().y, 20.0f);
    EXPECT_FLOAT_EQ(selector.GetPosition().z, c.z);
    EXPECT_EQ(selector.GetNode()->GetVisualProperties()->color[0], 0xFFFFFF00u);
    // The selector carries its own copy of the selected item's picture as its only child.
    const auto copies = selector.GetNode()->ChildSnapshot();
    ASSERT_EQ(copies.size(), 1u);
    const auto* copy = NodeCast<VisualNode>(copies[0].get());
    EXPECT_EQ(*copy->GetPosition(), c.copy);
    EXPECT_EQ(copy->GetVisualProperties()->color[0], c.tint);
  }
  const auto grid = CodeGrid(2, 2, 40.0f, 40.0f);
  Fill(*grid, 2);
  EXPECT_EQ(Picture(*grid->GetCells()[0])->GetAlpha(), 255);
  // Disabling the grid dims the pictures already in its cells, with no new layout asked for by the
  // caller.
  grid->SetEnabled(false);
  EXPECT_EQ(Picture(*grid->GetCells()[0])->GetAlpha(), 170);
  EXPECT_EQ(Picture(*grid->GetCells()[1])->GetAlpha(), 170);
}

// Three items in two columns fill two rows, exactly the height of the view, so the largest offset
// is 0 and both calls are cut to it.
TEST_F(GUIGrid, ContentThatFitsKeepsTheOffsetAtZero) {
  const auto grid = CodeGrid(2, 2, 40.0f, 40.0f);
  Fill(*grid, 3);
  grid->SetScrollOffset(50.0f);
  EXPECT_EQ(grid->GetScrollOffset(), 0);
  grid->SetScrollOffset(-5.0f);
  EXPECT_EQ(grid->GetScrollOffset(), 0);
}

// At offset 20 the first row loses its upper half: 20 pixels remain, less an inset of 2, and the
// centre moves down by 10. The spare row shows its upper half and mirrors this with -10. Cells in
// the last column keep their full width of 40, the others lose 2.
TEST_F(GUIGrid, HitAreasLoseWhatIsScrolledOutOfView) {
  const auto grid = CodeGrid(2, 3, 40.0f, 40.0f);
  Fill(*grid, 10);
  grid->SetScrollOffset(20.0f);
  const struct {
    size_t cell;
    int32_t width, height, centreY;
  } cases[] = {
      {0, 38, 18, 10}, {1, 40, 18, 10}, {2, 38, 38, 0}, {5, 40, 38, 0}, {6, 38, 18, -10}, {7, 40, 18, -10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cell);
    const GUIComponent& cell = *grid->GetCells()[c.cell];
    EXPECT_EQ(cell.GetWidth(), c.width);
    EXPECT_EQ(cell.GetHeight(), c.height);
    EXPECT_EQ(cell.GetCenterY(), c.centreY);
  }
}

TEST_F(GUIGrid, InsertRemoveAndClearKeepTheOrder) {
  const auto grid = CodeGrid(2, 2, 40.0f, 40.0f);
  grid->SetHandler(kEventChange, &RecordChange);
  // An index past the end appends, here to an empty grid. The two inserts after it put value 0 in
  // front and value 2 between, which gives 0, 2, 1, and a null item is ignored.
  grid->InsertItem(5, Item(1));
  grid->InsertItem(0, Item(0));
  grid->InsertItem(1, Item(2));
  grid->InsertItem(1, nullptr);
  ASSERT_EQ(grid->GetItemCount(), 3);
  EXPECT_EQ(grid->GetItem(0)->GetValue(), 0);
  EXPECT_EQ(grid->GetItem(1)->GetValue(), 2);
  EXPECT_EQ(grid->GetItem(2)->GetValue(), 1);
  EXPECT_EQ(grid->GetItem(3), nullptr);
  grid->RemoveItem(7);
  grid->RemoveItem(1);
  EXPECT_EQ(grid->GetItemCount(), 2);
  EXPECT_EQ(grid->GetItem(1)->GetValue(), 1);
  // Three inserts and one removal each report a change, even with nothing selected. The null item
  // and the removal at 7 report nothing.
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, -1}, {11, -1}, {11, -1}, {11, -1}}));
  grid->Select(1);
  TakeCalls();
  grid->Clear();
  EXPECT_EQ(grid->GetItemCount(), 0);
  EXPECT_EQ(grid->GetSelectedIndex(), -1);
  grid->SetTag(-5);
  EXPECT_EQ(grid->GetTag(), -5);
}

TEST_F(GUIGrid, ViewSizeRebuildsTheCellsAndKeepsTheItems) {
  const auto grid = CodeGrid(1, 3, 100.0f, 20.0f);
  grid->SetMultiSelect(true);
  grid->SetHandler(kEventChange, &RecordChange);
  Fill(*grid, 5);
  grid->Select(2);
  TakeCalls();
  // The cell height stays at 20, so the new height holds 100 / 20 = 5 rows, and the spare row
  // makes 6 cells.
  grid->SetViewSize(100.0f, 100.0f);
  EXPECT_EQ(grid->GetRowCount(), 5);
  EXPECT_EQ(grid->GetCells().size(), 6u);
  EXPECT_EQ(grid->GetItemCount(), 5);
  EXPECT_EQ(grid->GetSelectedIndex(), 2);
  EXPECT_TRUE(grid->IsSelectable());
  EXPECT_EQ(grid->GetCells()[2]->GetHint(), u"hint 2");
  grid->Select(3);
  // The handler outlives the rebuild, and this single entry also shows that the rebuild itself
  // reported no change.
  EXPECT_EQ(TakeCalls(), (std::vector<Call>{{11, 3}}));
}

// Values that are not usable numbers or colours fall back to defaults, and an unknown type is
// logged and treated as mode 0. Sizes that would need too many cells are reduced until at most
// 4096 are built, and such a grid must still take items and a selection.
TEST_F(GUIGrid, BadLayoutValuesGiveABoundedUsableGrid) {
  const auto grid = Grid(R"(width="nan" height="1e9" cellwidth="0" cellheight="0.5" type="7" )"
                         R"(bgcolor="red" cellcolor1="" layer="x" scrollbar_offset="inf")");
  ASSERT_TRUE(grid);
  EXPECT_EQ(Logged("GUIGrid::GUIGrid: unknown type 7"), 1u);
  EXPECT_EQ(grid->GetMode(), 0);
  EXPECT_EQ(grid->GetWidth(), 1.0f);
  EXPECT_EQ(grid->GetBackgroundColor(), 0u);
  EXPECT_EQ(grid->GetCellColor1(), 0x22000000u);
  EXPECT_EQ(grid->GetScrollBarOffset(), 2.0f);
  EXPECT_LE(grid->GetCells().size(), 4096u);
  Fill(*grid, 3);
  grid->Select(1);
  EXPECT_EQ(grid->GetSelectedIndex(), 1);

  const auto crowded = Grid(R"(width="1e6" height="1e6" cellwidth="2" cellheight="2")");
  ASSERT_TRUE(crowded);
  EXPECT_EQ(Logged("GUIGrid::CreateElements: too many cells: "), 1u);
  EXPECT_LE(crowded->GetCells().size(), 4096u);
  EXPECT_GE(crowded->GetRowCount(), 1);
  Fill(*crowded, 3);
  EXPECT_EQ(crowded->GetItemCount(), 3);

  const auto tall = Grid(R"(type="1" width="100" height="1e9" selectedcellextraheight="nan")");
  ASSERT_TRUE(tall);
  EXPECT_EQ(tall->GetExtraHeight(), 0.0f);
  // The limit includes the spare row, and a single column can reach it exactly.
  EXPECT_EQ(tall->GetCells().size(), 4096u);
}

TEST_F(GUIGrid, ScrollBarShowsTheOverflowAndTheWheelMovesItByACell) {
  const auto grid = CodeGrid(2, 3, 40.0f, 40.0f);
  const auto& bar = grid->GetScrollBar();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->GetName(), "_scrollbar");
  // Arrows of 16: x = (16 + 2 × 40) / 2 + 2.
  EXPECT_EQ(bar->GetPosition(), Vector3f(50.0f, 0.0f, -100.0f));
  // Five items make three rows, which just fit, so the bar is hidden.
  Fill(*grid, 5);
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_EQ(grid->GetScrollOffset(), 0);
  grid->BeginUpdate();
  for (int32_t i = 5; i < 10; ++i) grid->AddItem(Item(i));
  grid->EndUpdate();
  EXPECT_TRUE(bar->IsVisible());
  // Five rows of 40 are 200 high in a view of 120. The range is the overflow of 80, a step is one
  // view, an arrow moves one cell, and the thumb covers 120 / 200 = 0.6.
  EXPECT_EQ(bar->GetRange(), 80);
  EXPECT_EQ(bar->GetStep(), 120);
  EXPECT_EQ(bar->GetArrowStep(), 40);
  EXPECT_FLOAT_EQ(bar->GetThumbRatio(), 0.6f);
  EXPECT_EQ(bar->GetValue(), 80);
  GUIComponent& root = *grid->GetRoot();
  root.HandleEvent(kEventWheelFront, 0, 0);
  EXPECT_EQ(grid->GetScrollOffset(), 40);
  EXPECT_EQ(bar->GetValue(), 40);
  // The first of these two turns reaches 0 and the second must stay there.
  root.HandleEvent(kEventWheelFront, 0, 0);
  root.HandleEvent(kEventWheelFront, 0, 0);
  EXPECT_EQ(grid->GetScrollOffset(), 0);
  root.HandleEvent(kEventWheelBack, 0, 0);
  EXPECT_EQ(grid->GetScrollOffset(), 40);
  grid->CreateScrollBar(false);
  EXPECT_FALSE(grid->HasScrollBar());
  EXPECT_EQ(grid->GetRoot()->GetWidth(), 0);
}

TEST_F(GUIGrid, ADraggedScrollBarThumbStopsTheDragSelection) {
  const auto pushed = Push(kLists);
  const auto inventory = On<qlx::GUIGrid>(pushed, "inventory");
  ASSERT_TRUE(inventory && inventory->GetScrollBar());
  Fill(*inventory, 3);
  script->Idle(2);
  // Setting the flag stands in for a real drag of the thumb. This is the grid's own bar, whereas
  // the other drag test uses a separate widget on the screen.
  inventory->GetScrollBar()->SetActive(true);
  script->Run({Frame(134, -150), Frame(134, -150, true), Frame(200, -150, true)});
  EXPECT_EQ(inventory->GetSelectedIndex(), -1);
  inventory->GetScrollBar()->SetActive(false);
  // The frame with the button up ends the earlier press, so the next one counts as a new press on
  // cell 1.
  script->Run({Frame(200, -150), Frame(200, -150, true)});
  EXPECT_EQ(inventory->GetSelectedIndex(), 1);
}

// An insert at or before the selected index moves it up by one, and a removal before it moves it
// down. Inserting at 2 gives the values 0, 1, 9, 2, 3, 4, so value 2 is found at index 3. An edit
// that takes effect reports a change even if the index stays the same, while the event before the
// switch comes only when the selected item itself is removed.
TEST_F(GUIGrid, TheSelectionFollowsItsItemThroughInsertAndRemove) {
  enum Operation { kInsert, kRemove };
  struct Case {
    int32_t selected;
    Operation operation;
    int32_t index;
    int32_t selectedAfter;
    // The value of the selected item afterwards; -1 for none.
    int64_t valueAfter;
    std::vector<Call> calls;
  };
  // Items of values 0 to 4; an inserted item has value 9.
  const Case cases[] = {
      {2, kInsert, 0, 3, 2, {{11, 3}}},
      {2, kInsert, -5, 3, 2, {{11, 3}}},
      {2, kInsert, 2, 3, 2, {{11, 3}}},
      {2, kInsert, 3, 2, 2, {{11, 2}}},
      {2, kInsert, 99, 2, 2, {{11, 2}}},
      {-1, kInsert, 0, -1, -1, {{11, -1}}},
      {2, kRemove, 0, 1, 2, {{11, 1}}},
      {2, kRemove, 3, 2, 2, {{11, 2}}},
      {2, kRemove, 2, -1, -1, {{22, -1}, {11, -1}}},
      {4, kRemove, 4, -1, -1, {{22, -1}, {11, -1}}},
      {-1, kRemove, 0, -1, -1, {{11, -1}}},
      {2, kRemove, 9, 2, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.selected) + (c.operation == kInsert ? " insert at " : " remove at ") +
                 std::to_string(c.index));
    const auto grid = CodeGrid(3, 2, 40.0f, 40.0f);
    Fill(*grid, 5);
    grid->Select(c.selected);
    // Set after the selection, so that the log holds only what the insert or removal reports.
    grid->SetHandler(kEventChange, &RecordChange);
    grid->SetHandler(kEventBeforeSwitch, &RecordBefore);
    TakeCalls();
    if (c.operation == kInsert) {
      grid->InsertItem(c.index, Item(9));
    } else {
      grid->RemoveItem(c.index);
    }
    EXPECT_EQ(grid->GetSelectedIndex(), c.selectedAfter);
    // With no selection the index is -1, for which GetItem() gives null. The items have values
    // from 0 up, so -1 cannot be mistaken for one of them.
    const IntrusivePtr<GUIGridItem> item = grid->GetItem(grid->GetSelectedIndex());
    EXPECT_EQ(item ? item->GetValue() : -1, c.valueAfter);
    EXPECT_EQ(TakeCalls(), c.calls);
  }
}

TEST_F(GUIGrid, ACallbackThatRemovesTheGridsOwnerEndsTheEvent) {
  const auto pushed = Push(kLists);
  {
    // Kept in a block of its own so that the test holds no reference to the grid when the press
    // comes. Otherwise the grid would survive the removal of its owner, and the case under test
    // would not arise.
    const auto inventory = On<qlx::GUIGrid>(pushed, "inventory");
    ASSERT_TRUE(inventory);
    Fill(*inventory, 3);
    inventory->SetHandler(kEventMouseLeftPressed, &RemoveTheOwner);
    ASSERT_TRUE(inventory->GetOwner()->GetParent());
  }
  ownerRemovals = 0;
  script->Idle(2);
  // The first cell is centred on (134, -150); the press runs the callback with the button down.
  script->Run({Frame(134, -150), Frame(134, -150, true), Frame(134, -150)});
  // The release that follows the press finds no grid to answer it, and the callback has run just
  // once.
  EXPECT_EQ(ownerRemovals, 1);
  EXPECT_FALSE(On<qlx::GUIGrid>(pushed, "inventory"));
}

// The sample "inventory" grid covers x 100..300, y -200..-100: cells of 66 × 100 centred on x = 133, 199 and
// 265 whose hit areas leave the lines 165..167 and 231..232 between them.
TEST_F(GUIGrid, APointOnALineBelongsToTheCellWithTheNearestCentre) {
  const auto pushed = Push(kLists);
  const auto inventory = On<qlx::GUIGrid>(pushed, "inventory");
  ASSERT_TRUE(inventory);
  Fill(*inventory, 3);
  script->Idle(2);
  const struct {
    int32_t x, y, cell;
  } cases[] = {
      {133, -150, 0}, {165, -150, 0},  {166, -150, 0}, {167, -150, 1},  {231, -150, 1},
      {232, -120, 1}, {233, -180, 2},  {100, -200, 0}, {300, -100, 2},  {199, -100, 1},
      {99, -150, -1}, {301, -150, -1}, {199, -99, -1}, {199, -201, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(inventory->CellNearPoint(c.x, c.y), c.cell);
  }
}

TEST_F(GUIGrid, ARowScrolledHalfOutCountsFromWhatIsLeftInView) {
  const auto grid = CodeGrid(2, 3, 40.0f, 40.0f);
  Fill(*grid, 10);
  // Rows 1..4 in view, row 1 with its top 20 pixels scrolled out.
  grid->SetScrollOffset(60.0f);
  const Vector3f centre = grid->GetRoot()->GetWorldPosition();
  // Turns distances from the middle of the view into the world coordinates CellNearPoint()
  // expects. Its result is an item index, so the first cell in view answers 2 here and not 0.
  const auto at = [&](int32_t dx, int32_t dy) {
    return grid->CellNearPoint(static_cast<int32_t>(centre.x) + dx, static_cast<int32_t>(centre.y) + dy);
  };
  // Row 1's hit area is centred 50 above the middle, row 2's 20 above.
  EXPECT_EQ(at(-20, -60), 2);
  // The limit between centres -50 and -20 is -35. At -36 the distances are 14 and 16, so row 1
  // wins, and at -34 they are swapped and row 2 wins.
  EXPECT_EQ(at(-20, -36), 2);
  EXPECT_EQ(at(-20, -34), 4);
  EXPECT_EQ(at(20, 59), 9);
  EXPECT_EQ(at(20, 61), -1);
}

// The press lands on a cell and the pointer moves with the button down, so only the place of the
// release decides who answers. The list is compared as a whole, so an answer from both the cell
// and the grid would show as a second entry.
TEST_F(GUIGrid, AReleaseOnALineGoesToTheNearestCellOnce) {
  const auto pushed = Push(kLists);
  const auto inventory = On<qlx::GUIGrid>(pushed, "inventory");
  ASSERT_TRUE(inventory);
  Fill(*inventory, 3);
  inventory->SetHandler(kEventMouseLeftReleased, &Recorder<kEventMouseLeftReleased, qlx::GUIGrid>);
  script->Idle(2);
  const struct {
    int32_t pressX, releaseX, releaseY;
    std::vector<Call> calls;
  } cases[] = {
      {133, 167, -150, {{kEventMouseLeftReleased, 1}}},
      {133, 166, -150, {{kEventMouseLeftReleased, 0}}},
      {199, 232, -110, {{kEventMouseLeftReleased, 1}}},
      // On a cell the cell alone answers.
      {133, 265, -150, {{kEventMouseLeftReleased, 2}}},
      // Past the grid's edge nothing does.
      {133, 90, -150, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.releaseX);
    script->Run({Frame(c.pressX, -150), Frame(c.pressX, -150, true), Frame(c.releaseX, c.releaseY, true),
                 Frame(c.releaseX, c.releaseY)});
    EXPECT_EQ(TakeCalls(), c.calls);
  }
}

TEST_F(GUIGrid, TheMarkCoversItsCellWhileTheCellIsInView) {
  const auto grid = CodeGrid(2, 3, 40.0f, 40.0f);
  Fill(*grid, 10);
  // Ten items overflow the view and filling leaves it at the end, so the test goes back to the
  // top, where item 3 is visible.
  grid->SetScrollOffset(0.0f);
  const GUIComponent& mark = *grid->GetMark();
  EXPECT_FALSE(mark.IsVisible());
  grid->MarkCell(3, 0x9933CC55u);
  ASSERT_TRUE(mark.IsVisible());
  // The second row's right cell of 40 × 40 cells in an 80 × 120 view.
  EXPECT_EQ(mark.GetPosition().x, 20.0f);
  EXPECT_EQ(mark.GetPosition().y, 0.0f);
  EXPECT_EQ(mark.GetNode()->GetVisualProperties()->color[0], 0x9933CC55u);
  // Scrolled by two rows: item 3 is out of view, item 5 in the second cell.
  grid->SetScrollOffset(80.0f);
  // Item 3 is in row 1, which ends at 80, so at this offset the row has just left the view. The
  // mark belongs to the item and does not stay on the cell.
  EXPECT_FALSE(mark.IsVisible());
  grid->MarkCell(5, 0x99CC3333u);
  ASSERT_TRUE(mark.IsVisible());
  EXPECT_EQ(mark.GetPosition().x, 20.0f);
  // Item 5 is now in the top row, whose centre is 40 above the middle of the view.
  EXPECT_EQ(mark.GetPosition().y, -40.0f);
  EXPECT_EQ(mark.GetNode()->GetVisualProperties()->color[0], 0x99CC3333u);
  // A negative index removes the mark.
  grid->MarkCell(-1, 0);
  EXPECT_FALSE(mark.IsVisible());
}

}  // namespace
}  // namespace qlx::test::gui_grid_test
