/*
 * Turns the records of the small help popups into entries ready to show, and answers lookups by
 * help code. Picture codes are resolved when an entry is built, so the extra-resource table must
 * be open by then; texts are looked up in the locale at each call. One zero-based page index runs
 * through the page texts and both picture lists.
 */
#include "features/settings/help/popup_help_control.h"

#include "data/extra_resource_control.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"
#include "engine/core/game_object.h"
#include "foundation/debug_x.h"

namespace gn {
namespace {

// Keeps a null entry for code 0 instead of skipping it, so that positions still match pages: codes
// {7, 0, 9} give a path for page 0, null for page 1 and a path for page 2.
std::vector<PopupHelpControlData::Path> Resolve(const std::vector<int16_t>& codes) {
  std::vector<PopupHelpControlData::Path> paths;
  paths.reserve(codes.size());
  for (int16_t code : codes) paths.push_back(code == 0 ? nullptr : ExtraResourceControl::FindPath(code));
  return paths;
}

// An index outside the list gives an empty value, a null path here. Picture lists may therefore be
// shorter than the page texts.
template <class T>
T At(const std::vector<T>& list, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return T{};
  return list[static_cast<size_t>(index)];
}

}  // namespace

// The base takes over record and is initialised first, so the picture lists must read model, not
// the moved-from record. The record must not be null.
PopupHelpControlData::PopupHelpControlData(std::shared_ptr<PopupHelpData> record)
    : TableData(std::move(record)), ImagePathLefts(Resolve(model->Image1)), ImagePathRights(Resolve(model->Image2)) {}

std::string PopupHelpControlData::Title() const { return LocaleControl::GetString(model->titleLocale); }
PopupHelpControlData::Path PopupHelpControlData::GetImagePathLeft(int32_t index) const {
  return At(ImagePathLefts, index);
}
PopupHelpControlData::Path PopupHelpControlData::GetImagePathRight(int32_t index) const {
  return At(ImagePathRights, index);
}
std::string PopupHelpControlData::GetDescription(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= model->description.size()) return {};
  return LocaleControl::GetString(model->description[static_cast<size_t>(index)]);
}

void PopupHelpControl::Open() {
  TableControl::Open();
  // Pictures without a page are never shown: say so once per record.
  for (const Data& data : List()) {
    // Two page texts with three Image1 entries trigger the warning, since ShowPage stops at the
    // number of texts.
    const size_t pages = data.model->description.size();
    if (data.model->Image1.size() > pages || data.model->Image2.size() > pages)
      Ext::DebugX::LogWarning(std::string(CLASSNAME) + ": help " + std::to_string(data.Code()) +
                              " has more pictures than pages; the extra pictures are not shown");
  }
}

void PopupHelpControl::HelpButtonActive(int16_t code, engine::GameObject* button) {
  if (!button) return;
  const bool active = FindCode(code);
  if (button->activeSelf() != active) button->SetActive(active);
}

std::vector<PopupHelpControlData::Path> PopupHelpControl::PreloadLoadPath(int16_t code) {
  std::vector<PopupHelpControlData::Path> list;
  if (const Data* data = Find(code)) {
    list = data->ImagePathLefts;
    list.insert(list.end(), data->ImagePathRights.begin(), data->ImagePathRights.end());
  }
  return list;
}

std::string PopupHelpControl::GetTitle(int16_t code) {
  // Reads the stored record directly, not the entries built by Open.
  const auto record = Storage<int16_t, PopupHelpData>::Find(code);
  return record ? LocaleControl::GetString(record->titleLocale) : std::string();
}

std::vector<std::string> PopupHelpControl::GetDescription(int16_t code) {
  std::vector<std::string> texts;
  const auto record = Storage<int16_t, PopupHelpData>::Find(code);
  if (!record) return texts;
  for (int32_t locale : record->description) texts.push_back(LocaleControl::GetString(locale));
  return texts;
}

}  // namespace gn
