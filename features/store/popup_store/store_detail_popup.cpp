/*
 * Builds the detail popup's widget tree in code and fits its scrolling sheet to the text.
 * BuildStoreDetail makes the tree and stores refs to its parts in the component; the copy
 * constructor carries the sheet refs and heights over to a copy. OnBuild then stacks the message
 * texts by their measured heights, sizes the sheet and decides whether it scrolls. ContentsHeight
 * and Scrolls read that outcome back from the widgets, so they are meaningful after OnBuild.
 * RegisterStoreDetailTemplate has to run before the popup is opened by its name.
 */
#include "features/store/popup_store/store_detail_popup.h"

#include <algorithm>
#include <string>

#include "app/ui/popup_templates.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/scene/resources.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"

namespace gn {
namespace {

using engine::Color;
using engine::GameObject;
namespace ui = engine::ui;
using ui::Place;

constexpr float kPanelWidth = 640, kPanelHeight = 520;
// The sheet fills the panel above the OK button.
constexpr float kSheetInset = 16, kButtonRoom = 104;
constexpr float kTextWidth = 560;

engine::Text* Label(GameObject& parent, std::string name, const Place& place, int size, Color color,
                    engine::TextAnchor alignment) {
  engine::Text* text = ui::MakeText(parent, std::move(name), place, {.size = size, .color = color, .alignment = alignment}, "");
  text->SetRaycastTarget(false);
  return text;
}

// The refs set here are what OnBuild works through; it skips a missing one without a word, so a
// part left unassigned shows up as a wrong layout.
void BuildStoreDetail(GameObject& root) {
  ui::SetPlace(root, Place::Fill());
  auto* pop = root.AddComponent<StoreDetailPopup>();
  pop->popupBase = &root;
  pop->blindBase = ui::MakeImage(root, "Blind", Place::Fill(), ui::Look::Of(Color(0, 0, 0, 0.6f)))->gameObject();
  GameObject* contents =
      ui::MakeImage(root, "Contents", Place::Center({kPanelWidth, kPanelHeight}), ui::Look::Of(Color(0.13f, 0.15f, 0.22f, 1)))
          ->gameObject();
  pop->contentsBase = contents;

  ui::ScrollViewParts parts = ui::MakeScrollView(*contents, "Scroll", Place::Fill(kSheetInset, kSheetInset, kSheetInset, kButtonRoom),
                                                 true, ui::ContentLayout::None, ui::Look::Of(Color(0, 0, 0, 0)));
  pop->sheet = parts.scroll;
  pop->sheetContent = parts.content;
  // 520 - 16 - 104 = 400, the sheet's visible height. It must match the insets given to
  // MakeScrollView, since OnBuild compares the room the text needs with it.
  pop->defaultContentsHeight = kPanelHeight - kSheetInset - kButtonRoom;
  parts.content->SetSizeDelta({parts.content->sizeDelta().x, pop->defaultContentsHeight});
  GameObject& sheet = *parts.content->gameObject();

  GameObject* iconBase = ui::MakeChild(sheet, "IconBase", Place::Anchored({0.5f, 1}, {0, 0}, {0, -40}));
  pop->icon = ui::MakeImage(*iconBase, "Icon", Place::Center({48, 48}, {-24, 0}), ui::Look::Of(Color::white()));
  pop->iconBase = iconBase;
  iconBase->SetActive(false);
  GameObject* titleBase = ui::MakeChild(sheet, "TitleBase", Place::Anchored({0.5f, 1}, {kTextWidth, 56}, {0, -76}));
  pop->title = Label(*titleBase, "Title", Place::Fill(), 34, Color::white(), engine::TextAnchor::MiddleCenter);
  pop->titleBase = titleBase;
  ui::MakeImage(sheet, "Rule", Place::Anchored({0.5f, 1}, {kTextWidth, 2}, {0, -148}),
                ui::Look::Of(Color(0.4f, 0.45f, 0.6f, 1)));
  // The text hangs from its place below the title and grows downwards.
  GameObject* messageBase = ui::MakeChild(sheet, "MessageBase", Place::Fill());
  // The height of 40 is provisional: OnBuild replaces it with the measured one and starts from the
  // same defaultMessageY.
  pop->messageText.push_back(Label(*messageBase, "Message0",
                                   Place::Anchored({0.5f, 1}, {kTextWidth, 40}, {0, -pop->defaultMessageY}), 24,
                                   Color(0.9f, 0.92f, 0.97f, 1), engine::TextAnchor::UpperLeft));
  pop->messageBase = messageBase;

  pop->btnOk = ButtonCache(MakePopupButton(*contents, "BtnOk", Place::Anchored({0.5f, 0}, {240, 72}, {0, 20}),
                                           ui::Look::Of(Color(0.2f, 0.55f, 0.95f, 1))));
  pop->btnX = ButtonCache(MakePopupButton(*contents, "BtnX", Place::Anchored({1, 1}, {52, 52}, {-10, -10}),
                                          ui::Look::Of(Color(0.8f, 0.3f, 0.3f, 1)), 28, "X"));
  pop->btnX.label = nullptr;  // the X keeps its mark; its visibility follows useBtnX
}

}  // namespace

// Copies field by field: a member added to the class needs a line here too, or copies keep its
// default value.
StoreDetailPopup::StoreDetailPopup(const StoreDetailPopup& other)
    : engine::ComponentOf<StoreDetailPopup, Popup>(other),
      defaultMessageY(other.defaultMessageY),
      messagePaddingHeight(other.messagePaddingHeight),
      defaultContentsHeight(other.defaultContentsHeight),
      sheet(other.sheet),
      sheetContent(other.sheetContent) {}

void StoreDetailPopup::OnBuild() {
  // The base build goes first, so the heights below are measured on the texts and active states it
  // leaves.
  Popup::OnBuild();
  // Each text takes the height its wrapped lines need, one under the other.
  float sum = 0;
  for (const auto& ref : messageText) {
    engine::Text* text = ref.get();
    if (!text) continue;
    auto* rt = dynamic_cast<engine::RectTransform*>(text->gameObject()->transform());
    // A hidden text counts as height 0, so the next one moves up into its place.
    const float height = text->gameObject()->activeSelf() ? text->preferredHeight() : 0;
    if (rt) {
      rt->SetAnchoredPosition({rt->anchoredPosition().x, -(defaultMessageY + sum)});
      rt->SetSizeDelta({rt->sizeDelta().x, height});
    }
    sum += height;
  }
  // With the defaults, texts 100 high need 100 + 172 + 70 = 342, so the sheet stays at 400 and
  // does not scroll; texts 300 high need 542 and it does.
  const float needed = sum + defaultMessageY + messagePaddingHeight;
  if (engine::RectTransform* content = sheetContent.get())
    content->SetSizeDelta({content->sizeDelta().x, std::max(defaultContentsHeight, needed)});
  if (engine::ScrollRect* view = sheet.get()) {
    view->SetVertical(needed > defaultContentsHeight);
    // Set after the content height, because a normalized position is relative to it.
    view->SetVerticalNormalizedPosition(1);
  }
}

float StoreDetailPopup::ContentsHeight() const {
  const engine::RectTransform* content = sheetContent.get();
  return content ? content->sizeDelta().y : 0;
}

bool StoreDetailPopup::Scrolls() const { return sheet && sheet->vertical(); }

void RegisterStoreDetailTemplate() {
  engine::Resources::RegisterTemplate(std::string(Popup::basePath) + std::string(StoreDetailPopup::kName),
                                      &BuildStoreDetail);
}

}  // namespace gn
