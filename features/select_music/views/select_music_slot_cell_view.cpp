/*
 * Draws one recycled row of the music list as an open or closed folder header, a song, or a league
 * day. SetSlot gives the cell its own copies of the four parts on the first call, then
 * RefreshCellView asks the event listener for the record of dataIndex and shows the part its type
 * calls for. Each part's Refresh keeps the code and callback its buttons need later, so a tap on a
 * heart works without the record. Row clicks go through one button at a time, chosen by UseButton.
 */
#include "features/select_music/views/select_music_slot_cell_view.h"

#include <string>

#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/time/time.h"
#include "engine/ui/animation.h"
#include "engine/ui/selectable.h"
#include "features/account/login/login_control.h"
#include "features/settings/setting.h"
#include "foundation/format.h"
#include "foundation/string_extension.h"
#include "play/session/game_control.h"

namespace gn {
namespace {

void SetActive(engine::GameObject* object, bool on) {
  if (object && object->activeSelf() != on) object->SetActive(on);
}
template <class C>
void SetActive(const engine::Ref<C>& part, bool on) {
  if (!part) return;
  // Chosen at compile time: a Ref to a GameObject switches that object, while a component switches
  // the object it sits on.
  if constexpr (std::is_same_v<C, engine::GameObject>)
    SetActive(part.get(), on);
  else
    SetActive(part->gameObject(), on);
}
void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text && text->text() != value) text->SetText(value);
}
// A number in plain decimal, written into the text only when it changed.
void SetNumber(const engine::Ref<engine::Text>& text, int64_t value) {
  if (!text) return;
  // The longest value, -9223372036854775808, takes 20 characters and a terminator, so 24 bytes are
  // enough.
  char buffer[24];
  const int n = std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  SetText(text, std::string_view(buffer, static_cast<size_t>(n)));
}

// Heart clip 0 when the mark was just set, 1 when cleared; not played while
// favourites come first (the list is about to be rebuilt).
void PlayHeart(const engine::Ref<engine::Animation>& anim, bool becameFavorite) {
  if (!anim) return;
  const std::string& clip = becameFavorite ? std::string("favorite_on") : std::string("favorite_off");
  // Both callers run their callback before this, so the sort mode is read as the callback left it.
  if (LoginControl::IsFavoriteSort()) return;
  anim->Rewind(clip);
  anim->Play(clip);
}

}  // namespace

// ---- folder header

void SelectMusicFoldingView::Param::Dispose() {
  // The group's name, code, favourite mark, play count and callback are not touched here; the
  // cell's Param::Dispose resets those itself.
  emblemPath.reset();
  difficult = 0;
  starCount.clear();
  playListHeader.clear();
  playListCount = 0;
}

void SelectMusicFoldingView::Refresh(const Param& p) {
  if (emblem) {
    // One target for the cell's life: a recycled header redraws without
    // allocating, and a new picture cancels the load of the row before. The
    // locked folder (no emblem) shows the lock picture at its own size.
    if (!emblemTarget_) emblemTarget_ = std::make_shared<RawImageTextureTarget>(emblem.get());
    if (auto* rect = dynamic_cast<engine::RectTransform*>(emblem->transform())) {
      // The size is remembered on the first draw, before a lock picture can change it. Without it,
      // a header recycled from the locked folder would draw the next emblem at the lock's size.
      if (!emblemSize_) emblemSize_ = rect->sizeDelta();
      if (p.emblemPath) rect->SetSizeDelta(*emblemSize_);
    }
    URLsControl::SetCdnTexture(emblemTarget_, p.emblemPath.get(), lockTexture, {}, !p.emblemPath, true, {});
  }
  if (star && p.difficult >= 0 && static_cast<size_t>(p.difficult) < starSprites.size())
    star->SetSprite(starSprites[static_cast<size_t>(p.difficult)]);
  SetText(starCount, p.starCount);
  SetText(groupName, p.groupName);
  SetText(playListHeader, p.playListHeader);
  SetNumber(playListCount, p.playListCount);
  SetNumber(playCount, p.playCount);
  // Kept for OnFavorite, which runs on a tap with no record at hand. The mark must be stored
  // before UpdateFavorite reads it.
  groupCode_ = p.groupCode;
  isFavorite_ = p.isFavorite;
  callbackEvent_ = p.callbackEvent;
  UpdateFavorite();
}

