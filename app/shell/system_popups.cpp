/*
 * Keeps a list of the open system popups and makes sure that a result reaches its caller at most
 * once. Open() lists the request under a fresh id and then shows the popup, if there is a UI to
 * show it. A result comes back either from the popup's own callback or through Answer(), and both
 * remove the entry before they call the caller. CloseAll() empties the list first, so aborted
 * popups find nobody to report to.
 */
#include "app/shell/system_popups.h"

#include <array>
#include <deque>
#include <optional>
#include <utility>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {
struct OpenPopup {
  int64_t id = 0;
  SystemPopupRequest request;
  SystemPopups::ResultCallback onResult;
  engine::Ref<Popup> popup;  // none for the stand-in
};
struct PopupState {
  std::deque<OpenPopup> open;
  // Ids are not reused, so a callback that kept its id cannot hit a later popup of the same kind.
  int64_t nextId = 1;
};
PopupState& State() {
  static PopupState state;
  return state;
}

// Indexed by the value of SystemPopup, so the order must follow the enum: NetworkFailed is 1 and
// gives "OpenNetworkFailedPopup". A value past the end makes at() throw.
constexpr std::array<std::string_view, 8> kNames = {
    "OpenHttpErrorPopup",     "OpenNetworkFailedPopup",     "OpenLoginRestriction",       "OpenDuplicateLoginPopup",
    "OpenClientUpdatedPopup", "OpenAssetDataUpdatedPopup", "OpenServerMainternancePopup", "OpenNetworkIrreducibleFailedPopup"};

// Takes the entry out of the list; none when it has already gone.
std::optional<OpenPopup> Take(int64_t id) {
  auto& open = State().open;
  for (auto it = open.begin(); it != open.end(); ++it) {
    if (it->id != id) continue;
    // Moved out before the erase, which destroys the element and invalidates the iterator.
    OpenPopup entry = std::move(*it);
    open.erase(it);
    return entry;
  }
  return std::nullopt;
}

Popup* OpenThroughFacade(const SystemPopupRequest& request, Popup::OnResultCallback done) {
  switch (request.popup) {
    case SystemPopup::HttpError:
      return ViewControl::OpenHttpErrorPopup(request.text, std::move(done));
    case SystemPopup::NetworkFailed:
      return ViewControl::OpenNetworkFailedPopup(request.code, request.text, std::move(done));
    case SystemPopup::LoginRestriction:
      return ViewControl::OpenLoginRestriction(request.code, request.text, std::move(done));
    case SystemPopup::DuplicateLogin:
      return ViewControl::OpenDuplicateLoginPopup(std::move(done));
    case SystemPopup::ClientUpdated:
      // It quits when it closes: the caller hears nothing from it.
      return ViewControl::OpenClientUpdatedPopup();
    case SystemPopup::AssetDataUpdated:
      return ViewControl::OpenAssetDataUpdatedPopup(std::move(done));
    case SystemPopup::ServerMaintenance:
      return ViewControl::OpenServerMainternancePopup(std::move(done));
    case SystemPopup::NetworkIrreducibleFailed:
      return ViewControl::OpenNetworkIrreducibleFailedPopup(request.code, request.text, std::move(done));
  }
  return nullptr;
}
}  // namespace

std::string_view SystemPopupName(SystemPopup popup) { return kNames.at(static_cast<size_t>(popup)); }

void SystemPopups::Open(SystemPopupRequest request, ResultCallback onResult) {
  auto& s = State();
  const int64_t id = s.nextId++;
  // Listed before the popup is opened, so a result that arrives during the opening already finds
  // its entry.
  s.open.push_back({id, request, std::move(onResult), {}});
  if (!PopupRoot::Instance()) {
    Ext::DebugX::LogWarning("popup {0} (code {1})", std::string(SystemPopupName(request.popup)), request.code);
    return;
  }
  // Captures the id, not a reference to the entry, because the deque may change before the popup
  // closes. If Answer() or CloseAll() was quicker, Take() returns nothing and the result is
  // dropped.
  Popup* pop = OpenThroughFacade(request, [id](Popup*, Popup::Result& r) {
    if (auto entry = Take(id); entry && entry->onResult) entry->onResult(r.isOk);
  });
  // Looked up again by id, since opening may have changed the list; if the entry has gone, nothing
  // is set.
  for (OpenPopup& entry : s.open)
    if (entry.id == id) entry.popup = pop;
}

std::vector<SystemPopupRequest> SystemPopups::OpenPopups() {
  std::vector<SystemPopupRequest> out;
  for (const auto& p : State().open) out.push_back(p.request);
  return out;
}

bool SystemPopups::IsOpen(SystemPopup popup) {
  for (const auto& p : State().open)
    if (p.request.popup == popup) return true;
  return false;
}

bool SystemPopups::Answer(bool ok) {
  auto& s = State();
  if (s.open.empty()) return false;
  OpenPopup popup = std::move(s.open.front());
  // Removed before OnOk() or OnX(), so the callback these may trigger finds no entry and the
  // caller hears the result only from the call below.
  s.open.pop_front();
  if (Popup* pop = popup.popup.get(); pop && pop->IsOpened()) ok ? pop->OnOk() : pop->OnX();
  if (popup.onResult) popup.onResult(ok);
  return true;
}

void SystemPopups::CloseAll() {
  // The list is emptied before the first Abort(), so a popup that reports while aborting finds no
  // entry. The clear() is there because a moved-from deque need not be empty.
  auto open = std::move(State().open);
  State().open.clear();
  for (OpenPopup& p : open)
    if (Popup* pop = p.popup.get()) pop->Abort();
}

}  // namespace gn
