// Batch sprites and their sorter: item corners and texture rectangles, the
// pool's limits, the sorter's order and geometry, and whole frames drawn as
// the play draws its notes and long-note strips.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/sprite_ui/core/kit_test_support.h"
#include "app/sprite_ui/sprites/ui_batch_sprite.h"
#include "app/sprite_ui/sprites/ui_batch_sprite_sorter.h"
#include "engine/core/test_support.h"
#include "engine/render/render_test_util.h"
#include "foundation/collection_exceptions.h"

namespace gn {
namespace {

using engine::Color32;
using engine::Rect;
using engine::Vector2;
using kit_test::KitTest;
using Pivot = UIWidget::Pivot;
using Quad = UIBatchSprite::DefaultSpriteCache;
using Strip = UIBatchPolySprite::PolyCache;

// Compares the four corners in the order every item here uses: right top, right bottom, left
// bottom, left top. The tolerance leaves room for the rounding a rotation brings in. want must
// hold at least four entries, as it is indexed without a check.
void ExpectCorners(const Quad& q, const std::vector<Vector2>& want, const std::string& label) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(q.pos[i].x, want[static_cast<size_t>(i)].x, 1e-5f) << label << " corner " << i;
    EXPECT_NEAR(q.pos[i].y, want[static_cast<size_t>(i)].y, 1e-5f) << label << " corner " << i;
  }
}

TEST(UIBatchSpriteItem, CornersFollowThePivotWithAndWithoutRotation) {
  // The anchor is (0, 0), so the named pivot of the 10 × 20 rectangle must land there. With
  // TopLeft the item spans x 0 to 10 and y -20 to 0, y pointing upwards.
  struct Case {
    Pivot pivot;
    std::vector<Vector2> corners;
  } cases[] = {
      {Pivot::Center, {{5, 10}, {5, -10}, {-5, -10}, {-5, 10}}},
      {Pivot::TopLeft, {{10, 0}, {10, -20}, {0, -20}, {0, 0}}},
      {Pivot::BottomRight, {{0, 20}, {0, 0}, {-10, 0}, {-10, 20}}},
  };
  for (const Case& c : cases) {
    Quad q;
    q.UpdatePosition(0, 0, 10, 20, c.pivot);
    ExpectCorners(q, c.corners, "plain");
    Quad r;
    r.UpdatePositionAndRotation(0, 0, 10, 20, c.pivot, engine::Quaternion::identity());
    ExpectCorners(r, c.corners, "identity rotation");
  }
  // A quarter turn about z maps (x, y) to (-y, x), then the anchor is added.
  Quad turned;
  // Worked for the first corner: (10, 0) turns into (0, 10), and adding the anchor (100, 50) gives
  // (100, 60). The second, (10, -20), turns into (20, 10) and ends at (120, 60).
  turned.UpdatePositionAndRotation(Vector2{100, 50}, Vector2{10, 20}, Pivot::TopLeft,
                                   engine::Quaternion::Euler(0, 0, 90));
  ExpectCorners(turned, {{100, 60}, {120, 60}, {120, 50}, {100, 50}}, "quarter turn");
}

class BatchSpriteTest : public KitTest {
 protected:
  BatchSpriteTest() : KitTest(160, 120) {}

  // The position in this list is the index that batches resolve names to: note_red 0, note_blue 1,
  // the strips 2 to 4. Each sprite has its own colour, so one pixel of a drawn frame tells which
  // sprite covers it.
  UIAtlas* NotesAtlas() {
    return MakeAtlas("notes", 64, 32,
                     {{"note_red", Rect(0, 0, 16, 16), {230, 40, 40, 255}},
                      {"note_blue", Rect(16, 0, 16, 16), {50, 80, 230, 255}},
                      {"strip_a", Rect(32, 0, 8, 32), {40, 200, 60, 255}},
                      {"strip_b", Rect(40, 0, 8, 32), {200, 200, 40, 255}},
                      {"strip_c", Rect(48, 0, 8, 32), {40, 200, 200, 255}}});
  }
  template <class T>
  T* MakeBatch(UIAtlas* atlas, int32_t maxCount, std::vector<std::string> names, std::string prefix = "") {
    // The fields are filled in before Reset, which builds the full names and indexes from them and
    // makes the pool. The object has no panel as parent, because a batch's items reach the screen
    // through a sorter.
    T* batch = engine::GameObject::Create("Batch")->AddComponent<T>();
    batch->Atlas = atlas;
    batch->SpriteMaxCount = maxCount;
    batch->SpriteNames = std::move(names);
    batch->SpriteNamePrefix = std::move(prefix);
    batch->Reset();
    return batch;
  }
  UIBatchSpriteSorter* MakeSorter(UIPanel* panel, UIAtlas* atlas, int32_t rectangles, bool sorting) {
    auto* go = engine::GameObject::Create("Sorter", panel->transform());
    auto* sorter = go->AddComponent<UIBatchSpriteSorter>();
    sorter->Atlas = atlas;
    // The limit counts quads, not vertices: 500 here becomes a vertex capacity of 2000.
    sorter->RectangleMaxNum = rectangles;
    sorter->IsSorting = sorting;
    return sorter;
  }
};

