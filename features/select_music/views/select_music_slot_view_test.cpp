// The music list on a recycling scroller: the delegate's counts and sizes,
// the jumps to a cell (the end of the list measured as the scroller measures
// it), the recycled cells and their one shown part, the clicks, and the
// deceleration ramp on the manual clock.

#include "features/select_music/views/select_music_slot_view.h"

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/cdn/www_file.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/device/folders.h"
#include "engine/device/preferences.h"
#include "engine/device/test_support.h"
#include "engine/ui/ui_test_support.h"
#include "engine/ui/animation.h"
#include "engine/ui/image.h"
#include "features/select_music/views/select_music_templates.h"
#include "features/settings/setting.h"

namespace gn {
namespace {

using Cell = SelectMusicSlotCellView;
namespace ui = engine::ui;

// Fixture with a real scroller, real templates and a manual clock. Tests call Open to load rows
// through Fill, then look cells up with CellOf; clicked_ collects the objects the list's event
// delivers, in order.
class SlotViewTest : public engine::ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Folders::SetFolders(folder_.File("data"));
    RegisterSelectMusicListTemplates();
    canvas_ = MakeCanvas();
    // 1000 units wide: five cells of 200 in view.
    engine::GameObject* area = MakeRect(canvas_, "Area", {0, 0}, {1000, 340});
    view_ = MakeSelectMusicSlotView(*area, ui::Place::Fill());
    // The payload must hold exactly an engine::GameObject pointer; any_cast throws on another
    // type, so a changed payload fails the test.
    view_->BindEvent(SelectMusicSlotView::EVENT::Slot, [this](int32_t, std::any payload) {
      clicked_.push_back(std::any_cast<engine::GameObject*>(payload));
    });
  }
  // Types by data index: 0 open header, 1 closed header, then songs, and
  // league days from index 6 on.
  Cell::Param* Fill(Cell& cell, int32_t dataIndex) {
    ++asked_;
    // Refuses before GetParam, since that call clears the cell's record.
    if (dataIndex == refuse_) return nullptr;
    // The record arrives cleared, so only the fields that matter for this row are set and nothing
    // is carried over from the row the cell showed before.
    Cell::Param& p = cell.GetParam();
    if (dataIndex < 2) {
      p.type = Cell::TYPE::Header;
      p.isOpened = dataIndex == 0;
      p.headerParams.groupName = "Group " + std::to_string(dataIndex);
      p.headerParams.playCount = 1234;
      p.headerParams.emblemPath = dataIndex == 1 ? emblem_ : nullptr;
    } else if (dataIndex < 6) {
      p.type = Cell::TYPE::Music;
      p.itemParams.musicCode = static_cast<int16_t>(dataIndex);
      p.itemParams.itemParams.musicName = "Song " + std::to_string(dataIndex);
    } else {
      p.type = Cell::TYPE::MusicNova;
      // Row 7 gets interval 0 and counts as today, row 6 gets -1 and row 9 gets 2. The item index
      // starts at 0 on row 6, so row 9 has index 3.
      p.itemNovaParams.dayInterval = dataIndex - 7;
      p.itemNovaParams.itemParams.index = dataIndex - 6;
      p.itemNovaParams.itemParams.addScore = 3;
    }
    return &p;
  }
  void Open(int32_t count) {
    view_->SetSlot(count, [this](Cell& cell, int32_t i) { return Fill(cell, i); }, SelectMusicSlotView::EVENT::Slot);
    Frame();
  }
  // Searches the active cells only, so a row scrolled out of view gives null. Look a cell up again
  // after a jump, because the same object may then show another row.
  Cell* CellOf(int32_t dataIndex) {
    for (const auto& c : view_->Scroller()->activeCells())
      if (c && c->dataIndex == dataIndex) return static_cast<Cell*>(c.get());
    return nullptr;
  }
  // Preferences are deleted and closed while the temporary folder is still set; only then do the
  // default folders return.
  void TearDown() override {
    engine::Preferences::DeleteAll();
    engine::Preferences::Close();
    engine::Folders::UseDefaultFolders();
    UiTest::TearDown();
  }
  // The expected scroll position at the end: content length minus the 1000 units in view. Ten
  // cells give 2000 + 40 - 1000 = 1040, and a large cell adds its extra 40 for 1080.
  float End(int32_t cells, float largeExtra = 0) const { return 200.0f * cells + largeExtra + 40 - 1000; }

