// The album tiles built from their templates: stars only for a cleared song,
// the league score and bonus tag, the lock tile's days, and the records lent
// cleared.

#include "features/select_music/views/album_item_view.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/engine.h"
#include "engine/scene/resources.h"
#include "features/select_music/views/select_music_templates.h"

namespace gn {
namespace {

using N = SelectMusicTemplateNames;

// Builds real tiles from the registered list templates and checks them through their public parts
// after Refresh.
class AlbumTileTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterSelectMusicListTemplates(); }
  template <class T>
  T* Make(const char* path) {
    // The path has to be one that SetUp registered. The copy is switched on before its component
    // is handed out; the test gets a plain pointer and does not own it.
    engine::GameObject* made = engine::Object::Instantiate(engine::Resources::Load(path));
    made->SetActive(true);
    return made->GetComponent<T>();
  }
  static std::vector<bool> Shown(const AlbumItemView& tile) {
    std::vector<bool> out;
    // Reads each star's own switch, not its visibility in the hierarchy, so a star left on under a
    // hidden base would still be reported.
    for (const auto& star : tile.stars) out.push_back(star->gameObject()->activeSelf());
    return out;
  }
  // As a member, the engine exists before SetUp registers the templates and lasts until the test
  // is over.
  engine::ManualEngine engine_{60};
};