void SelectMusicFoldingView::UpdateFavorite() {
  for (const auto& object : favoriteObjs) SetActive(object, isFavorite_);
}

void SelectMusicFoldingView::Awake() {
  // This copy's own heart button (a copy starts without listeners).
  if (!favoriteButton) return;
  // The listener holds a Ref instead of a bare this, so a click arriving after the folder is gone
  // finds null and does nothing.
  engine::Ref<SelectMusicFoldingView> self(this);
  favoriteButton->onClick().AddListener([self] {
    if (SelectMusicFoldingView* folder = self.get()) folder->OnFavorite();
  });
}

void SelectMusicFoldingView::OnFavorite() {
  // Flipped first, so the hearts, the callback and the clip all work from the new state.
  isFavorite_ = !isFavorite_;
  UpdateFavorite();
  if (callbackEvent_) callbackEvent_(isFavorite_ ? EVENT::FavoriteON : EVENT::FavoriteOFF, groupCode_);
  PlayHeart(animHeart, isFavorite_);
}

void SelectMusicFoldingView::OnDestroy() {
  emblemTarget_.reset();
  View::OnDestroy();
}

// ---- song item

void SelectMusicItemView::Params::Dispose() {
  // In place, so that refilling a lent record reuses the texts' storage.
  musicCode = 0;
  // Refresh reads a missing function as not selected.
  isSelectedFunc = nullptr;
  albumInfoViewTime = 0;
  isMission = isChallenge = isLocked = false;
  for (std::string* text : {&musicNameHeader, &albumNameHeader, &trackNumberHeader, &releaseDateHeader,
                            &musicTypeHeader, &missionText, &albumNameText, &challengeText})
    text->clear();
  trackNumber = 0;
  releaseData = DateTime();
  musicType.clear();
  challengeCount = 0;
  isAnniversary = false;
  albumPath.reset();
  itemParams.Dispose();
  callbackEvent = nullptr;
  isFavorite = false;
  playCount = 0;
}

void SelectMusicItemView::AlbumInfoObject::SetView(bool isEnable, bool isLeft) {
  SetActive(root, isEnable);
  if (!anim) return;
  if (!isEnable) {
    anim->Stop();
    return;
  }
  // Clip 0 is for the left and clip 1 for the right. If the list is too short for the side asked
  // for, the animation's default clip plays instead.
  const size_t clip = isLeft ? 0 : 1;
  if (clip < clips.size()) {
    // A clip already running is left alone, so showing the panel twice does not start it over.
    if (!anim->IsPlaying(clips[clip])) anim->Play(clips[clip]);
  } else if (!anim->isPlaying()) {
    anim->Play();
  }
}

void SelectMusicItemView::Awake() {
  // This copy's own heart button (a copy starts without listeners).
  if (favoriteButton) {
    engine::Ref<SelectMusicItemView> self(this);
    favoriteButton->onClick().AddListener([self] {
      if (SelectMusicItemView* item = self.get()) item->OnFavorite();
    });
  }
  // Guards the broadcast registration against a second Awake, and tells OnDestroy whether there is
  // a receiver to remove.
  if (listening_) return;
  // The anniversary mark's button: a copied item starts without listeners.
  if (anniversary)
    if (auto* mark = anniversary->GetComponent<engine::Button>()) {
      engine::Ref<SelectMusicItemView> self(this);
      mark->onClick().AddListener([self] {
        if (SelectMusicItemView* item = self.get()) item->OnAnniversary();
      });
    }
  // The receiver is bound to this object itself, so OnDestroy has to remove it with the same key
  // and method, or a later broadcast would call into a destroyed item.
  StringArrayTunnel::Add(kTouchedKey, BroadcastReceiver<BroadcastArray>::Of<&SelectMusicItemView::OnTouched>(this));
  listening_ = true;
}

void SelectMusicItemView::OnDestroy() {
  if (listening_)
    StringArrayTunnel::Remove(kTouchedKey, BroadcastReceiver<BroadcastArray>::Of<&SelectMusicItemView::OnTouched>(this));
  listening_ = false;
  if (lockAlbum) lockAlbum->SetTexture(nullptr);
  lockTarget_.reset();
  View::OnDestroy();
}