  engine::devtest::TempFolder folder_;
  engine::GameObject* canvas_ = nullptr;
  SelectMusicSlotView* view_ = nullptr;
  std::vector<engine::GameObject*> clicked_;
  int asked_ = 0;
  int32_t refuse_ = -1;
  std::shared_ptr<WWWFile::DownloadPath> emblem_;  // the closed header's
};

TEST_F(SlotViewTest, JumpsToTheEndCountTheLargeCellAndNeverGoBeforeTheStart) {
  Open(10);
  EXPECT_EQ(view_->GetNumberOfCells(*view_->Scroller()), 10);
  EXPECT_FLOAT_EQ(view_->GetCellViewSize(*view_->Scroller(), 3), 200);
  // Index 8 equals 10 - 2, the first index that takes the jump to the end.
  view_->JumpToDataIndex(8, false);
  EXPECT_FLOAT_EQ(view_->ScrollPosition(), End(10));
  // Going back to the start first makes the next jump really move; otherwise the position would
  // already be right.
  view_->JumpToDataIndex(0, false);
  view_->JumpToDataIndex(9, true);
  EXPECT_FLOAT_EQ(view_->ScrollPosition(), End(10)) << "at once, without a tween";
  // Index 7 is just below the limit of 8, so this jump goes through the scroller with the view's
  // snap offsets.
  view_->JumpToDataIndex(7, false);
  // The scroller's own jump: the cell's centre at the view's centre.
  EXPECT_FLOAT_EQ(view_->ScrollPosition(), view_->Scroller()->GetCellStart(7) + 100 - 500);
  view_->JumpToDataIndex(-1, false);
  EXPECT_FLOAT_EQ(view_->ScrollPosition(), view_->Scroller()->GetCellStart(7) + 100 - 500) << "ignored";

  view_->largeCellIndex = 4;
  Open(10);
  // Sizes are asked for again on a reload, which is why Open follows the change of largeCellIndex:
  // 200 * 1.2 = 240.
  EXPECT_FLOAT_EQ(view_->GetCellViewSize(*view_->Scroller(), 4), 240);
  view_->JumpToDataIndex(9, false);
  EXPECT_FLOAT_EQ(view_->ScrollPosition(), End(10, 40));

  view_->largeCellIndex = -1;
  Open(3);
  // Three cells give 600 + 40 - 1000 = -360, which has to be held at 0.
  view_->JumpToDataIndex(2, false);
  EXPECT_FLOAT_EQ(view_->ScrollPosition(), 0) << "a list shorter than its view stays at the start";
}

