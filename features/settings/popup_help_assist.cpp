/*
 * Turns a help code into a one-button notice with its texts looked up by locale code, and also
 * runs the callback when there is nothing to show.
 */
#include "features/settings/popup_help_assist.h"

#include <memory>

#include "app/ui/view_control.h"
#include "features/settings/popup_help_control.h"
#include "foundation/debug_x.h"

namespace gn {

void PopupHelpAssist::Open(int16_t helpCode, std::function<void()> callback) {
  const PopupHelpControl::Data* entry = PopupHelpControl::Find(helpCode);
  // An absent entry and an entry without a model are treated alike, so the code below can read the
  // model freely.
  const auto data = entry ? entry->model : nullptr;
  if (!data) {
    Ext::DebugX::LogWarning("NOT Found PopupHelpData CODE : " + std::to_string(helpCode));
    if (callback) callback();
    return;
  }
  auto p = std::make_shared<Popup::Params>();
  p->title = ViewControl::Text(data->titleLocale);
  for (int32_t code : data->description) p->messageList.push_back(ViewControl::Text(code));
  p->useBlind = true;
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, std::move(p), [cb = std::move(callback)](Popup*, Popup::Result&) {
    if (cb) cb();
  });
}

}  // namespace gn
