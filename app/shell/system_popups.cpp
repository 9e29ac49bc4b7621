#include "app/shell/system_popups.h"

#include <array>
#include <deque>
#include <utility>

#include "foundation/debug_x.h"

namespace gn {
namespace {
struct OpenPopup {
  SystemPopupRequest request;
  SystemPopups::ResultCallback onResult;
};
struct PopupState {
  SystemPopups::Opener opener;
  std::deque<OpenPopup> open;
};
PopupState& State() {
  static PopupState state;
  return state;
}

constexpr std::array<std::string_view, 8> kNames = {
    "OpenHttpErrorPopup",     "OpenNetworkFailedPopup",     "OpenLoginRestriction",       "OpenDuplicateLoginPopup",
    "OpenClientUpdatedPopup", "OpenAssetDataUpdatedPopup", "OpenServerMainternancePopup", "OpenNetworkIrreducibleFailedPopup"};
}  // namespace

std::string_view SystemPopupName(SystemPopup popup) { return kNames.at(static_cast<size_t>(popup)); }

void SystemPopups::Open(SystemPopupRequest request, ResultCallback onResult) {
  auto& s = State();
  if (s.opener) {
    s.opener(request, std::move(onResult));
    return;
  }
  Ext::DebugX::LogWarning("popup {0} (code {1})", std::string(SystemPopupName(request.popup)), request.code);
  s.open.push_back({std::move(request), std::move(onResult)});
}

void SystemPopups::SetOpener(Opener opener) { State().opener = std::move(opener); }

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
  s.open.pop_front();
  if (popup.onResult) popup.onResult(ok);
  return true;
}

void SystemPopups::CloseAll() { State().open.clear(); }

}  // namespace gn