void SelectMusicItemView::Update() {
  // A negative delay means no panel is pending. With a delay of 1 and frames of 0.25 s, the values
  // run 0.75, 0.5, 0.25, 0, and the panel opens on the fourth frame; a delay of 0 opens it on the
  // next Update.
  if (albumInfoDelay_ < 0) return;
  albumInfoDelay_ -= engine::Time::deltaTime();
  if (albumInfoDelay_ > 0) return;
  albumInfoDelay_ = -1;
  EnableAlbumInfo();
}

void SelectMusicItemView::Refresh(const Params& p) {
  const bool selected = p.isSelectedFunc && p.isSelectedFunc(p.musicCode);
  if (anim && contentsBaseTransform) {
    // A scale of exactly 1 marks an item at rest. A selected item starts its clip only from there,
    // so a redraw during or after the clip does not replay it; a deselected one is stopped and put
    // back to 1.
    const bool atRest = contentsBaseTransform->localScale().x == 1.0f;
    if (selected && atRest) {
      anim->Rewind();
      anim->Play();
    } else if (!selected && (!atRest || anim->isPlaying())) {
      anim->Stop();
      contentsBaseTransform->SetLocalScale({1, 1, 1});
    }
  }
  ViewAlbumInfo(p, selected);
  if (challengeX) challengeX->SetInteractable(selected);

  // All three overlays go off first because the item may have shown another kind of song before.
  // The branches below then go by priority: mission, challenge, locked, ordinary.
  SetActive(lockBase, false);
  SetActive(missionBase, false);
  SetActive(challengeBase, false);
  // Mission and challenge songs show their tile drawn as cleared.
  auto showCleared = [this, &p] {
    if (!album) return;
    AlbumItemView::Params& shown = album->GetParam();
    // The copy goes into the tile's own record, so the clear flag is forced on there and the
    // caller's record stays as it was.
    shown = p.itemParams;
    shown.isCleared = true;
    SetActive(album, true);
    album->Refresh(shown);
  };
  if (p.isMission) {
    showCleared();
    SetActive(missionBase, true);
    SetText(mission, p.missionText);
  } else if (p.isChallenge && p.challengeCount > 0) {
    showCleared();
    // In a rehearsal the tile is still drawn as cleared, but the challenge overlay stays hidden.
    SetActive(challengeBase, GameControl::SelectedRehearsal() != Rehearsal::REHEARSAL);
    SetText(challenge, p.challengeText);
    // The branch needs a count of at least 1, so this cannot wrap below zero: a count of 1 picks
    // picture 0.
    const size_t sprite = static_cast<size_t>(p.challengeCount - 1);
    if (challengeCountImage && sprite < challengeCountSprites.size())
      challengeCountImage->SetSprite(challengeCountSprites[sprite]);
    SetNumber(challengeCount, p.challengeCount);
    SetText(challengeScoreText, Ext::String::StringExtension::ToCommaSeparatedStringI(GameControl::ChallengeMission::TargetScore, 3));
  } else if (p.isLocked) {
    // The lock overlay has its own cover image, loaded below through its own target, so the
    // ordinary tile is hidden.
    SetActive(album, false);
    SetActive(lockBase, true);
    if (lockAlbum) {
      if (!lockTarget_) lockTarget_ = std::make_shared<RawImageTextureTarget>(lockAlbum.get());
      URLsControl::SetCdnTexture(lockTarget_, p.albumPath.get(), nullptr, {}, false, true, {});
    }
  } else if (album) {
    SetActive(album, true);
    album->Refresh(p.itemParams);
  }

  SetActive(anniversary, p.isAnniversary);
  // On low quality only the animation is dropped; the mark itself still shows.
  SetActive(anniversaryAnim, p.isAnniversary && !Setting::IsLowQuality());
  // Switched on only by a tap in OnFavorite, so a redraw clears it even when the song is a
  // favourite.
  SetActive(favoriteOnObj, false);
  isFavorite_ = p.isFavorite;
  UpdateFavorite();
  SetNumber(playedCountText, p.playCount);
  musicCode_ = p.musicCode;
  callbackEvent_ = p.callbackEvent;
}