TEST_F(SlotViewTest, CellsAreNamedByIndexShowOnePartAndRaiseTheListsEvent) {
  Open(10);
  const std::vector<std::string> parts = {"SelectMusicFoldingOpen", "SelectMusicFoldingClose", "SelectMusicItem",
                                          "SelectMusicNovaItem"};
  // Returns the names of all parts that are switched on, so comparing the whole list also proves
  // the other parts are hidden. Parts are found by name, so a renamed copy would count as not
  // shown.
  auto shown = [&](Cell* cell) {
    std::vector<std::string> on;
    for (const std::string& name : parts)
      if (auto* child = cell->transform()->Find(name); child && child->gameObject()->activeSelf()) on.push_back(name);
    return on;
  };
  ASSERT_NE(CellOf(0), nullptr);
  EXPECT_EQ(CellOf(0)->gameObject()->name(), "0");
  EXPECT_EQ(shown(CellOf(0)), std::vector<std::string>{"SelectMusicFoldingOpen"});
  EXPECT_EQ(shown(CellOf(1)), std::vector<std::string>{"SelectMusicFoldingClose"});
  EXPECT_EQ(shown(CellOf(2)), std::vector<std::string>{"SelectMusicItem"});
  EXPECT_EQ(CellOf(1)->foldingClose->groupName->text(), "Group 1");
  EXPECT_EQ(CellOf(1)->foldingClose->playCount->text(), "1234");
  EXPECT_EQ(CellOf(2)->item->album->musicName->text(), "Song 2");

  // The click travels from the cell's button through the list's shared handler to the bound event,
  // and the payload is the cell's object.
  CellOf(2)->ownButton->onClick().Invoke();
  ASSERT_EQ(clicked_.size(), 1u);
  EXPECT_EQ(clicked_[0], CellOf(2)->gameObject());

  // Scrolled to the end: the cells come back recycled, each with its parts
  // copied once.
  view_->JumpToDataIndex(9, false);
  Frame();
  Cell* today = CellOf(7);
  ASSERT_NE(today, nullptr);
  EXPECT_EQ(today->gameObject()->name(), "7");
  EXPECT_EQ(shown(today), std::vector<std::string>{"SelectMusicNovaItem"});
  EXPECT_TRUE(today->itemNova->albumToday->gameObject()->activeSelf());
  EXPECT_FALSE(today->itemNova->lockView->gameObject()->activeSelf());
  EXPECT_FALSE(today->ownButton->enabled()) << "a league day answers through its change button";
  // The change button sits deeper in the cell, yet the event must still carry the cell's object
  // and not the button's.
  today->itemNova->ChangeButton()->onClick().Invoke();
  ASSERT_EQ(clicked_.size(), 2u);
  EXPECT_EQ(clicked_[1], today->gameObject());
  // Row 9 lies two days ahead of today, so its lock view is shown.
  Cell* future = CellOf(9);
  ASSERT_NE(future, nullptr);
  EXPECT_TRUE(future->itemNova->lockView->gameObject()->activeSelf());
  EXPECT_EQ(future->itemNova->lockView->dayText->text(), "4DAY") << "day index 3 + 1";
  // Passing true counts inactive parts too. A cell that copied its templates again on reuse would
  // hold two song views here.
  for (const auto& c : view_->Scroller()->activeCells())
    EXPECT_EQ(c->gameObject()->GetComponentsInChildren<SelectMusicItemView>(true).size(), 1u);

  // A cell whose parameters are refused keeps its look.
  refuse_ = 9;
  // Fill now returns null for row 9, so the label from the last drawing has to remain.
  view_->Refresh();
  EXPECT_EQ(future->itemNova->lockView->dayText->text(), "4DAY");
}

TEST_F(SlotViewTest, ARecycledCellDrawsItsNewRowAtRestWhateverTheSortsDropInLeftBehind) {
  Open(10);
  // Every part of the cells in view stopped part-way through the sort's
  // drop-in: its clip posed at 0.2 s of 0.3, then cut without its last frame.
  std::vector<Cell*> cut;
  for (const auto& c : view_->Scroller()->activeCells()) {
    auto* cell = static_cast<Cell*>(c.get());
    cut.push_back(cell);
    // Hidden parts are posed as well, because a recycled cell may next show a part that was hidden
    // when the clip was cut.
    for (engine::Component* part : {static_cast<engine::Component*>(cell->foldingOpen.get()),
                                    static_cast<engine::Component*>(cell->foldingClose.get()),
                                    static_cast<engine::Component*>(cell->item.get()),
                                    static_cast<engine::Component*>(cell->itemNova.get())}) {
      auto* clip = part->gameObject()->GetComponent<engine::Animation>();
      ASSERT_NE(clip, nullptr);
      ASSERT_TRUE(clip->Play(SelectMusicTemplateNames::kSortingClip));
      // Setting the time and sampling moves the part at once, without waiting for a frame to play
      // the clip.
      clip->GetState(SelectMusicTemplateNames::kSortingClip)->SetTime(0.2f);
      clip->Sample();
    }
  }
  // A second pass checks the pose before stopping the clips. It proves that the parts really are
  // displaced; without that, the final check for zero would pass on parts that had never moved.
  for (Cell* cell : cut) {
    if (cell->ShownType() == Cell::TYPE::Music) {
      ASSERT_GT(cell->item->transform()->localPosition().y, 0) << "mid-way";
    }
    for (engine::Component* part : {static_cast<engine::Component*>(cell->foldingOpen.get()),
                                    static_cast<engine::Component*>(cell->foldingClose.get()),
                                    static_cast<engine::Component*>(cell->item.get()),
                                    static_cast<engine::Component*>(cell->itemNova.get())})
      part->gameObject()->GetComponent<engine::Animation>()->Stop();
  }
  // A redraw of the same rows leaves them be; the cells recycled to other
  // rows (the songs 2 to 5 come back in cells that showed other rows) draw
  // their parts at rest, and stay there.
  const float before = CellOf(3)->item->transform()->localPosition().y;
  // The rows keep their data index here, so the displaced position must survive the redraw: a
  // refresh may not cut a drop-in that belongs to the current rows.
  view_->Refresh();
  EXPECT_FLOAT_EQ(CellOf(3)->item->transform()->localPosition().y, before);
  // Jumping to the end and back makes cells change rows, which is when their parts must be put
  // home.
  view_->JumpToDataIndex(9, false);
  Frame();
  view_->JumpToDataIndex(0, false);
  // Thirty frames are half a second, longer than the 0.3 s clip, so a clip still running would
  // have had time to move a part.
  for (int i = 0; i < 30; ++i) Frame();
  for (const auto& c : view_->Scroller()->activeCells()) {
    auto* cell = static_cast<Cell*>(c.get());
    for (engine::Component* part : {static_cast<engine::Component*>(cell->foldingOpen.get()),
                                    static_cast<engine::Component*>(cell->foldingClose.get()),
                                    static_cast<engine::Component*>(cell->item.get()),
                                    static_cast<engine::Component*>(cell->itemNova.get())}) {
      // Only the part on display has to be at rest; hidden ones are not checked.
      if (!part->gameObject()->activeSelf()) continue;
      const engine::Vector3 at = part->transform()->localPosition();
      EXPECT_EQ(at.x, 0) << "row " << cell->dataIndex;
      EXPECT_EQ(at.y, 0) << "row " << cell->dataIndex << ", " << part->gameObject()->name();
    }
  }
}

