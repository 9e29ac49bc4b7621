#include "app/shell/server_popup.h"

#if defined(GN_SERVER_SELECTABLE)

namespace gn {

void ServerPopup::Refresh(SERVER_TYPE server) {
  for (Server& s : look_.servers) s = Server{};
  if (isSelected_) {
    switch (server) {
      case SERVER_TYPE::Dev:
      case SERVER_TYPE::Qa:
      case SERVER_TYPE::QaBeta:
      case SERVER_TYPE::Review:
      case SERVER_TYPE::Real: {
        Server& chosen = look_.servers[static_cast<size_t>(server)];
        chosen.selectedBoxShown = true;
        chosen.labelColor = kLabelWhite;
        break;
      }
      case SERVER_TYPE::DevBeta:
        break;
    }
    look_.maintenanceOptionShown = server == SERVER_TYPE::Review || server == SERVER_TYPE::Real;
    look_.okEnabled = true;
  } else {
    look_.okEnabled = false;
    look_.closeButtonShown = false;
    look_.maintenanceOptionShown = false;
  }
  checkInfo_ = {isCheckMusicRanking_, isCheckMaintenance_};
}

void ServerPopup::OnSelect(SERVER_TYPE tapped, std::string_view serverUrlField, std::string_view rankingUrlField) {
  isCheckMaintenance_ = false;
  isSelected_ = true;
  if (tapped != SERVER_TYPE::DevBeta) selectServer_ = tapped;
  Refresh(selectServer_);
  serverUrl_ = std::string(serverUrlField);
  rankingUrl_ = std::string(rankingUrlField);
}

void ServerPopup::OnCheckMusicRanking() {
  isCheckMusicRanking_ = !isCheckMusicRanking_;
  look_.musicRankingCheckShown = isCheckMusicRanking_;
  checkInfo_[0] = isCheckMusicRanking_;
}

void ServerPopup::OnCheckServerMaintenance() {
  isCheckMaintenance_ = !isCheckMaintenance_;
  look_.maintenanceCheckShown = isCheckMaintenance_;
  checkInfo_[1] = isCheckMaintenance_;
}

}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
