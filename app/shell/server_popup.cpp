#include "app/shell/server_popup.h"

#if defined(GN_SERVER_SELECTABLE)

#include "app/ui/kit/canvas/ui_cache_refs.h"
#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {

void ServerPopup::OnBuild() {
  Popup::OnBuild();
  // A reused popup starts with no choice.
  look_ = Look{};
  isSelected_ = false;
  selectServer_ = SERVER_TYPE::Dev;
  isCheckMusicRanking_ = isCheckMaintenance_ = false;
  serverUrl_.clear();
  rankingUrl_.clear();
  const auto* p = dynamic_cast<const Params*>(GetParam());
  Refresh(p ? p->server : SERVER_TYPE::Dev);
}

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
  ApplyLook();
}

void ServerPopup::OnSelect(SERVER_TYPE tapped, std::string_view serverUrlField, std::string_view rankingUrlField) {
  isCheckMaintenance_ = false;
  look_.maintenanceCheckShown = false;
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
  ApplyLook();
}

void ServerPopup::OnCheckServerMaintenance() {
  isCheckMaintenance_ = !isCheckMaintenance_;
  look_.maintenanceCheckShown = isCheckMaintenance_;
  checkInfo_[1] = isCheckMaintenance_;
  ApplyLook();
}

void ServerPopup::ApplyLook() {
  auto setActive = [](engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
  };
  for (size_t i = 0; i < kServerCount; ++i) {
    const Server& look = look_.servers[i];
    if (engine::Text* label = servers[i].button.label.get()) {
      const engine::Color32 c = look.labelColor;
      label->SetColor(engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f));
    }
    setActive(servers[i].selectedBox.get(), look.selectedBoxShown);
  }
  setActive(maintenanceGameobject.get(), look_.maintenanceOptionShown);
  setActive(musicRankingImageCheck.get(), look_.musicRankingCheckShown);
  setActive(maintenanceImageCheck.get(), look_.maintenanceCheckShown);
  SetBtnOkEnable(look_.okEnabled);
  if (!look_.closeButtonShown) SetBtnXVisible(false);
}

void ServerPopup::OnAwake() {
  engine::Ref<ServerPopup> self(this);
  for (size_t i = 0; i < kServerCount; ++i)
    if (engine::Button* button = servers[i].button.button.get())
      button->onClick().AddListener([self, i] {
        ServerPopup* p = self.get();
        if (!p) return;
        auto field = [](const engine::Ref<engine::InputField>& f) { return f ? f->text() : std::string(); };
        p->OnSelect(static_cast<SERVER_TYPE>(i), field(p->serverUrlText), field(p->rankingUrlText));
      });
  if (engine::Button* button = musicRankingButton.button.get())
    button->onClick().AddListener([self] {
      if (ServerPopup* p = self.get()) p->OnCheckMusicRanking();
    });
  if (engine::Button* button = maintenanceButton.button.get())
    button->onClick().AddListener([self] {
      if (ServerPopup* p = self.get()) p->OnCheckServerMaintenance();
    });
}

void ServerPopup::VisitRefs(engine::RefVisitor& v) {
  Popup::VisitRefs(v);
  for (ServerParts& s : servers) {
    Ext::Quarn3D::UI::VisitCacheRefs(v, s.button);
    v(s.selectedBox);
  }
  Ext::Quarn3D::UI::VisitCacheRefs(v, musicRankingButton);
  Ext::Quarn3D::UI::VisitCacheRefs(v, maintenanceButton);
  v(serverUrlText, rankingUrlText, musicRankingImageCheck, maintenanceImageCheck, maintenanceGameobject);
}

void BuildServerPopup(engine::GameObject& root) {
  namespace ui = engine::ui;
  using ui::Place;
  using engine::Color;
  auto* pop = root.AddComponent<ServerPopup>();
  BuildPopupFrame(root, *pop, false);
  engine::GameObject& contents = *pop->contentsBase.get();
  auto button = [&](engine::GameObject& parent, std::string name, engine::Vector2 at, engine::Vector2 size,
                    std::string_view text) {
    return ButtonCache(MakePopupButton(parent, std::move(name), Place::Center(size, at),
                                       ui::Look::Of(Color(0.25f, 0.28f, 0.36f, 1)), 20, text));
  };
  static constexpr std::string_view kNames[] = {"dev", "devbeta", "qa", "qabeta", "review", "real"};
  for (size_t i = 0; i < ServerPopup::kServerCount; ++i) {
    const float x = -250 + 100.0f * static_cast<float>(i);
    ServerPopup::ServerParts& s = pop->servers[i];
    s.button = button(contents, std::string(kNames[i]), {x, 120}, {92, 44}, kNames[i]);
    s.selectedBox = ui::MakeImage(*s.button.button->gameObject(), "SelectedBox", Place::Center({92, 6}, {0, -26}),
                                  ui::Look::Of(Color::white()))
                        ->gameObject();
  }
  const auto field = [&](std::string name, float y, std::string_view hint) {
    return ui::MakeInputField(contents, std::move(name), Place::Center({520, 40}, {0, y}),
                              ui::Look::Of(Color(0.1f, 0.1f, 0.12f, 1)), {.size = 20}, hint)
        .field;
  };
  pop->serverUrlText = field("ServerUrl", 60, "server address");
  pop->rankingUrlText = field("RankingUrl", 10, "ranking address");
  pop->musicRankingButton = button(contents, "MusicRanking", {-130, -45}, {220, 40}, "custom ranking");
  pop->musicRankingImageCheck =
      ui::MakeImage(*pop->musicRankingButton.button->gameObject(), "Check", Place::Center({16, 16}, {-96, 0}),
                    ui::Look::Of(Color::white()))
          ->gameObject();
  pop->maintenanceGameobject = ui::MakeChild(contents, "Maintenance", Place::Center({220, 40}, {130, -45}));
  pop->maintenanceButton = button(*pop->maintenanceGameobject.get(), "Bypass", {0, 0}, {220, 40}, "skip maintenance");
  pop->maintenanceImageCheck =
      ui::MakeImage(*pop->maintenanceButton.button->gameObject(), "Check", Place::Center({16, 16}, {-96, 0}),
                    ui::Look::Of(Color::white()))
          ->gameObject();
}

}  // namespace gn

#endif  // GN_SERVER_SELECTABLE
