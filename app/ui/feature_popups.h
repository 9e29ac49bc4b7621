#pragma once
// The popups behind the facade's feature openers, beyond the base popup: the
// card book's grade-up announcement with its rows, the membership list and
// the store's buy popup. Each reads what the facade put in its parameters.

#include <cstdint>
#include <string>
#include <vector>

#include "app/ui/grade_up_view.h"
#include "app/ui/popup.h"

namespace gn {

// Makes one item per announced group from its item template, laid out in
// rows of itemRowCount (0 or less: one row) itemInterval apart, and lets the
// facade's row builder fill each. The contents are as wide as the items ask;
// items that fit the scroll width are centred, wider ones scroll sideways.
class GradeUpPopup : public engine::ComponentOf<GradeUpPopup, Popup> {
 public:
  struct Placement {
    float contentsWidth = 0;
    float itemBaseX = 0;
    bool scrolls = false;
  };
  // Where the items go for a count, by the template's layout values.
  Placement PlaceItems(int32_t count) const;
  engine::Vector2 ItemPosition(int32_t index) const;

  void OnBuild() override;
  void OnClose() override;
  // Only the popup's base moves in and out of view.
  void Show() override;
  void Hide() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(rowTemplate, rowParent, rows);
  }
  engine::Ref<engine::GameObject> rowTemplate;  // switched off; copied per row
  engine::Ref<engine::GameObject> rowParent;
  std::vector<engine::Ref<engine::GameObject>> rows;
  int32_t itemRowCount = 0;
  engine::Vector2 itemInterval;
  float scrollWidth = 0, defaultContentsWidth = 0, defaultItemBasePosX = 0;
};

// One line per membership, however many there are: its name and its
// remaining days, each line a copy of the row template (children "Name" and
// "Days"), spaced so that the lines fit the list's height.
class MembershipListPopup : public engine::ComponentOf<MembershipListPopup, Popup> {
 public:
  void OnBuild() override;
  void OnClose() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(rowTemplate, rowParent, rows, nameTexts, dayTexts);
  }
  engine::Ref<engine::GameObject> rowTemplate;  // switched off; copied per line
  engine::Ref<engine::GameObject> rowParent;
  std::vector<engine::Ref<engine::GameObject>> rows;
  // The texts of the lines of the last build, in order.
  std::vector<engine::Ref<engine::Text>> nameTexts;
  std::vector<engine::Ref<engine::Text>> dayTexts;
};

// The refund notice (the game replaces it with the mail-contents popup): the common fields,
// with the OK button shown only when the parameters ask for it.
class RefundNoticePopup : public engine::ComponentOf<RefundNoticePopup, Popup> {
 public:
  void OnBuild() override;
};

// The buy popup: the product's texts, the gift button and the message height.
class StoreBuyPopup : public engine::ComponentOf<StoreBuyPopup, Popup> {
 public:
  void OnBuild() override;
  void VisitRefs(engine::RefVisitor& v) override {
    Popup::VisitRefs(v);
    v(giftLabel);
  }
  engine::Ref<engine::Text> giftLabel;
};

}  // namespace gn
