/*
 * Builds each group's catalogue entry from its record and the artist catalogue, and runs the
 * emblem renewal that goes with each opening. The entries read ArtistControl's list in their
 * constructor, so the artists must already be open when the group table opens. Open, Close and
 * IsDone share one renewal state held in a function-local static: Open starts it anew, the
 * callback marks it done, and Close cancels it.
 */
#include "features/select_music/catalogue/group_control.h"

#include <algorithm>
#include <string>

#include "data/asset/asset_control.h"
#include "data/asset/asset_path_control.h"
#include "data/cdn/www_file.h"
#include "features/card_book/emblem_info.h"
#include "foundation/cancellable_signal.h"
#include "data/locale_control.h"
#include "features/account/login/login_control.h"
#include "features/select_music/catalogue/major_group_control.h"

namespace gn {
namespace {

// Groups and major groups both keep their emblems in this one folder, so the code passed in must
// tell their pictures apart.
std::shared_ptr<WWWFile::DownloadPath> EmblemPath(const std::string& url, int32_t code) {
  return std::make_shared<WWWFile::DownloadPath>(
      AssetPathControl::ToImagePath(url, AssetPathControl::PATH_FOLDER_IMAGE_EMBLEM(), std::to_string(code)));
}

struct Renewal {
  std::shared_ptr<Ext::Async::CancellableSignal> signal;
  bool done = false;
};
Renewal& R() {
  static Renewal renewal;
  return renewal;
}

}  // namespace

void GroupControl::Open() {
  TableControl::Open();
  Renewal& renewal = R();
  // Each opening gets its own signal, so a cancel meant for an earlier renewal does not reach this
  // one.
  renewal.signal = std::make_shared<Ext::Async::CancellableSignal>();
  renewal.done = false;
  const std::string version =
      WWWFile::ReadVersion(WWWFile::MakeVersionPath(AssetControl::PATH_FOLDER_DATA() + "grd.bin")).value_or("");
  // The callback captures nothing and goes through R(), whose static state is still there however
  // late the call comes.
  EmblemInfo::UpdateNewEmblems(renewal.signal, version, EmblemInfo::FromGroupTable(), [] { R().done = true; });
}

void GroupControl::Close() {
  Renewal& renewal = R();
  // Cancelled before the reset, since afterwards no signal would be left here to cancel, and
  // before the table closes.
  Ext::Async::CancellableSignal::Cancel(renewal.signal);
  renewal.signal.reset();
  TableControl::Close();
}

bool GroupControl::IsDone() { return R().done; }

MajorGroupControlData::MajorGroupControlData(std::shared_ptr<MajorGroupData> record) : TableData(std::move(record)) {
  // The offset keeps a major group's picture from taking the file name of a group with the same
  // code.
  EmblemImagePath = EmblemPath(model->emblemImage, model->code + MajorGroupControl::MAJOR_EMBLEM_CODE);
}

std::string MajorGroupControlData::Name() const { return LocaleControl::GetString(model->localeName); }

GroupControlData::GroupControlData(std::shared_ptr<GroupData> record) : TableData(std::move(record)) {
  EmblemImagePath = EmblemPath(model->emblemImage, model->code);
  // A negative count is raised to 0 first; cast straight to size_t, -1 would ask for a huge list.
  artistList_.assign(static_cast<size_t>(std::max<int16_t>(model->memberCount, 0)), int16_t{0});
  for (const ArtistControl::Data& artist : ArtistControl::List()) {
    if (artist.model->group != model->code) continue;
    const int16_t slot = artist.model->index;
    // An index outside the slots fills none, yet the artist's position still counts below. If two
    // artists share an index, the later one in the catalogue keeps the slot.
    if (slot >= 0 && static_cast<size_t>(slot) < artistList_.size()) artistList_[static_cast<size_t>(slot)] = artist.model->code;
    const std::optional<PositionType> position = artist.model->position;
    // The linear search keeps the order of first meeting, which a set would lose.
    if (position && std::find(summary_.begin(), summary_.end(), *position) == summary_.end()) summary_.push_back(*position);
  }
}

bool GroupControlData::HasMembers() const {
  return std::any_of(artistList_.begin(), artistList_.end(), [](int16_t code) { return code != 0; });
}

std::string GroupControlData::Name() const { return LocaleControl::GetString(model->localeName); }
std::string GroupControlData::CardGroupName() const { return LocaleControl::GetString(model->cardLocaleName); }
std::string GroupControlData::ProfileGroupName() const { return LocaleControl::GetString(model->profileGroupName); }

std::optional<GroupControlData::GROUP_TYPE> GroupControlData::GroupType() const {
  // An unset type stays unset instead of turning into SOLO, whose value is 0.
  if (!model->groupType) return std::nullopt;
  return static_cast<GROUP_TYPE>(*model->groupType);
}

int16_t GroupControlData::Index() const {
  return LoginControl::GroupSorting() == 0 ? OrderIndexAlphabet() : OrderIndexDebutDate();
}

Term GroupControlData::DisplayTerm() const { return Term(model->timeStartAt, model->timeEndAt, 5, -5); }

int32_t GroupControlData::GetArtistIndex(int16_t artistCode) {
  const ArtistControl::Data* artist = ArtistControl::Find(artistCode);
  return artist ? artist->model->index : -1;
}

int16_t GroupControl::GetFirstGroupCode() {
  const auto& list = List();
  return list.empty() ? int16_t{0} : list.front().model->code;
}

}  // namespace gn