TEST_F(SlotViewTest, AHeaderRedrawnAsTheLockedFolderAndBackShowsEachPictureAtItsSize) {
  // The group's emblem is in the loader's memory cache.
  emblem_ = std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, "http://cdn.test/emblem1.png");
  // The request creates the cache entry for this address, and InternalComplete below fills it by
  // hand with a 4 by 4 picture. The header then finds its emblem in memory and needs no download.
  WWWFile::ResultPtr held = WWWFile::LoadFrom_Ram_or_File_or_Location(
      WWWFile::TYPE::Texture, emblem_->UnsafeAccess_Url(), std::nullopt, std::nullopt, std::nullopt,
      WWWFile::OPTION_RAM_ONLY, WWWFile::ORDER::Default, nullptr);
  auto picture = std::make_shared<engine::Texture>(4, 4);
  held->data()->InternalComplete(picture, 0, 0);
  Open(10);
  SelectMusicFoldingView* header = CellOf(1)->foldingClose.get();
  engine::RawImage* emblem = header->emblem.get();
  auto size = [&] { return static_cast<engine::RectTransform*>(emblem->transform())->sizeDelta(); };
  // Taken while the emblem is showing, so this is the template's size and the one that must come
  // back later.
  const engine::Vector2 slot = size();
  EXPECT_EQ(emblem->texture(), picture);
  EXPECT_TRUE(emblem->enabled());

  emblem_.reset();  // now the locked folder
  // Row 1 now gets a null emblem path, which the header draws as the lock picture at the texture's
  // own width.
  view_->Refresh();
  EXPECT_EQ(emblem->texture(), header->lockTexture);
  EXPECT_TRUE(emblem->enabled());
  EXPECT_FLOAT_EQ(size().x, static_cast<float>(header->lockTexture->width()));

  // A new path object with the same address has to reach the same cached picture.
  emblem_ = std::make_shared<WWWFile::DownloadPath>(WWWFile::TYPE::Texture, "http://cdn.test/emblem1.png");
  view_->Refresh();
  EXPECT_EQ(emblem->texture(), picture);
  EXPECT_TRUE(emblem->enabled());
  EXPECT_FLOAT_EQ(size().x, slot.x);
  EXPECT_FLOAT_EQ(size().y, slot.y);
  // The test lets go of its own result before the cache is emptied, so the picture is not left
  // there for later tests.
  held.reset();
  WWWFile::RemoveRamCacheAll();
}

