/*
 * Holds the fetched update notices in one static state and derives from them the list to show now.
 * Open resets that state and asks the server; the answer fills the list, queues each kept picture
 * for the media download and then rebuilds the display list. The display list is a set of pointers
 * into the fetched list, so both are filled and cleared together. A generation counter ties each
 * answer to the opening that asked for it.
 */
#include "features/lobby/update_notice_control.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/shell/time_control.h"
#include "app/shell/type_utility.h"
#include "client/command/post_box.h"
#include "data/asset/asset_path_control.h"
#include "data/asset/media_download.h"
#include "data/locale_control.h"
#include "data/tuning_values.h"
#include "features/account/player/user_control.h"

namespace gn {
namespace {

struct UpdateNoticeState {
  bool opened = false;
  std::vector<UpdateNoticeControl::Data> list;  // fetch order
  // Points into `list`, so anything that adds to or clears `list` must rebuild or clear this as
  // well.
  std::vector<const UpdateNoticeControl::Data*> displayList;
  uint64_t generation = 0;  // of the latest opening; older answers are dropped
};

UpdateNoticeState& S() {
  static UpdateNoticeState state;
  return state;
}

}  // namespace

UpdateNoticeControl::Data::Data(UpdateNoticeInfo info) : model(std::move(info)) {
  ImagePath = std::make_shared<WWWFile::DownloadPath>(AssetPathControl::ToImagePath(
      model.image, AssetPathControl::PATH_FOLDER_IMAGE_UPDATE_NOTICE(), std::to_string(model.code)));
}

Term UpdateNoticeControl::Data::DisplayTerm() const { return TypeUtility::ToTerm(model, 5, -5); }

bool UpdateNoticeControl::Data::IsDisplayed(DateTime now) const {
  try {
    return DisplayTerm().Contains(now);
  } catch (const std::exception&) {
    return false;  // a window out of the date range is not shown
  }
}

int32_t UpdateNoticeControl::RefreshTime() { return TuningValues::Get<int32_t>("UpdateNoticeControl.RefreshTime"); }

bool UpdateNoticeControl::IsValid() { return S().opened && !S().displayList.empty(); }

bool UpdateNoticeControl::SameTodayCheck() { return UserControl::SameDayCheck(DAYCHECK_KEY); }

void UpdateNoticeControl::TodayCheckSave() { UserControl::SaveDayCheck(DAYCHECK_KEY); }

int32_t UpdateNoticeControl::ShowCount() { return UserControl::Prefs::GetInt(SHOW_COUNT_KEY, 0); }

void UpdateNoticeControl::SetShowCount(int32_t count) { UserControl::Prefs::SetInt(SHOW_COUNT_KEY, count); }

void UpdateNoticeControl::Open(std::function<void()> onDone) {
  Close();
  UpdateNoticeState& s = S();
  s.opened = true;
  // Read after Close() has raised the counter, so this opening owns the number until the next
  // Close() or Open().
  const uint64_t generation = s.generation;
  Promotion::getUpdateNoticeData(
      [generation, onDone = std::move(onDone)](const Promotion::Handle& handle, const std::optional<UpdateNotice>& notice) {
        UpdateNoticeState& s = S();
        if (generation == s.generation && s.opened && handle && handle->isSucceed() && notice) {
          s.list.reserve(notice->noticeInfo.size());
          for (const UpdateNoticeInfo& info : notice->noticeInfo) {
            // Find searches the list being filled, so with codes 1, 2, 1 the third entry is
            // skipped and its picture is not queued.
            if (Find(info.code)) continue;  // the first notice of a code wins
            s.list.emplace_back(info);
            MediaDownload::AddDownloadPath(s.list.back().ImagePath);
          }
          // Runs after the last insertion, because the pointers it takes would dangle if the
          // vector grew afterwards.
          UpdateDisplayList();
        }
        if (onDone) onDone();
      });
}

void UpdateNoticeControl::Close() {
  UpdateNoticeState& s = S();
  s.opened = false;
  s.list.clear();
  s.displayList.clear();
  ++s.generation;
}

bool UpdateNoticeControl::IsOpened() { return S().opened; }

const UpdateNoticeControl::Data* UpdateNoticeControl::Find(int16_t code) {
  for (const Data& data : S().list)
    if (data.Code() == code) return &data;
  return nullptr;
}

const std::vector<const UpdateNoticeControl::Data*>& UpdateNoticeControl::DisplayList() { return S().displayList; }

// The result is a snapshot: a notice whose window starts or ends later changes the list only at
// the next call.
void UpdateNoticeControl::UpdateDisplayList() {
  UpdateNoticeState& s = S();
  if (!s.opened) return;
  std::vector<const Data*> shown;
  const Language language = LocaleControl::LanguageBuiltInType();
  for (const Data& data : s.list)
    if (data.model.targetLanguage == language) shown.push_back(&data);
  // Notices with equal indexes keep their fetch order, which a plain sort would not promise.
  std::stable_sort(shown.begin(), shown.end(), [](const Data* a, const Data* b) { return a->model.index < b->model.index; });
  const DateTime now = TimeControl::CurrentTime();
  std::erase_if(shown, [&](const Data* data) { return !data->IsDisplayed(now); });
  s.displayList = std::move(shown);
}

}  // namespace gn