void SelectMusicItemView::ViewAlbumInfo(const Params& p, bool isSelect) {
  // Closes the panel and cancels a pending one, so each redraw of a selected item starts the delay
  // afresh and a deselected item is left with none.
  DisableAlbumInfo();
  AlbumInfoObject& info = albumInfoObj;
  SetText(info.musicNameHeader, p.musicNameHeader);
  SetText(info.albumNameHeader, p.albumNameHeader);
  SetText(info.trackNumberHeader, p.trackNumberHeader);
  SetText(info.releaseDateHeader, p.releaseDateHeader);
  SetText(info.musicTypeHeader, p.musicTypeHeader);
  // The titles are drawn only for the selected item, whose panel may show.
  if (!isSelect) return;
  if (info.musicNameText) info.musicNameText->SetText(p.itemParams.musicName);
  if (info.albumNameText) info.albumNameText->SetText(p.albumNameText);
  if (info.trackNumberText) info.trackNumberText->SetText(std::to_string(p.trackNumber));
  // Padded to fixed widths: 7 March 2021 reads "2021-03-07".
  if (info.releaseDateText)
    info.releaseDateText->SetText(
        Format("{0:D4}-{1:D2}-{2:D2}", p.releaseData.Year(), p.releaseData.Month(), p.releaseData.Day()));
  if (info.musicTypeText) {
    std::string types;
    for (const std::string& type : p.musicType) {
      // The separator goes before each type but the first, so two types read "A, B" and an empty
      // list gives an empty text.
      if (!types.empty()) types += ", ";
      types += type;
    }
    info.musicTypeText->SetText(types);
  }
  // Zero and negative times both become 0, because a negative value would mean that nothing is
  // pending.
  albumInfoDelay_ = p.albumInfoViewTime > 0 ? p.albumInfoViewTime : 0;
}

void SelectMusicItemView::EnableAlbumInfo() {
  albumInfoDelay_ = -1;
  // Read when the delay runs out, not when the row was drawn, so a change of the setting in
  // between counts.
  if (!Setting::MusicInfo()) return;
  const engine::Transform* base = contentsBaseTransform ? contentsBaseTransform.get() : transform();
  // An item at or right of x = 0 asks for the left clip, one left of it for the right clip.
  albumInfoObj.SetView(true, base->position().x >= 0);
}

void SelectMusicItemView::DisableAlbumInfo(const BroadcastArray&) {
  // Resetting the delay as well as hiding the panel matters: otherwise a countdown under way would
  // open it again.
  albumInfoDelay_ = -1;
  albumInfoObj.SetView(false, true);
}

void SelectMusicItemView::UpdateFavorite() { SetActive(favoriteObj, isFavorite_); }

void SelectMusicItemView::OnFavorite() {
  isFavorite_ = !isFavorite_;
  UpdateFavorite();
  SetActive(favoriteOnObj, true);
  if (callbackEvent_) callbackEvent_(isFavorite_ ? EVENT::FavoriteON : EVENT::FavoriteOFF, musicCode_);
  PlayHeart(animHeart, isFavorite_);
}

void SelectMusicItemView::OnGiveUpChallenge() {
  // Passes 0 in place of the song's code, unlike the other events of this item.
  if (callbackEvent_) callbackEvent_(EVENT::GiveUpChallenge, 0);
}

void SelectMusicItemView::OnAnniversary() {
  if (callbackEvent_) callbackEvent_(EVENT::Anniversary, musicCode_);
}

// ---- league day

void SelectMusicNovaItemView::Refresh(const Params& p) {
  // A positive interval draws the lock tile, 0 draws today's tile, and a negative one the ordinary
  // league tile.
  SetActive(lockView, p.dayInterval > 0);
  if (p.dayInterval > 0) {
    SetActive(albumToday, false);
    SetActive(album, false);
    if (lockView) {
      AlbumLockView::Params& lock = lockView->GetParam();
      // The index counts from 0 and the lock tile's day from 1, so index 6 becomes day 7. This
      // record is lent uncleared, so both of its fields are set here.
      lock.day = p.itemParams.index + 1;
      lock.addScore = p.itemParams.addScore;
      lockView->Refresh(lock);
    }
    return;
  }
  const bool today = p.dayInterval == 0;
  SetActive(albumToday, today);
  SetActive(album, !today);
  AlbumNovaItemView* shown = today ? albumToday.get() : album.get();
  if (!shown) return;
  AlbumNovaItemView::Params& params = shown->GetParam();
  params = p.itemParams;
  params.isCleared = true;
  shown->Refresh(params);
}

// ---- cell

void SelectMusicSlotCellView::Param::Dispose() {
  type = TYPE::Header;
  isOpened = false;
  headerParams.Dispose();
  headerParams.groupName.clear();
  headerParams.groupCode = 0;
  headerParams.isFavorite = false;
  headerParams.playCount = 0;
  headerParams.callbackEvent = nullptr;
  itemParams.Dispose();
  itemNovaParams.Dispose();
}

