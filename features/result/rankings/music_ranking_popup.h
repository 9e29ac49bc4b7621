#pragma once
// The full ranking of one song ("Custom/Popup_Music_Ranking"): the song's
// album tile over a scrolling list of rows, one tappable `MusicRankingItem`
// per ranking row. Also the frame the record popups share: the notice frame
// grown to a size, title on top, X in the corner, OK at the bottom.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "app/ui/popup.h"
#include "engine/ui/selectable.h"
#include "features/result/rankings/ranking_item.h"
#include "features/select_music/views/album_item_view.h"

namespace engine {
class ScrollRect;
}

namespace gn {

class MusicRankingPopup;

class MusicRankingItem : public engine::ComponentOf<MusicRankingItem, View> {
 public:
  using Callback = std::function<void(engine::GameObject* row)>;

  // The first call clones the row template under the holder and binds the
  // button to `callback`; later calls only refresh the row.
  void SetItem(const RankingItem::Params& p, Callback callback);
  bool IsInstantiate() const { return isInstantiate; }

  void VisitRefs(engine::RefVisitor& v) override { v(button, item); }

  engine::Ref<engine::Button> button;
  // The row template, then the row made from it.
  engine::Ref<RankingItem> item;
  bool isInstantiate = false;
};

struct MusicRankingPopupParams : Popup::Params {
  AlbumItemView::Params musicParam;
  std::vector<RankingItem::Params> itemParams;
  std::function<void(MusicRankingPopup* popup, engine::GameObject* row)> itemClickedCallback;
};

class MusicRankingPopup : public engine::ComponentOf<MusicRankingPopup, Popup> {
 public:
  static constexpr std::string_view kResource = "Custom/Popup_Music_Ranking";
  using Params = MusicRankingPopupParams;

  void OnBuild() override;
  void CreateRankingItems();
  const std::vector<engine::Ref<MusicRankingItem>>& Items() const { return musicRankingItems; }

  void VisitRefs(engine::RefVisitor& v) override;

  engine::Ref<AlbumItemView> album;
  engine::Ref<engine::RectTransform> ranking;  // the list's content
  engine::Ref<engine::ScrollRect> scroll;
  float itemSpace = 95;
  engine::Ref<MusicRankingItem> musicRankingItem;  // the row template
  std::vector<engine::Ref<MusicRankingItem>> musicRankingItems;

 private:
  std::vector<RankingItem::Params> itemParams_;
  std::function<void(MusicRankingPopup*, engine::GameObject*)> itemClickedCallback_;
};

// The notice frame on `root` grown to `size`, title at the top, X at the
// top right, OK at the bottom and no message lines.
void BuildRecordPopupFrame(engine::GameObject& root, Popup& popup, engine::Vector2 size);
// The album tile from its registered template under `parent`; none without it.
AlbumItemView* MakeAlbumTile(engine::GameObject& parent, const engine::ui::Place& place, float scale);

// Registers the popup.
void RegisterMusicRankingTemplates();

}  // namespace gn
