/*
 * Runs one help popup at a time, from preloading its pictures to calling the opener back. Open
 * ends a run still in progress, checks the code, preloads, and then opens a HelpPopup, which turns
 * its own pages and reports its close through Finish. The runs share one State, whose generation
 * number tells a late callback that its run has been replaced. State has no lock, so calls and
 * callbacks must come on one thread.
 */
#include "features/settings/help/popup_help_assist.h"

#include <string>
#include <utility>
#include <vector>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "data/asset/music_download.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"

namespace gn {
namespace {

// running covers the time from an accepted code to Finish, and popup is set only once the preload
// is done. The generation goes up whenever a run starts or is cancelled.
struct State {
  bool running = false;
  uint64_t generation = 0;
  std::function<void()> callback;
  engine::Ref<Popup> popup;
};

State& S() {
  static State state;
  return state;
}

void SetActiveIfDiffers(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

// Ends the running popup's instance; its caller is completed by the popup's
// own close, or here when it never opened.
void Finish(uint64_t generation) {
  // The state is cleared before the callback runs, because the callback may call Open again and
  // must find no run in progress. Finish does not raise the generation, so a second call for the
  // same run passes the check; the emptied callback is what makes it harmless.
  State& s = S();
  if (s.generation != generation) return;
  s.running = false;
  s.popup = nullptr;
  if (auto callback = std::exchange(s.callback, nullptr)) callback();
}

}  // namespace

void PopupHelpAssist::Open(int16_t helpCode, std::function<void()> callback) {
  State& s = S();
  if (s.running) {
    // The earlier caller is completed first; its popup goes away without
    // calling anyone else.
    auto earlier = std::exchange(s.callback, nullptr);
    // Raised before the popup is closed: HelpPopup::OnBuild has kept its own copy of
    // completeCallback, and that copy must reach Finish with an outdated number. Clearing the one
    // in Params covers a popup that has not been built yet.
    ++s.generation;
    s.running = false;
    if (auto* hp = static_cast<HelpPopup*>(s.popup.get())) {
      if (auto* p = static_cast<HelpPopup::Params*>(hp->GetParam())) p->completeCallback = nullptr;
      hp->Close();
    }
    s.popup = nullptr;
    if (earlier) earlier();
  }
  // Checked after the earlier run has ended, so even an unknown code takes down the popup that was
  // running.
  if (!PopupHelpControl::FindCode(helpCode)) {
    Ext::DebugX::LogWarning("NOT Found PopupHelpData CODE : " + std::to_string(helpCode));
    if (callback) callback();
    return;
  }
  s.running = true;
  s.callback = std::move(callback);
  // If the first Open gets 1, a second one during it raises the number to 2 to cancel and to 3 for
  // itself, so callbacks that captured 1 do nothing.
  const uint64_t generation = ++s.generation;

  const std::vector<PopupHelpControlData::Path> paths = PopupHelpControl::PreloadLoadPath(helpCode);
  std::vector<const WWWFile::DownloadPath*> group;
  for (const auto& path : paths)
    if (path) group.push_back(path.get());
  LoadingIndicator::Active();
  // The group keeps the paths' owners alive through the shared list.
  auto keep = std::make_shared<std::vector<PopupHelpControlData::Path>>(paths);
  MusicDownload::PreloadTexture(group, [generation, helpCode, keep] {
    // Comes before the generation check so that a replaced run still takes back its own Active
    // call.
    LoadingIndicator::Complete();
    State& s = S();
    if (s.generation != generation) return;
    auto p = std::make_shared<HelpPopup::Params>();
    p->popupCode = helpCode;
    p->useBlind = true;
    p->btnOkIsImage = true;
    // The popup calls back through the instance, so a newer Open can take
    // the call away from it.
    p->completeCallback = [generation] { Finish(generation); };
    s.popup = ViewControl::OpenPopup(PopupHelpAssist::kPopup, std::move(p), [generation](Popup*, Popup::Result&) {
      Finish(generation);  // no-op when the popup already completed
    });
  });
}

// Abandons the run: the stored callback is dropped without being called. A pending preload or a
// popup still open carries the old number, so its completion is ignored.
void PopupHelpAssist::Close() {
  State& s = S();
  ++s.generation;
  s.running = false;
  s.callback = nullptr;
  s.popup = nullptr;
}

// ---- the popup ----

void HelpPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  v(popupTitle, pageLabel, oneImage_obj, oneImage_img, oneImage_description, twoImage_obj, twoImageLeft_img,
    twoImageRight_img, twoImage_description, noImage_obj, noImage_description);
}

void HelpPopup::OnBuild() {
  Popup::OnBuild();
  page = 0;
  const auto* p = static_cast<Params*>(GetParam());
  // Taken before the lookup, since the Close below for an unknown code relies on OnClose having
  // the callback to run.
  completeCallback_ = p ? p->completeCallback : nullptr;
  const PopupHelpControl::Data* found = p ? PopupHelpControl::Find(p->popupCode) : nullptr;
  data = found ? std::optional<PopupHelpControl::Data>(*found) : std::nullopt;
  if (!data) {
    Close();
    return;
  }
  maxPage = data->MaxCount();
  if (engine::Text* t = popupTitle.get()) t->SetText(data->Title());
  ShowPage();
}

void HelpPopup::LoadInto(const engine::Ref<engine::RawImage>& widget, std::shared_ptr<RawImageTextureTarget>& target,
                         const PopupHelpControl::Data::Path& path) {
  engine::RawImage* img = widget.get();
  if (!img) return;
  // A page without this picture clears the widget, so the picture of an earlier page does not stay
  // visible.
  if (!path) {
    img->SetTexture(nullptr);
    img->SetEnabled(false);
    return;
  }
  if (!target || target->image() != img) target = std::make_shared<RawImageTextureTarget>(img);
  img->SetEnabled(false);  // hidden until its picture arrives
  URLsControl::SetCdnTexture(target, path.get(), nullptr, {}, false, true, nullptr);
}

// page is the index of the next page to show. With three pages, OnBuild shows index 0 as "1 / 3"
// and leaves page at 1; two taps show the others and leave it at 3, and the next tap finds 3 >= 3
// and closes. A record without pages closes at once.
void HelpPopup::ShowPage() {
  if (!data || page >= maxPage) {
    Close();
    return;
  }
  const std::string text = data->GetDescription(page);
  const auto left = data->GetImagePathLeft(page);
  const auto right = data->GetImagePathRight(page);
  // The right picture decides first: a page with only a right one still uses the two-picture
  // layout, with its left widget blanked by LoadInto.
  shownType = right ? PAGE_IMAGE_TYPE::SIDE : left ? PAGE_IMAGE_TYPE::ONE : PAGE_IMAGE_TYPE::NO;
  SetActiveIfDiffers(twoImage_obj.get(), shownType == PAGE_IMAGE_TYPE::SIDE);
  SetActiveIfDiffers(oneImage_obj.get(), shownType == PAGE_IMAGE_TYPE::ONE);
  SetActiveIfDiffers(noImage_obj.get(), shownType == PAGE_IMAGE_TYPE::NO);
  switch (shownType) {
    case PAGE_IMAGE_TYPE::SIDE:
      if (engine::Text* t = twoImage_description.get()) t->SetText(text);
      LoadInto(twoImageLeft_img, leftTarget_, left);
      LoadInto(twoImageRight_img, rightTarget_, right);
      break;
    case PAGE_IMAGE_TYPE::ONE:
      if (engine::Text* t = oneImage_description.get()) t->SetText(text);
      LoadInto(oneImage_img, oneTarget_, left);
      break;
    case PAGE_IMAGE_TYPE::NO:
      if (engine::Text* t = noImage_description.get()) t->SetText(text);
      break;
  }
  if (engine::Text* t = pageLabel.get())
    t->SetText(Format("{0} / {1}", page + 1, maxPage));
  ++page;
}

void HelpPopup::OnNextPage() { ShowPage(); }

bool HelpPopup::OnClickOverride(engine::GameObject* tapped) {
  // The null check keeps a tap on nothing from matching an unset btnOk.
  if (tapped && tapped == btnOk.gameObject.get()) {
    OnNextPage();
    return false;
  }
  return true;
}

void HelpPopup::OnBack() { Close(); }

void HelpPopup::OnClose() {
  data.reset();
  // Emptied before it is called, so a repeated close cannot call it twice.
  if (auto callback = std::exchange(completeCallback_, nullptr)) callback();
}

void HelpPopup::OnDestroy() {
  for (const auto& img : {oneImage_img, twoImageLeft_img, twoImageRight_img})
    if (engine::RawImage* i = img.get()) i->SetTexture(nullptr);
  Popup::OnDestroy();
}

}  // namespace gn