TEST_F(SlotViewTest, TheDecelerationRampEasesInFromOne) {
  Open(10);
  engine::ScrollRect* rect = view_->ScrollRect();
  // With speed 2 the rate after t seconds is 1 - 2t, and one frame lasts 1/60 s.
  view_->speed = 2;
  view_->minRate = 0.135f;
  view_->maxTime = 1;
  view_->OnBeginDrag();
  EXPECT_FLOAT_EQ(rect->decelerationRate(), 1);
  Frame();
  EXPECT_NEAR(rect->decelerationRate(), 1 - 2.0f / 60, 1e-4);
  Frame(24);  // 25 frames: val 0.833, rate 0.167
  EXPECT_NEAR(rect->decelerationRate(), 1 - 50.0f / 60, 1e-4);
  EXPECT_TRUE(view_->IsRampRunning());
  // Frame 26 would give 1 - 52/60 = 0.133, already under 0.135, so the rate is held at the minimum
  // and the ramp ends.
  Frame(2);  // the rate would fall below minRate
  EXPECT_FLOAT_EQ(rect->decelerationRate(), 0.135f);
  EXPECT_FALSE(view_->IsRampRunning());

  view_->maxTime = 0.1f;
  view_->OnBeginDrag();
  Frame(5);  // 0.083 s: within the limit
  EXPECT_TRUE(view_->IsRampRunning());
  // Seven frames are 0.117 s, past the limit of 0.1. The slope alone would give 0.767 here, so
  // reading 0.135 shows that the time limit sets the minimum rate directly.
  Frame(2);
  EXPECT_FLOAT_EQ(rect->decelerationRate(), 0.135f) << "stopped by the time limit";
  EXPECT_FALSE(view_->IsRampRunning());

  view_->OnBeginDrag();
  // InitScroll ends a ramp that has just started and sets the minimum rate without a frame
  // passing.
  view_->InitScroll();
  EXPECT_FLOAT_EQ(rect->decelerationRate(), 0.135f);
  EXPECT_FALSE(view_->IsRampRunning());
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

TEST_F(SlotViewTest, TheSelectedSongShowsItsAlbumInformationAfterItsDelay) {
  int16_t selected = 3;
  view_->SetSlot(
      6,
      [&](Cell& cell, int32_t i) {
        Cell::Param& p = cell.GetParam();
        p.type = Cell::TYPE::Music;
        p.itemParams.musicCode = static_cast<int16_t>(i);
        // Each cell asks this function about its own music code, so only row 3 plans the panel.
        p.itemParams.isSelectedFunc = [&selected](int16_t code) { return code == selected; };
        p.itemParams.albumInfoViewTime = 1.0f;
        p.itemParams.itemParams.musicName = "Song";
        p.itemParams.releaseData = DateTime(2019, 7, 5);
        p.itemParams.musicType = {"Dance", "Ballad"};
        p.itemParams.trackNumber = 4;
        return &p;
      },
      SelectMusicSlotView::EVENT::Slot);
  Frame();
  // These references stay valid for the whole test, because Refresh redraws the active cells in
  // place and nothing scrolls.
  SelectMusicItemView& item = *CellOf(3)->item;
  SelectMusicItemView& other = *CellOf(2)->item;
  auto& info = item.albumInfoObj;
  EXPECT_TRUE(item.IsAlbumInfoPending());
  EXPECT_FALSE(other.IsAlbumInfoPending()) << "only the selected item";
  EXPECT_EQ(info.releaseDateText->firstText->text(), "2019-07-05");
  EXPECT_EQ(info.musicTypeText->firstText->text(), "Dance, Ballad");
  // Fifty frames are 0.83 s, still short of the 1 s delay; twelve more pass it.
  Frame(50);
  EXPECT_FALSE(info.root->activeSelf());
  Frame(12);
  EXPECT_TRUE(info.root->activeSelf()) << "shown 1 s after the selection";

  // Every redraw cancels it and plans it again; a touch cancels it.
  view_->Refresh();
  EXPECT_FALSE(info.root->activeSelf());
  // The touch arrives by broadcast key, not by a call on the cell. It drops the wait that the
  // redraw has just planned.
  StringArrayTunnel::Notify(SelectMusicItemView::kTouchedKey, nullptr);
  // Seventy frames are 1.17 s, longer than the delay, so a panel still hidden was cancelled and is
  // not merely waiting.
  Frame(70);
  EXPECT_FALSE(info.root->activeSelf());

  Setting::SetMusicInfo(false);
  view_->Refresh();
  Frame(70);
  EXPECT_FALSE(info.root->activeSelf()) << "the music information setting is off";
  // Switches the setting back on so that it does not stay off after this test.
  Setting::SetMusicInfo(true);
}

}  // namespace
}  // namespace gn
