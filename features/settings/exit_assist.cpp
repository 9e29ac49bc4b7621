#include "features/settings/exit_assist.h"

#include <memory>

#include "app/shell/system_control.h"
#include "app/ui/view_control.h"

namespace gn {
namespace {
bool& OpenedState() {
  static bool opened = false;
  return opened;
}
}  // namespace

bool ExitAssist::IsOpened() { return OpenedState(); }

void ExitAssist::Open(CompleteCallback callback) {
  if (OpenedState()) {
    if (callback) callback(false);
    return;
  }
  auto p = std::make_shared<Popup::Params>();
  p->icon = ViewControl::Text(120301001);
  p->title = ViewControl::Text(120302001);
  p->message = ViewControl::Text(120303001);
  p->btnOkText = ViewControl::Text(120304001);
  p->btnCancelText = ViewControl::Text(120304002);
  p->backBtnIsOk = false;
  OpenedState() = true;
  ViewControl::OpenPopup(ViewControl::kNotice2Btn, std::move(p), [cb = std::move(callback)](Popup*, Popup::Result& r) {
    OpenedState() = false;
    if (cb) cb(r.isOk);
    if (r.isOk) SystemControl::Quit();
  });
}

}  // namespace gn
