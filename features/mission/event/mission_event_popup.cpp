#include "features/mission/event/mission_event_popup.h"

#include <string>

#include "app/shell/time_control.h"
#include "app/ui/popup_templates.h"
#include "app/ui/raw_image_texture_target.h"
#include "data/cdn/urls_control.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "features/mission/event/event_texts.h"
#include "features/mission/event/mission_event_detail_popup.h"
#include "foundation/debug_x.h"

namespace gn {

namespace {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using ui::Place;

constexpr float kCellHeight = 440;

void SetText(const engine::Ref<engine::Text>& text, std::string_view value) {
  if (text) text->SetText(value);
}

}  // namespace

// ---- a cell ----

void MissionEventItem::Refresh(int32_t dataIndex, const Param& param) {
  dataIndex_ = dataIndex;
  remainedFormat_ = param.remainedFormat;
  endTime_ = param.endTime;
  lastTime_ = TimeControl::CurrentTime();
  refreshRaised_ = false;
  shownSeconds_ = -1;
  SetText(title, param.title);
  if (newMark) newMark->gameObject()->SetActive(param.isNew);
  const bool hasEnd = endTime_ != DateTime::DateNone;
  if (remainText) remainText->gameObject()->SetActive(hasEnd);
  if (endText) endText->gameObject()->SetActive(hasEnd);
  if (hasEnd) SetText(endText, TimeControl::EndTimeFormat(endTime_));
  if (banner && param.bannerPath) {
    if (!bannerTarget_) bannerTarget_ = std::make_shared<RawImageTextureTarget>(banner.get());
    URLsControl::SetCdnTexture(bannerTarget_, param.bannerPath.get(), nullptr, {}, false, false, {});
  }
  Update();
}

void MissionEventItem::Raise(EVENT e) const {
  if (View* target = owner.get()) target->DoEvent(e, dataIndex_);
}

void MissionEventItem::Update() {
  if (dataIndex_ < 0 || refreshRaised_) return;
  const DateTime now = TimeControl::CurrentTime();
  const bool hasEnd = endTime_ != DateTime::DateNone;
  // A passed end or a new calendar date asks the list again, once.
  if (now.Date() != lastTime_.Date() || (hasEnd && now >= endTime_)) {
    refreshRaised_ = true;
    Raise(EVENT::Refresh);
    return;
  }
  if (!hasEnd) return;
  const int64_t left = endTime_.Ticks() - now.Ticks();
  const int64_t seconds = (left + kTicksPerSecond - 1) / kTicksPerSecond;
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  ++remainFormats_;
  eventtext::RemainedInto(remainBuffer_, remainedFormat_, seconds);
  SetText(remainText, remainBuffer_);
}

void MissionEventItem::OnDestroy() {
  bannerTarget_.reset();
  View::OnDestroy();
}

// ---- the list ----

void MissionEventPopup::OnBuild() {
  Popup::OnBuild();
  RefreshRows();
}

void MissionEventPopup::OnBack() { OnX(); }

MissionEventItem* MissionEventPopup::Cell(int32_t dataIndex) const {
  if (dataIndex < 0 || static_cast<size_t>(dataIndex) >= cells_.size()) {
    Ext::DebugX::LogWarning("MissionEventPopup: no cell " + std::to_string(dataIndex) + " of " +
                            std::to_string(cells_.size()));
    return nullptr;
  }
  return cells_[static_cast<size_t>(dataIndex)].get();
}

void MissionEventPopup::RefreshRows() {
  auto p = std::dynamic_pointer_cast<Params>(GetParamShared());
  rows_ = p && p->callbackGetParams ? p->callbackGetParams() : std::vector<MissionEventItem::Param>{};
  for (auto& cell : cells_)
    if (MissionEventItem* c = cell.get()) engine::Object::Destroy(c->gameObject());
  cells_.clear();
  if (rows_.empty()) {
    OnX();
    return;
  }
  GameObject* base = strip.get();
  if (!base) return;
  // A short strip is centred: half the free width on each side, rounded down.
  const float total = kCellWidth * static_cast<float>(rows_.size());
  leftPadding_ = total < kScrollerWidth ? static_cast<float>(static_cast<int64_t>((kScrollerWidth - total) / 2))
                                        : kBasePadding;
  for (size_t i = 0; i < rows_.size(); ++i) {
    const auto index = static_cast<int32_t>(i);
    const float x = -kScrollerWidth / 2 + leftPadding_ + kCellWidth * (static_cast<float>(i) + 0.5f);
    GameObject* cellObject = ui::MakeChild(*base, std::to_string(i), Place::Center({kCellWidth, kCellHeight}, {x, 0}));
    GameObject* root = ui::MakeImage(*cellObject, "Item", Place::Center({kCellWidth - 20, kCellHeight}),
                                     ui::Look::Of(Color(0.18f, 0.17f, 0.28f, 1)))
                           ->gameObject();
    auto* item = root->AddComponent<MissionEventItem>();
    item->owner = this;
    item->banner = ui::MakeRawImage(*root, "Banner", Place::Center({300, 170}, {0, 60}), nullptr, Color::white());
    item->title = ui::MakeText(*root, "Title", Place::Center({300, 44}, {0, 190}), {.size = 26}, "");
    item->remainText = ui::MakeText(*root, "Remain", Place::Center({300, 36}, {0, -58}), {.size = 22}, "");
    item->endText = ui::MakeText(*root, "End", Place::Center({300, 32}, {0, -98}), {.size = 18}, "");
    item->newMark = ui::MakeImage(*root, "New", Place::Center({36, 36}, {140, 195}),
                                  ui::Look::Of(Color(0.95f, 0.25f, 0.3f, 1)));
    auto go = ui::MakeButton(*root, "Go", Place::Center({200, 60}, {-50, -165}),
                             ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1)), {.size = 24}, "GO");
    go.button->onClick().AddListener([this, index] { DoEvent(MissionEventItem::EVENT::Item, index); });
    auto help = ui::MakeButton(*root, "Help", Place::Center({60, 60}, {115, -165}),
                               ui::Look::Of(Color(0.3f, 0.5f, 0.9f, 1)), {.size = 24}, "?");
    help.button->onClick().AddListener([this, index] { DoEvent(MissionEventItem::EVENT::Detail, index); });
    item->Refresh(index, rows_[i]);
    cells_.emplace_back(item);
  }
}

namespace {

void BuildListPopup(GameObject& root) {
  auto* pop = root.AddComponent<MissionEventPopup>();
  ui::SetPlace(root, Place::Fill());
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();
  GameObject* contents =
      ui::MakeImage(root, "Contents", Place::Center({1100, 580}), ui::Look::Of(Color(0.1f, 0.1f, 0.16f, 1)))->gameObject();
  pop->contentsBase = contents;
  GameObject* titleBase = ui::MakeChild(*contents, "TitleBase", Place::Center({800, 50}, {-100, 252}));
  pop->titleBase = titleBase;
  pop->title = ui::MakeText(*titleBase, "Title", Place::Fill(), {.size = 30, .alignment = engine::TextAnchor::MiddleLeft}, "");
  pop->btnX = ButtonCache(MakePopupButton(*contents, "BtnX", Place::Center({52, 52}, {510, 252}),
                                          ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), 26, "X"));
  pop->strip = ui::MakeChild(*contents, "Strip", Place::Center({MissionEventPopup::kScrollerWidth, kCellHeight}, {0, -40}));
}

}  // namespace

void RegisterMissionEventTemplates() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(MissionEventPopup::kResource),
                                      BuildListPopup);
  RegisterMissionEventDetailTemplate();
}

}  // namespace gn