TEST_F(AlbumTileTest, StarsShowOnlyForACleanedSongWithTheDifficultysPicture) {
  auto* tile = Make<AlbumItemView>(N::kAlbumItem);
  AlbumItemView::Params& p = tile->GetParam();
  p.musicName = "Song";
  // Three earned stars with the clear flag off show that the flag alone holds them back.
  p.starCount = 3;
  p.difficult = 2;
  p.isCleared = false;
  tile->Refresh(p);
  EXPECT_EQ(Shown(*tile), (std::vector<bool>{false, false, false})) << "not cleared: no stars";
  EXPECT_EQ(tile->musicName->text(), "Song");

  // The record is not borrowed again, so the name and difficulty 2 carry over from the first draw.
  p.starCount = 2;
  p.isCleared = true;
  tile->Refresh(p);
  EXPECT_EQ(Shown(*tile), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(tile->stars[0]->sprite(), tile->starSprites[2]);
  EXPECT_EQ(tile->stars[1]->sprite(), tile->starSprites[2]);

  tile->Refresh(p, true);
  EXPECT_FALSE(tile->StarBase()->activeSelf());
  EXPECT_EQ(Shown(*tile), (std::vector<bool>{false, false, false}));

  // Borrowing again empties the record that p refers to as well, so p's old values are gone from
  // here on.
  AlbumItemView::Params& again = tile->GetParam();
  EXPECT_EQ(&again, &p) << "one record, lent again";
  EXPECT_TRUE(again.musicName.empty());
  EXPECT_EQ(again.starCount, 0);
  EXPECT_FALSE(again.isCleared);
}

TEST_F(AlbumTileTest, TheLeagueTileShowsTheScoreAndTheBonusTag) {
  auto* tile = Make<AlbumNovaItemView>(N::kAlbumNovaItem);
  struct Case {
    int64_t score;
    int32_t addScore;
    const char* scoreText;
    bool tag;
  };
  // One tile goes through the cases in turn, so the tag switches from hidden to shown. A score of
  // 0 still prints "0", and 1 is the smallest bonus that shows the tag.
  for (const Case& c : {Case{1234567, 0, "1,234,567", false}, Case{0, 5, "0", true}, Case{999, 1, "999", true}}) {
    SCOPED_TRACE(c.scoreText);
    AlbumNovaItemView::Params& p = tile->GetParam();
    p.score = c.score;
    p.addScore = c.addScore;
    // Has to be set on each pass because GetParam resets it to 0; slot 4 picks the fifth tag
    // picture.
    p.index = 4;
    tile->Refresh(p);
    EXPECT_EQ(tile->score->text(), c.scoreText);
    EXPECT_EQ(tile->tagObject->activeSelf(), c.tag);
    if (!c.tag) {
      EXPECT_FALSE(tile->tagAnimation->isPlaying());
      continue;
    }
    EXPECT_EQ(tile->addScore->text(), "+" + std::to_string(c.addScore) + "<size=14><b> %</b></size>");
    EXPECT_EQ(tile->tagImage->sprite(), tile->tagSprites[4]);
    EXPECT_TRUE(tile->tagAnimation->isPlaying());
  }
}

TEST_F(AlbumTileTest, TheLockTileShowsDaysOneToSeven) {
  auto* tile = Make<AlbumLockView>(N::kAlbumLock);
  AlbumLockView::Params& p = tile->GetParam();
  p.day = 3;
  p.addScore = 2;
  tile->Refresh(p);
  EXPECT_EQ(tile->dayText->text(), "3DAY");
  EXPECT_TRUE(tile->tagObject->activeSelf());
  EXPECT_EQ(tile->tagImage->sprite(), tile->tagSprites[2]);
  EXPECT_EQ(tile->circleImage->sprite(), tile->circleSprites[2]);
  EXPECT_FALSE(tile->lightAnimation->isPlaying()) << "no animation on days 1 to 5";
  EXPECT_FALSE(tile->tagAnimation->isPlaying());

  // The expected text is the one day 3 left behind, which shows that Refresh returned before
  // writing anything.
  p.day = 8;
  tile->Refresh(p);
  EXPECT_EQ(tile->dayText->text(), "3DAY") << "day 8 changes nothing";

  p.day = 7;
  tile->Refresh(p);
  EXPECT_EQ(tile->dayText->text(), "7DAY");
  EXPECT_TRUE(tile->lightAnimation->IsPlaying("add_score2"));
  EXPECT_TRUE(tile->tagAnimation->isPlaying());

  // The light is still playing the day 7 clip, so this also checks the change from one clip to the
  // other.
  p.day = 6;
  tile->Refresh(p);
  EXPECT_TRUE(tile->lightAnimation->IsPlaying("add_score1"));

  // The day stays 6, which would play the clips, so the bonus of 0 must be tested before the day.
  p.addScore = 0;
  tile->Refresh(p);
  EXPECT_FALSE(tile->tagObject->activeSelf());
  EXPECT_FALSE(tile->lightAnimation->isPlaying());
  EXPECT_EQ(tile->GetParam().day, 6) << "the lock tile lends its record as it was";
}

TEST_F(AlbumTileTest, TheCoverAlphaAndItsTextureOnDestruction) {
  auto* tile = Make<AlbumItemView>(N::kAlbumItem);
  auto texture = std::make_shared<engine::Texture>(4, 4);
  std::weak_ptr<engine::Texture> watch = texture;
  // Moving the pointer leaves the test without a strong reference, so the weak one can only expire
  // once the tile lets go.
  tile->album->SetTexture(std::move(texture));
  tile->SetAlbumAlpha(0.25f);
  EXPECT_FLOAT_EQ(tile->AlbumAlpha(), 0.25f);
  engine::Object::DestroyImmediate(tile->gameObject());
  engine_.RunFrames(1);
  EXPECT_TRUE(watch.expired()) << "the cover's texture is let go";

  auto* bare = Make<AlbumItemView>(N::kAlbumItem);
  // Only the cover's object is destroyed. The tile lives on, and its Ref to the cover then reads
  // as empty.
  engine::Object::DestroyImmediate(bare->album->gameObject());
  EXPECT_FLOAT_EQ(bare->AlbumAlpha(), 1.0f) << "no cover reads as opaque";
  bare->SetAlbumAlpha(0);
  EXPECT_FLOAT_EQ(bare->AlbumAlpha(), 1.0f);
}

}  // namespace
}  // namespace gn
