#pragma once
// The download gauge: a popup with a progress bar fed by the caller's progress
// reader, a cancel button while the bar fills and a tip line. When the reader
// reaches 1 the popup takes its finished look: the icon, title and first
// message of its current parameters and the OK button in place of cancel.

#include <functional>
#include <memory>

#include "app/ui/popup.h"
#include "data/tip_view.h"
#include "engine/tasks/task.h"

namespace engine {
class Image;
}

namespace gn {

class GaugePopup : public engine::ComponentOf<GaugePopup, Popup> {
 public:
  using ProgressCallback = std::function<float(GaugePopup* popup)>;

  struct Params : Popup::Params {
    ProgressCallback progressCallback;
    float delayTime = 0;
    float displayTerm = 0;
    TipView::OnMessageCallback delegateTipMessage;
  };

  struct Result : Popup::Result {
    bool isComplete = false;
    void Clear() override;
  };

  bool GaugeVisible() const;
  void SetGaugeVisible(bool visible);
  float GaugeFill() const;
  // The finished look.
  void Complete();

  std::unique_ptr<Popup::Result> AllocResultType() const override { return std::make_unique<Result>(); }
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(gaugeBase, gauge, tipView);
  }

  engine::Ref<engine::GameObject> gaugeBase;
  engine::Ref<engine::Image> gauge;
  engine::Ref<TipView> tipView;

 private:
  static engine::Task FollowProgress(engine::Ref<GaugePopup> popup, ProgressCallback callback);
  engine::TaskHandle progressTask_;
};

}  // namespace gn