SelectMusicSlotCellView::Param& SelectMusicSlotCellView::GetParam() {
  paramBuffer_.Dispose();
  return paramBuffer_;
}

void SelectMusicSlotCellView::SetSlot(const OnEventListener& handler, const OnClickListener& onClickListener) {
  // All four parts are needed. With one missing, the cell neither copies nor draws, and a later
  // call can still do the setup.
  if (!foldingOpen || !foldingClose || !item || !itemNova) return;
  // Done once in the cell's life. The two listeners are taken only on this first call; later calls
  // just redraw, whatever they pass.
  if (!isInstantiate_) {
    isInstantiate_ = true;
    auto copy = [this](auto& part) {
      auto* made = engine::Object::Instantiate(part.get(), transform());
      made->gameObject()->SetName(part->gameObject()->name());
      made->transform()->SetLocalScale({1, 1, 1});
      made->transform()->SetLocalPosition({0, 0, 0});
      // Until here the Ref points at the template; from now on it points at this cell's copy, so
      // drawing one row does not alter another.
      part = made;
    };
    copy(foldingOpen);
    copy(foldingClose);
    copy(item);
    copy(itemNova);
    onEventListener_ = handler;
    onClickListener_ = onClickListener;
  }
  RefreshCellView();
}

void SelectMusicSlotCellView::UseButton(engine::Button* b) {
  // The button already in use keeps its listener, so redrawing a row of the same kind neither
  // removes nor doubles it.
  if (button.get() == b) return;
  if (button) {
    // The button given up loses its listeners, so a cell reused for another kind of row no longer
    // answers through it.
    button->onClick().RemoveAllListeners();
  }
  button = b;
  if (!b) return;
  b->SetEnabled(true);
  b->onClick().RemoveAllListeners();
  b->onClick().AddListener([this] {
    if (onClickListener_) onClickListener_(gameObject());
  });
}

void SelectMusicSlotCellView::RestParts() {
  auto rest = [](engine::Component* part) {
    if (!part) return;
    // The clip is stopped before the position is reset, so that it does not move the part away
    // from zero again.
    if (auto* clip = part->gameObject()->GetComponent<engine::Animation>()) clip->Stop();
    part->transform()->SetLocalPosition({0, 0, 0});
  };
  rest(foldingOpen.get());
  rest(foldingClose.get());
  rest(item.get());
  rest(itemNova.get());
}

void SelectMusicSlotCellView::RefreshCellView() {
  if (!onEventListener_) return;
  Param* p = onEventListener_(*this, dataIndex);
  // With no record for this index, the cell keeps what it last showed, and drawnIndex_ stays
  // unchanged.
  if (!p) return;
  // A recycled cell given another row may carry a part left mid-way by the
  // sort's drop-in (its clip cut while the row was elsewhere): the new row
  // starts at rest. A redraw of the same row keeps a drop-in that is running.
  if (dataIndex != drawnIndex_) {
    RestParts();
    drawnIndex_ = dataIndex;
  }
  // All parts are hidden before one is shown, since the cell may have held a row of another type.
  SetActive(foldingOpen, false);
  SetActive(foldingClose, false);
  SetActive(item, false);
  SetActive(itemNova, false);
  shown_ = p->type;
  switch (p->type) {
    case TYPE::MusicNova:
      SetActive(itemNova, true);
      itemNova->Refresh(p->itemNovaParams);
      break;
    case TYPE::Music:
      SetActive(item, true);
      item->Refresh(p->itemParams);
      break;
    case TYPE::Header: {
      auto& part = p->isOpened ? foldingOpen : foldingClose;
      SetActive(part, true);
      part->Refresh(p->headerParams);
      break;
    }
  }
  const bool nova = p->type == TYPE::MusicNova;
  // On a league row the day tile's change button takes the click, so the cell's own button is
  // switched off; other rows switch it back on.
  if (ownButton) ownButton->SetEnabled(!nova);
  UseButton(nova ? itemNova->ChangeButton() : ownButton.get());
  // The listener may return the cell's own buffer, lent by GetParam, or a record of its own. The
  // latter is copied, so the buffer ends up holding the row just drawn.
  if (p != &paramBuffer_) paramBuffer_ = *p;
}

}  // namespace gn
