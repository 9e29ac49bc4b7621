/*
 * Keeps the tutorial's open flag, passes its step through to the player state, starts the first
 * play and reports steps to the server. A report makes two asynchronous stages, the request and
 * then the card book registration, and the caller's callback runs at the end of whichever stage
 * finishes it.
 */
#include "features/settings/tutorial/tutorial_control.h"

#include <memory>
#include <utility>

#include "app/shell/scene_control.h"
#include "app/ui/fade.h"
#include "app/ui/view_control.h"
#include "client/command/game.h"
#include "features/account/player/user_control.h"
#include "features/card_book/card_book_control.h"
#include "foundation/collection_exceptions.h"
#include "play/session/game_control.h"
#include "play/view/ingame_view.h"

namespace gn {
namespace {
bool& Opened() {
  static bool opened = false;
  return opened;
}
}  // namespace

void TutorialControl::Open() {
  Close();
  Opened() = true;
}
void TutorialControl::Close() { Opened() = false; }
bool TutorialControl::IsOpened() { return Opened(); }
int32_t TutorialControl::Step() { return UserControl::TutorialStepValue(); }
void TutorialControl::SetStep(int32_t step) { UserControl::SetTutorialStepValue(step); }

bool TutorialControl::PlayTutorialAutoSync() {
  if (SceneControl::SceneInstance() == nullptr) throw Ext::Collection::InvalidOperationException("PlayTutorialAutoSync:BAD_LOGIC");
  // A step of -1 starts the play, while 0 and 1 do not: the first play is offered once, even when
  // the later steps are still open.
  if (Step() >= 0) return false;
  // Locked before the fade, so the back key is already held during the second in which the old
  // scene is still there.
  SceneControl::SetIsTutorialBackbuttonLock(true);
  Fade::Out(engine::Color{0, 0, 0, 1}, 1.0f, [] {
    ViewControl::IsEscapeTitle = true;
    IngameView::IsTutorialPlay = true;
    GameControl::SetPlayMode(GameControl::PLAYMODE_TYPE::AutoSync);
    SceneControl::OpenScene(SCENE_TYPE::IngameLoading);
  }, 0);
  return true;
}

void TutorialControl::TutorialStepComplete(int32_t step, TntorialStepCompleteCallback callback) {
  auto cb = std::make_shared<TntorialStepCompleteCallback>(std::move(callback));
  Game::tutorialStepComplete(
      [cb](const Client::Handle& handle, const Game::Grants& grants) {
        // A successful request whose grants could not be read also ends here, with its own success
        // code and no records. Callers must therefore test the grants and not the code.
        if (!handle || !handle->isSucceed() || !grants) {
          if (*cb) (*cb)(handle ? handle->code() : -1, std::nullopt);
          return;
        }
        // The records are copied out of the grants now, because the registration answers later and
        // the reply may be gone by then.
        std::vector<std::any> records;
        records.reserve(grants->size());
        for (const RecentProvide& grant : *grants) records.emplace_back(grant);
        CardBookControl::RegistWithProvideList(
            *grants, [cb, records](int32_t code) {
              if (*cb) (*cb)(code, records);
            }, "", false);
      },
      static_cast<int16_t>(step));
}

}  // namespace gn