TEST_F(BatchSpriteTest, NamesTakeThePrefixAndMissingSpritesGiveTheZeroRectangle) {
  UIAtlas* atlas = NotesAtlas();
  // The prefix turns "gone" into a name the atlas lacks, which gives index -1 and later an empty
  // rectangle instead of an error. For note_blue the coordinates are x 16 / 64 = 0.25, y 1 - 16 /
  // 32 = 0.5, width 16 / 64 = 0.25 and height 16 / 32 = 0.5.
  auto* batch = MakeBatch<UIBatchSprite>(atlas, 4, {"red", "blue", "gone"}, "note_");
  EXPECT_EQ(batch->SpriteNamesFinished[0], "note_red");
  EXPECT_EQ(batch->SpriteIndexes[1], 1);
  EXPECT_EQ(batch->SpriteIndexes[2], -1);
  // Pixels to texture coordinates, y flipped: (16, 0, 16, 16) of 64 × 32.
  EXPECT_EQ(batch->GetSpriteUV(1), Rect(0.25f, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(batch->GetSpriteUV(2), Rect());
  // The 16 widens the 16-pixel red sprite to 32 pixels without moving its left edge, so the width
  // is 32 / 64 = 0.5.
  EXPECT_EQ(batch->CalcSpriteUV(0, 0, 16, 0, 0), Rect(0, 0.5f, 0.5f, 0.5f));

  auto* plain = MakeBatch<UIBatchSprite>(atlas, 1, {"note_red"});
  EXPECT_EQ(plain->SpriteNamesFinished[0], "note_red");

  // A new atlas changes the indexes but not the precomputed rectangles.
  batch->UVSets = {{1, 0, 0, 0, 0, {}}};
  // Works out the set's rectangle from name 1 in the atlas of this moment, which is why the set
  // still holds the old quarter-width rectangle after the change of atlas below.
  batch->ResetUVSets();
  UIAtlas* other = MakeAtlas("other", 16, 16, {{"note_blue", Rect(0, 0, 16, 16), {0, 0, 0, 255}}});
  // The return value is the atlas that was replaced. In the new one note_blue is the first sprite,
  // so its index goes from 1 to 0.
  EXPECT_EQ(batch->ChangeAtlas(other), atlas);
  EXPECT_EQ(batch->SpriteIndexes[1], 0);
  EXPECT_EQ(batch->UVSets[0].UV, Rect(0.25f, 0.5f, 0.25f, 0.5f));
}

TEST_F(BatchSpriteTest, ItemsAreMadeOnceAndKeepTheirTextureCoordinatesBetweenFrames) {
  auto* batch = MakeBatch<UIBatchSprite>(NotesAtlas(), 3, {"note_red", "note_blue"});
  std::vector<UIBatchSprite::IBatchSpritable*> first;
  for (int i = 0; i < 3; ++i) {
    auto* q = static_cast<Quad*>(batch->RenderSprite(i));
    // The three items get sprites 0, 1, 0. Their first corner is on the right side, so its x is 16
    // / 64 = 0.25 for red and 32 / 64 = 0.5 for blue, the two values looked for in the second
    // frame.
    q->UpdateUV(*batch, i % 2);
    first.push_back(q);
  }
  // Takes all items back, so the full count of three can be drawn again without passing the limit.
  batch->BeginUpdate();
  EXPECT_EQ(batch->SpriteRenderCount(), 0);
  for (int i = 0; i < 3; ++i) {
    auto* q = static_cast<Quad*>(batch->RenderSprite(7));
    // Compares addresses: the order in which items come back does not matter, only that each is
    // one of the first three.
    EXPECT_NE(std::find(first.begin(), first.end(), q), first.end()) << "a new item was made";
    EXPECT_EQ(q->Order(), 7);
    // The index travels with the coordinates it describes.
    EXPECT_EQ(q->uv[0].x, q->sprIdx == 0 ? 0.25f : 0.5f);
  }
}

TEST_F(BatchSpriteTest, TheItemBeyondSpriteMaxCountFailsAndTheOthersStillDraw) {
  auto* batch = MakeBatch<UIBatchSprite>(NotesAtlas(), 20, {"note_red"});
  for (int i = 0; i < 20; ++i) batch->RenderSprite(i);
  try {
    // The twenty-first request must throw without disturbing the count, which the message still
    // gives as 20, so the list below receives the twenty good items.
    batch->RenderSprite(20);
    FAIL() << "no overflow";
  } catch (const Ext::Collection::OverflowException& e) {
    EXPECT_STREQ(e.what(), "ERROR: FixedPool.Add() failed. capacity = 20, count = 20");
  }
  std::vector<UIBatchSprite::IBatchSpritable*> list;
  batch->EndUpdate(list);
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(list[19]->Order(), 19);

  auto* broken = engine::GameObject::Create("Broken")->AddComponent<UIBatchSprite>();
  broken->SpriteMaxCount = 0;
  // A batch with room for nothing is refused by Reset, before an item is asked for.
  EXPECT_THROW(broken->Reset(), Ext::Collection::InvalidOperationException);
}

TEST_F(BatchSpriteTest, TheSorterOrdersByKeyStablyOnlyWhenSorting) {
  MakeRoot();
  UIPanel* panel = MakePanel();
  UIAtlas* atlas = NotesAtlas();
  auto* batch = MakeBatch<UIBatchSprite>(atlas, 8, {"note_red"});
  for (bool sorting : {true, false}) {
    UIBatchSpriteSorter* sorter = MakeSorter(panel, atlas, 500, sorting);
    EXPECT_EQ(sorter->CalcVertexCapacity(), 2000);
    RunFrames(1);
    batch->BeginUpdate();
    // Items told apart by their x; keys 20, 10, 30 and two equal keys 5.
    const int keys[] = {20, 10, 30, 5, 5};
    // Each item's x is its place in the drawing order, so the written vertices show where every
    // item went. The two items with key 5 have x 3 and 4 and must keep that order for the sort to
    // count as stable.
    for (int i = 0; i < 5; ++i)
      static_cast<Quad*>(batch->RenderSprite(keys[i]))
          ->UpdatePosition(static_cast<float>(i), 0, 1, 1, Pivot::TopLeft);
    // The sorter opens its frame before the batch hands over its items and closes it after them,
    // the same order as in a played frame.
    sorter->BeginUpdate();
    batch->EndUpdate(sorter->UpdateRenderingOrder());
    sorter->EndUpdate();
    KitList<engine::Vector3> v;
    KitList<Vector2> u;
    KitList<Color32> c;
    sorter->OnFill(v, u, c);
    ASSERT_EQ(v.size(), 20);
    std::vector<int> written;
    // Vertex 3 of a quad is its left top corner, which lies on the anchor with this pivot, so its
    // x is the item's number.
    for (int i = 0; i < 5; ++i) written.push_back(static_cast<int>(v[i * 4 + 3].x));
    if (sorting)
      EXPECT_EQ(written, (std::vector<int>{3, 4, 1, 0, 2}));  // keys 5, 5, 10, 20, 30
    else
      EXPECT_EQ(written, (std::vector<int>{0, 1, 2, 3, 4}));
    // Keeps the next pass from sharing the panel with this pass's sorter.
    engine::Object::Destroy(sorter->gameObject());
  }
}

TEST_F(BatchSpriteTest, OnlyANonEmptyListMarksTheSorterChangedWhenEmptied) {
  MakeRoot();
  UIPanel* panel = MakePanel();
  UIAtlas* atlas = NotesAtlas();
  UIBatchSpriteSorter* sorter = MakeSorter(panel, atlas, 4, false);
  auto* batch = MakeBatch<UIBatchSprite>(atlas, 2, {"note_red"});
  RunFrames(1);
  EXPECT_FALSE(sorter->isChanged());
  // Emptying an empty list changes nothing on the screen, so no rebuild is asked for.
  sorter->BeginUpdate();
  EXPECT_FALSE(sorter->isChanged());
  batch->RenderSprite(0);
  batch->EndUpdate(sorter->UpdateRenderingOrder());
  EXPECT_TRUE(sorter->isChanged());
  RunFrames(1);
  EXPECT_FALSE(sorter->isChanged());
  sorter->BeginUpdate();
  // Here the list held one item. Dropping it has to ask for a rebuild even if nothing is drawn
  // afterwards, or the old quad would stay in the mesh.
  EXPECT_TRUE(sorter->isChanged());
}

TEST_F(BatchSpriteTest, StripsWriteTheirQuadsWithOneOrOwnTextureCoordinates) {
  MakeRoot();
  UIPanel* panel = MakePanel();
  UIAtlas* atlas = NotesAtlas();
  UIBatchSpriteSorter* sorter = MakeSorter(panel, atlas, 8, false);
  RunFrames(1);
  // Three sets give each quad its own texture coordinates; one set is shared by all three quads.
  for (int32_t uvCapacity : {3, 1}) {
    auto* go = engine::GameObject::Create("Strips");
    auto* strips = go->AddComponent<UIBatchPolySprite>();
    strips->Atlas = atlas;
    strips->SpriteMaxCount = 2;
    strips->QuadCapacity = 3;
    strips->UVCapacity = uvCapacity;
    strips->Reset();
    Strip* s = strips->RenderPoly(0);
    s->start = 0;
    s->count = 3;
    // Each vertex has its own index as x, so a misplaced one shows up by its value. The coordinate
    // loop below runs to uv.size() because that length follows UVCapacity.
    for (int i = 0; i < 12; ++i) s->pos[static_cast<size_t>(i)] = {static_cast<float>(i), 0};
    for (size_t i = 0; i < s->uv.size(); ++i) s->uv[i] = {static_cast<float>(i) / 16, 0};
    Strip* empty = strips->RenderPoly(1);
    // count is the end of the range and not its length: 0 and 3 write quads 0, 1 and 2, while 2
    // and 2 write none. The totals below therefore stay at 12 vertices.
    empty->start = 2;
    empty->count = 2;
    sorter->BeginUpdate();
    strips->EndUpdate(sorter->UpdateRenderingOrder());
    KitList<engine::Vector3> v;
    KitList<Vector2> u;
    KitList<Color32> c;
    sorter->OnFill(v, u, c);
    ASSERT_EQ(v.size(), 12);
    ASSERT_EQ(u.size(), 12);
    ASSERT_EQ(c.size(), 12);
    EXPECT_EQ(v[11].x, 11);
    // Quad 2's first vertex: its own set with three sets, the first set's with one.
    EXPECT_EQ(u[8].x, uvCapacity == 3 ? 8.0f / 16 : 0.0f);
    EXPECT_EQ(c[5], Color32(255, 255, 255, 255));
  }
}

// The play's road for its note sorter: strips appended first, notes after,
// so the strips lie under the notes with sorting off; one draw call for both.
class PlayFieldTest : public BatchSpriteTest {
 protected:
  void SetUpField(int32_t notes, int32_t strips) {
    MakeRoot();
    panel_ = MakePanel();
    UIAtlas* atlas = NotesAtlas();
    // A strip takes up to three quads, so 16 notes and 4 strips need 16 + 4 * 3 = 28 rectangles.
    sorter_ = MakeSorter(panel_, atlas, notes + strips * 3, false);
    notes_ = MakeBatch<UIBatchSprite>(atlas, notes, {"note_red", "note_blue"});
    auto* go = engine::GameObject::Create("Strips");
    strips_ = go->AddComponent<UIBatchPolySprite>();
    strips_->Atlas = atlas;
    strips_->SpriteMaxCount = strips;
    strips_->QuadCapacity = 3;
    strips_->UVCapacity = 3;
    strips_->SpriteNames = {"strip_a", "strip_b", "strip_c"};
    // Set i points at strip name i. The sets must be in place before Reset, which fills in the UV
    // rectangles that DrawStrip reads.
    strips_->UVSets = {{0, 0, 0, 0, 0, {}}, {1, 0, 0, 0, 0, {}}, {2, 0, 0, 0, 0, {}}};
    strips_->Reset();
  }
  void DrawStrip(float x, float y0, float y1) {
    Strip* s = strips_->RenderPoly(0);
    s->start = 0;
    s->count = 3;
    // Cuts the strip into three equal parts from the bottom up, y0 being the lower end: -40 to 40
    // gives the edges -40, -13.3, 13.3 and 40. Part 0 shows strip_a at the bottom and part 2 shows
    // strip_c at the top.
    const float ys[4] = {y0, y0 + (y1 - y0) / 3, y0 + 2 * (y1 - y0) / 3, y1};
    for (int q = 0; q < 3; ++q) {
      Quad tmp;
      // The pivot is the middle of the top edge, hence the upper bound ys[q + 1] as the anchor.
      tmp.UpdatePosition(x, ys[q + 1], 10, ys[q + 1] - ys[q], Pivot::Top);
      const Rect r = strips_->UVSets[static_cast<size_t>(q)].UV;
      for (int k = 0; k < 4; ++k) s->pos[static_cast<size_t>(4 * q + k)] = tmp.pos[k];
      // The coordinates must follow the corner order of pos, right top first and left top last, or
      // the picture would come out mirrored or twisted.
      s->uv[static_cast<size_t>(4 * q + 0)] = {r.xMax(), r.yMax()};
      s->uv[static_cast<size_t>(4 * q + 1)] = {r.xMax(), r.yMin()};
      s->uv[static_cast<size_t>(4 * q + 2)] = {r.xMin(), r.yMin()};
      s->uv[static_cast<size_t>(4 * q + 3)] = {r.xMin(), r.yMax()};
    }
  }
  void DrawNote(float x, float y, int32_t spr) {
    auto* q = static_cast<Quad*>(notes_->RenderSprite(0));
    q->UpdatePosition(x, y, 16, 8, Pivot::Center);
    // A reused item still has the coordinates of its last sprite, so they are written again only
    // when the sprite differs.
    if (q->sprIdx != spr) q->UpdateUV(*notes_, spr);
  }
  void BeginFrame() {
    // Both batches have to be restarted each frame; otherwise their items would pile up until the
    // pool's limit throws.
    sorter_->BeginUpdate();
    strips_->BeginUpdate();
    notes_->BeginUpdate();
  }
  void EndFrame() {
    // The batches append to one shared list, and with sorting off the order of these two calls
    // alone decides what lies on top. The frame run at the end lets the panel draw the result.
    auto& list = sorter_->UpdateRenderingOrder();
    strips_->EndUpdate(list);
    notes_->EndUpdate(list);
    sorter_->EndUpdate();
    RunFrames(1);
  }

  UIPanel* panel_ = nullptr;
  UIBatchSpriteSorter* sorter_ = nullptr;
  UIBatchSprite* notes_ = nullptr;
  UIBatchPolySprite* strips_ = nullptr;
};

TEST_F(PlayFieldTest, StripsAndNotesAreOneDrawCallWithTheStripsUnderTheNotes) {
  SetUpField(16, 4);
  RunFrames(1);
  // The second frame is drawn with items taken back from the first, so the picture also checks
  // reuse.
  for (int frame = 0; frame < 2; ++frame) {
    BeginFrame();
    // Notes drawn before the strips still lie above them.
    for (int lane = 0; lane < 4; ++lane) DrawNote(-45.0f + 30 * lane, 0, lane % 2);
    for (int lane = 0; lane < 4; ++lane) DrawStrip(-45.0f + 30 * lane, -40, 40);
    // A fifth note, blue, in the leftmost lane above its red one.
    DrawNote(-45, 25, 1);
    EndFrame();
  }
  ASSERT_EQ(panel_->drawCalls().size(), 1);
  auto frame = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_TRUE(frame);
  // Device pixel = kit position + screen centre (80, 60), y upwards.
  EXPECT_EQ(frame->GetPixel(80 - 45, 60), Color32(230, 40, 40, 255));        // a red note over strip b
  // Six units right of the lane's centre is outside the strip, 5 to each side, but inside the
  // note, 8 to each side.
  EXPECT_EQ(frame->GetPixel(80 - 45 + 6, 60), Color32(230, 40, 40, 255));    // past the strip's edge
  // The second lane is at x -15, and y 30 lies in the top third, which runs from 13.3 to 40.
  EXPECT_EQ(frame->GetPixel(80 - 15, 60 + 30), Color32(40, 200, 200, 255));  // top part of a strip: c
  EXPECT_EQ(frame->GetPixel(80 - 15, 60 - 30), Color32(40, 200, 60, 255));   // bottom part: a
  EXPECT_EQ(frame->GetPixel(80 - 45, 60 + 25), Color32(50, 80, 230, 255));   // the blue note
  EXPECT_EQ(frame->GetPixel(2, 2), Color32(0, 0, 0, 255));
  engine::render_test::ExpectMatchesReference(*frame,
                                              engine::render_test::ReferencePath(__FILE__, "sorter_two_batches.png"));
}

// A sorter emptied after a frame of notes fills no vertices: its mesh keeps
// no quad with an area and the picture shows none of the notes.
TEST_F(PlayFieldTest, AnEmptiedSorterLeavesNoGhostQuads) {
  SetUpField(16, 4);
  RunFrames(1);
  BeginFrame();
  for (int lane = 0; lane < 4; ++lane) DrawNote(-45.0f + 30 * lane, 0, lane % 2);
  EndFrame();
  auto before = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_TRUE(before);
  // Proves that the notes were visible first; without it, the black pixels at the end would mean
  // little.
  ASSERT_EQ(before->GetPixel(80 - 45, 60), Color32(230, 40, 40, 255));
  for (int frame = 0; frame < 2; ++frame) {  // both of the draw call's meshes
    BeginFrame();
    EndFrame();
  }
  for (int32_t i = 0; i < panel_->drawCalls().size(); ++i) {
    const engine::Mesh* mesh = panel_->drawCalls()[i]->shownMesh();
    if (mesh == nullptr) continue;
    const auto& v = mesh->vertices();
    // The mesh may keep its vertex arrays, but the corners of each quad must then coincide so that
    // it covers no pixel. An empty array passes as well.
    for (size_t q = 0; q + 3 < v.size(); q += 4)
      EXPECT_TRUE(v[q] == v[q + 1] && v[q] == v[q + 2] && v[q] == v[q + 3]) << "quad " << q / 4;
  }
  auto after = engine::RenderPipeline::device()->ReadPixels();
  ASSERT_TRUE(after);
  for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(after->GetPixel(80 - 45 + 30 * lane, 60), Color32(0, 0, 0, 255)) << lane;
}

TEST_F(PlayFieldTest, SteadyFramesOf2000ItemsAllocateNothing) {
  // 1400 notes and 200 strips of three quads make the 2000 items.
  SetUpField(1400, 200);
  RunFrames(1);
  auto frameOf = [&](int frame) {
    BeginFrame();
    // Positions depend on the frame number, so every frame has new geometry to write and cannot
    // pass by skipping the work.
    for (int i = 0; i < 200; ++i) DrawStrip(-70.0f + static_cast<float>((i + frame) % 14) * 10, -50, 50);
    for (int i = 0; i < 1400; ++i)
      DrawNote(-70.0f + static_cast<float>(i % 14) * 10, -50.0f + static_cast<float>((i / 14 + frame) % 100), i % 2);
    EndFrame();
  };
  // Three frames let the buffers grow to their working size. The counter starts after them, so it
  // sees just the ten steady frames.
  for (int frame = 0; frame < 3; ++frame) frameOf(frame);
  engine::test::AllocationCounter counter;
  for (int frame = 3; frame < 13; ++frame) frameOf(frame);
  EXPECT_EQ(counter.Count(), 0);
  EXPECT_EQ(panel_->drawCalls().size(), 1);
}

}  // namespace
}  // namespace gn
