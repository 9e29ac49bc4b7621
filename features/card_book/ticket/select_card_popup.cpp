/*
 * Builds the card grid one item at a time and lets the opener's callback decide where a new artist
 * section starts. Each item's object is named by its index, and OnClickItem reads that name back
 * to tell the opener which card was tapped. The popup owns the item and header objects: a rebuild
 * replaces them and OnClose destroys them. The detail popup only passes its contents child to its
 * opener.
 */
#include "features/card_book/ticket/select_card_popup.h"

#include <charconv>
#include <string>

#include "app/ui/kit/quarn_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/selectable.h"

namespace gn {
namespace {

void PlaceAt(engine::GameObject* go, engine::Vector2 at) {
  if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) rt->SetAnchoredPosition(at);
}

engine::GameObject* MakeUnder(engine::GameObject* original, engine::GameObject* parent, std::string name,
                              engine::Vector2 at) {
  engine::GameObject* go = engine::Object::Instantiate(original, parent->transform());
  go->SetName(std::move(name));
  go->transform()->SetLocalScale({1, 1, 1});
  PlaceAt(go, at);
  go->SetActive(true);
  return go;
}

}  // namespace

void SelectCardPopup::Show() {
  if (popupBase) QuarnExtension::ShowTransform(popupBase->transform());
}

void SelectCardPopup::Hide() {
  if (popupBase) QuarnExtension::HideTransform(popupBase->transform());
}

void SelectCardPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!p || !p->createItemCallback) return;
  DestroyItems();
  // All slots exist before the loop, and each is filled before its callback runs, so a callback
  // can already find its item through Items().
  items.assign(static_cast<size_t>(p->itemCount > 0 ? p->itemCount : 0), {});
  int32_t column = 0, sectionRows = 0, doneRows = 0, headers = 0;
  if (itemType && eachArtist && itemBase) {
    itemType->SetActive(false);
    eachArtist->SetActive(false);
    engine::GameObject* headerParent = contentsBase ? contentsBase.get() : gameObject();
    engine::Ref<SelectCardPopup> self(this);
    for (int32_t i = 0; i < p->itemCount; ++i) {
      // The place is provisional, as if the item continued the section; only the callback below
      // can tell, and a section start is then moved.
      engine::GameObject* item = MakeUnder(itemType.get(), itemBase.get(), std::to_string(i),
                                           {getItemIntervalX(column), -getItemIntervalY(doneRows + sectionRows, headers)});
      items[static_cast<size_t>(i)] = engine::Ref<engine::GameObject>(item);
      if (auto* button = item->GetComponent<engine::Button>()) {
        engine::Ref<engine::GameObject> ref(item);
        button->onClick().AddListener([self, ref] {
          // A Ref tests false once its object is destroyed, so a tap that comes after closing does
          // nothing.
          if (self && ref) self->OnClickItem(ref.get());
        });
      }
      if (!p->createItemCallback(this, i, item)) {
        // A new artist: the item opens a section below the finished ones,
        // under its own header.
        doneRows += sectionRows;
        // `headers` does not yet count the new one. With 3 columns, steps of 200 and 234 and
        // sections of 4 and 2 cards, item 4 finds doneRows 1 and headers 1, so its section starts
        // at 200 + 234 = 434.
        const float sectionTop =
            itemInterval.y * static_cast<float>(doneRows) + artistIntervalY * static_cast<float>(headers);
        PlaceAt(item, {0, -sectionTop});
        engine::GameObject* header = MakeUnder(eachArtist.get(), headerParent, "EachArtist" + std::to_string(i),
                                               {0, defaultArtistBasePosY - sectionTop});
        artistItems.emplace_back(header);
        if (p->createArtistCallback) p->createArtistCallback(this, i, header);
        ++headers;
        column = 0;
        sectionRows = 0;
      }
      // This also counts an item that has just opened a section, so the next one lands in column
      // 1.
      ++column;
      // With a column count of 0 or less the row never wraps and no row is ever completed.
      if (itemColumnCount > 0 && column >= itemColumnCount) {
        ++sectionRows;
        column = 0;
      }
    }
  }
  // Only completed rows count: a partly filled last row adds nothing.
  SetContentsHeight(defaultContentsHeight + getItemIntervalY(doneRows + sectionRows, headers));
  // Only y is put back to its default; x keeps the template's value.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(itemBase ? itemBase->transform() : nullptr)) {
    engine::Vector2 at = rt->anchoredPosition();
    at.y = defaultItemBasePosY;
    rt->SetAnchoredPosition(at);
  }
}

void SelectCardPopup::OnClose() {
  Popup::OnClose();
  DestroyItems();
}

// Slots may be null, since `items` is sized even when a template object is absent and the loop is
// skipped.
void SelectCardPopup::DestroyItems() {
  for (auto& item : items)
    if (item) engine::Object::Destroy(item.get());
  for (auto& header : artistItems)
    if (header) engine::Object::Destroy(header.get());
  items.clear();
  artistItems.clear();
}

void SelectCardPopup::OnClickItem(engine::GameObject* button) {
  auto* p = dynamic_cast<Params*>(GetParam());
  if (!button || !p) return;
  int32_t index = 0;
  const std::string& name = button->name();
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
  // The whole name must be a number: "3" passes, while "EachArtist2" fails at its first letter and
  // "3x" at its end.
  if (ec != std::errc() || end != name.data() + name.size()) return;
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return;
  if (PlaySound && !SelectSound.empty()) PlaySound(SelectSound);
  if (p->profileClickedCallback) p->profileClickedCallback(this, index, items[static_cast<size_t>(index)].get());
}

void SelectCardDetailPopup::OnBuild() {
  Popup::OnBuild();
  auto* p = dynamic_cast<Params*>(GetParam());
  engine::Transform* contents = transform()->Find("Contents");
  if (p && p->createItemCallback && contents) p->createItemCallback(this, contents->gameObject());
}

}  // namespace gn
