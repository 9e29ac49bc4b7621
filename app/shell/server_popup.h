#pragma once
// The developer's server-choice popup ("System/Popup_Server"): which server
// is chosen, the two check flags and the look the screen shows for them.
// Only builds whose server is selectable have it.

#if defined(GN_SERVER_SELECTABLE)

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/ui/popup.h"
#include "engine/core/math.h"

namespace engine {
class InputField;
}

namespace gn {

class ServerPopup : public engine::ComponentOf<ServerPopup, Popup> {
 public:
  // The server kinds, with the values of the version settings' SERVER_TYPE.
  enum class SERVER_TYPE : int32_t { Dev = 0, DevBeta = 1, Qa = 2, QaBeta = 3, Review = 4, Real = 5 };
  static constexpr size_t kServerCount = 6;

  static constexpr engine::Color32 kLabelGrey{120, 120, 120, 255};
  static constexpr engine::Color32 kLabelWhite{255, 255, 255, 255};

  struct Params : Popup::Params {
    SERVER_TYPE server = SERVER_TYPE::Dev;
  };

  // One server's part of the screen: its button's label and its selected box.
  struct Server {
    engine::Color32 labelColor = kLabelGrey;
    bool selectedBoxShown = false;
  };

  struct Look {
    std::array<Server, kServerCount> servers;  // dev, devbeta, qa, qabeta, review, real
    bool maintenanceOptionShown = false;       // the maintenance-bypass option
    bool okEnabled = false;
    bool closeButtonShown = true;
    bool musicRankingCheckShown = false;
    bool maintenanceCheckShown = false;
  };

  // The authored parts of one server.
  struct ServerParts {
    ButtonCache button;
    engine::Ref<engine::GameObject> selectedBox;
  };

  // The base build, then Refresh with the parameters' server.
  void OnBuild() override;
  // Grey labels and no boxes; once a server is selected, that server's box
  // and white label (DevBeta highlights nothing), the maintenance-bypass
  // option for Review and Real only, and OK. Nothing selected: OK off, the X
  // button and the bypass option hidden. checkInfo follows the two flags.
  void Refresh(SERVER_TYPE server);
  // A server button was tapped: the maintenance flag is cleared, the server
  // chosen (DevBeta keeps the previous kind) and the typed addresses read.
  void OnSelect(SERVER_TYPE tapped, std::string_view serverUrlField, std::string_view rankingUrlField);
  void OnCheckMusicRanking();
  void OnCheckServerMaintenance();
  // Taps close the popup as usual.
  bool OnClickOverride(engine::GameObject* /*tapped*/) override { return true; }

  const Look& GetLook() const { return look_; }
  bool IsSelected() const { return isSelected_; }
  SERVER_TYPE SelectServer() const { return selectServer_; }
  const std::string& ServerUrlText() const { return serverUrl_; }
  const std::string& RankingUrlText() const { return rankingUrl_; }
  // [0] use the custom ranking address, [1] bypass maintenance.
  const std::array<bool, 2>& CheckInfo() const { return checkInfo_; }

  void OnAwake() override;
  void VisitRefs(engine::RefVisitor& v) override;

  std::array<ServerParts, kServerCount> servers;
  engine::Ref<engine::InputField> serverUrlText, rankingUrlText;
  ButtonCache musicRankingButton, maintenanceButton;
  engine::Ref<engine::GameObject> musicRankingImageCheck, maintenanceImageCheck;
  engine::Ref<engine::GameObject> maintenanceGameobject;

 private:
  // Shows the look on the authored parts that exist.
  void ApplyLook();

  Look look_;
  bool isSelected_ = false;
  SERVER_TYPE selectServer_ = SERVER_TYPE::Dev;
  bool isCheckMusicRanking_ = false;
  bool isCheckMaintenance_ = false;
  std::string serverUrl_;
  std::string rankingUrl_;
  std::array<bool, 2> checkInfo_{false, false};
};

// The template of "System/Popup_Server": the six server buttons, the two
// address fields, the two checks and OK.
void BuildServerPopup(engine::GameObject& root);

}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
