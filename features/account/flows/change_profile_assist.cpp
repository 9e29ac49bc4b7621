/*
 * Lets the player pick an artist's portrait as profile picture and reports the outcome to the
 * caller. Open builds the popup's parameters, preloads the portraits, opens the popup and, after a
 * pick, asks for the change. These steps finish later, so their callbacks carry the generation
 * they were made under and check it with Live before acting on the shared State. Popup indexes are
 * positions in State's artists list, which must therefore stay unchanged while a flow runs.
 */
#include "features/account/flows/change_profile_assist.h"

#include <memory>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/locale_control.h"
#include "features/account/flows/change_profile_popup.h"
#include "features/account/player/profile.h"
#include "features/account/player/profile_change.h"
#include "features/select_music/catalogue/artist_control.h"

namespace gn {
namespace {

struct State {
  bool running = false;
  // Survives the resets and goes up at both start and end of a flow. A flow opened as 1 ends by
  // moving to 2 and the next runs as 3, so a late callback holding 1 no longer matches.
  uint64_t generation = 0;
  ChangeProfileAssist::CompleteCallback callback;
  int32_t prevCode = -1;
  int32_t startIndex = -1;
  bool isCancellable = false;
  std::vector<const ArtistControlData*> artists;
};

State& S() {
  static State s;
  return s;
}

bool Live(uint64_t generation) { return S().running && S().generation == generation; }

// With no flow running this does nothing, so a second call cannot answer twice. The callback is
// moved out and the state reset before the call, which lets the callback open a new flow. code is
// passed by value because callers hand in S().prevCode, which the reset sets to -1.
void Complete(bool isOk, int32_t code) {
  State& s = S();
  if (!s.running) return;
  auto callback = std::move(s.callback);
  {
    const uint64_t next = s.generation + 1;
    s = State();
    s.generation = next;
  }
  if (callback) callback(isOk, code);
}

// Gives null for -1, the value for no selection, and for an index past the list.
const ArtistControlData* At(int32_t index) {
  const auto& list = S().artists;
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<size_t>(index)];
}

Profile* ViewOf(engine::GameObject* item) {
  engine::Transform* found = item ? item->transform()->Find("Profile/Profile") : nullptr;
  return found ? found->gameObject()->GetComponent<Profile>() : nullptr;
}

void ShowChild(engine::GameObject* object, const char* name, bool on) {
  if (!object) return;
  if (engine::Transform* child = object->transform()->Find(name)) child->gameObject()->SetActive(on);
}

}  // namespace

std::vector<const ArtistControlData*> ChangeProfileAssist::OfferedArtists() {
  // The pointers refer to entries of ArtistControl's list and hold good while that list is not
  // rebuilt.
  std::vector<const ArtistControlData*> out;
  for (const ArtistControlData& artist : ArtistControl::List())
    if (artist.model->isProfileImage) out.push_back(&artist);
  return out;
}

void ChangeProfileAssist::Open(int32_t code, bool isCancellable, CompleteCallback callback) {
  if (S().running) Complete(false, S().prevCode);
  State& s = S();
  s.running = true;
  s.callback = std::move(callback);
  s.prevCode = code;
  s.isCancellable = isCancellable;
  s.artists = OfferedArtists();
  const uint64_t generation = ++s.generation;

  auto p = std::make_shared<ChangeProfilePopup::Params>();
  p->icon = LocaleControl::GetString(40501001);
  p->title = LocaleControl::GetString(40504004);
  p->message = LocaleControl::GetString(40503001);
  p->btnOkText = LocaleControl::GetString(40504001);
  p->btnCancelText = LocaleControl::GetString(40504002);
  p->useBtnX = isCancellable;
  p->isCancellable = isCancellable;
  // Where cancelling is not allowed the back button is locked as well, or it would be a way out
  // beside the missing X.
  p->backBtnLock = !isCancellable;
  p->useRestore = isCancellable;
  // Stays -1 when the current code is not among the offered artists: then nothing starts selected
  // and the restore item carries no mark.
  s.startIndex = -1;
  for (size_t i = 0; i < s.artists.size(); ++i)
    if (s.artists[i]->Code() == code) s.startIndex = static_cast<int32_t>(i);
  p->selectedIndex = s.startIndex;
  p->itemCount = static_cast<int32_t>(s.artists.size());

  p->createItemCallback = [generation](ChangeProfilePopup*, int32_t index, engine::GameObject* item) {
    const ArtistControlData* artist = At(index);
    Profile* view = ViewOf(item);
    if (!Live(generation) || !artist || !view) return;
    view->UpdateFace(artist->ProfileImagePath());
    ShowChild(item, "Select", index == S().startIndex);
  };
  p->selectItemCallback = [generation](ChangeProfilePopup* popup, int32_t index, engine::GameObject* item) {
    if (!Live(generation) || !popup) return;
    if (Popup::PlaySound && !Popup::SelectSound.empty()) Popup::PlaySound(Popup::SelectSound);
    ShowChild(item, "Select", true);
    // The restore item stands for the starting picture, so its mark is lit when the pick is the
    // starting artist and dark for another one.
    if (S().isCancellable) ShowChild(popup->restore.get(), "Select", index == S().startIndex);
    popup->SetBtnOkEnable(index != -1);
  };
  p->deselectItemCallback = [generation](ChangeProfilePopup* popup, int32_t, engine::GameObject* item) {
    if (!Live(generation) || !popup) return;
    ShowChild(item, "Select", false);
    // Asks the popup what is selected now, since the item passed in is the one that just lost its
    // selection.
    popup->SetBtnOkEnable(popup->selectedIndex() != -1);
  };
  p->createRestoreCallback = [generation](ChangeProfilePopup*, engine::GameObject* restore) {
    const ArtistControlData* current = At(S().startIndex);
    Profile* view = ViewOf(restore);
    if (!Live(generation) || !view) return;
    view->UpdateFace(current ? current->ProfileImagePath() : nullptr);
    ShowChild(restore, "Select", S().startIndex != -1);
  };
  p->restoreCallback = [generation](ChangeProfilePopup* popup) {
    if (!Live(generation) || !popup) return;
    if (Popup::PlaySound && !Popup::SelectSound.empty()) Popup::PlaySound(Popup::SelectSound);
    popup->SetSelectedIndex(S().startIndex);
  };

  // Raw pointers to paths that the artists' data must keep alive; artists without a path are left
  // out.
  std::vector<const WWWFile::DownloadPath*> paths;
  for (const ArtistControlData* artist : s.artists)
    if (artist->ProfileImagePath()) paths.push_back(artist->ProfileImagePath().get());
  LoadingIndicator::Active();
  MusicDownload::PreloadTexture(paths, [generation, p] {
    // Comes before the Live test, since the indicator was turned on for this preload and has to go
    // off even if the flow has ended meanwhile.
    LoadingIndicator::Complete();
    if (!Live(generation)) return;
    ViewControl::OpenPopup(ChangeProfilePopup::kResource, p, [generation](Popup* popup, Popup::Result& result) {
      if (!Live(generation)) return;
      auto* chooser = dynamic_cast<ChangeProfilePopup*>(popup);
      const ArtistControlData* chosen = chooser ? At(chooser->selectedIndex()) : nullptr;
      // Cancelling, or OK with nothing selected, ends the flow without a request.
      if (!result.isOk || !chosen) return Complete(false, S().prevCode);
      const int32_t code = chosen->Code();
      LoadingIndicator::Active();
      // Starting from code 7 and picking 12, the answer 1000 gives the caller (true, 12) and
      // another answer gives (false, 7). If the flow is closed first, the answer is ignored, but
      // the request is not taken back.
      ProfileChange::ChangeProfileImage(code, [generation, code](int32_t answer) {
        LoadingIndicator::Complete();
        if (!Live(generation)) return;
        // A refused change still ends the flow, with the starting code.
        if (answer == 1000) return Complete(true, code);
        Complete(false, S().prevCode);
      });
    });
  });
}

// Drops the callback uncalled and raises the generation, so callbacks still pending from this flow
// do nothing more to the state.
void ChangeProfileAssist::Close() {
  State& s = S();
  {
    const uint64_t next = s.generation + 1;
    s = State();
    s.generation = next;
  }
}

bool ChangeProfileAssist::IsOpened() { return S().running; }

}  // namespace gn
