/*
 * Reads the static data and feature controls and hands the results on as plain strings, numbers
 * and small structs, so that callers need none of the record types. Absent data is an ordinary
 * result here: lookups answer with an empty optional or an empty string. A few functions act
 * instead of reading, namely the membership follow-ups, the clearing of a grade-up mark and the
 * emblem preload, which ends through a callback.
 */
#include "app/shell/view_control_sources.h"

#include <memory>
#include <sstream>
#include <utility>

#include "app/shell/build_config.h"
#include "app/shell/time_control.h"
#include "app/shell/version_control.h"
#include "data/asset/records/catalogue_records.h"
#include "data/cdn/urls_control.h"
#include "data/locale_control.h"
#include "data/locale_popup_control.h"
#include "data/storage/storage.h"
#include "features/account/login_control.h"
#include "features/account/user_control.h"
#include "features/card_book/card_book_control.h"
#include "features/store/recommend_store_control.h"
#include "features/store/store_control.h"
#include "features/store/store_popup.h"

namespace gn::view_control_sources {
namespace {

// A master-data record by code; none while its table is closed.
template <class K, class V>
std::shared_ptr<const V> Record(K code) {
  using Table = Storage<K, V>;
  // A closed table and an unknown code both come back as null, so callers need one check for the
  // two cases.
  if (!Table::IsOpened()) return nullptr;
  return Table::Find(code);
}

// A card pack's icon for a pack size: icon 0, except for a yearly pack, where
// 10 cards take icon 1 and 30 icon 2 when the list is long enough.
std::string PackIconPath(const CardPackYearData& pack, int32_t count) {
  const auto& icons = pack.iconExtra;
  // The early return is what makes icons[0] below valid as the fallback.
  if (icons.empty()) return {};
  const auto c = static_cast<int32_t>(pack.category);
  const bool yearly = c >= static_cast<int32_t>(PaymentCategory::CARD_PACK_YEAR_2015) &&
                      c <= static_cast<int32_t>(PaymentCategory::CARD_PACK_YEAR_2018);
  size_t index = 0;
  if (yearly && count == 30) index = 2;
  if (yearly && count == 10) index = 1;
  // With two icons, a yearly pack of 30 asks for index 2, which is outside the list, and gets icon
  // 0; a pack of 10 gets icon 1.
  return index < icons.size() ? icons[index] : icons[0];
}

}  // namespace

// A popup never fails for a text: before the locale table is open the
// built-in text (or none) stands in.
std::string LocaleText(int32_t code) {
  // Checked on each call, so the texts change over to the table as soon as it opens.
  if (!Storage<int32_t, LocaleData>::IsOpened()) return LocaleControl::GetString_BuiltIn(code);
  return LocaleControl::GetString(code);
}
std::string DeviceLocaleText(int32_t code) {
  if (!Storage<int32_t, LocaleData>::IsOpened())
    return LocaleControl::GetString_BuiltIn(code, LanguageConvert::ConvertLanguage(engine::DeviceInfo::Language()));
  return LocaleControl::GetString_DeviceLanguage(code);
}
std::string BuiltInText(int32_t code) { return LocaleControl::GetString_BuiltIn(code); }

std::optional<RecordCodes> FindPopupText(int32_t code) {
  const LocalePopupControl::Data* data = LocalePopupControl::Find(code);
  if (!data) return std::nullopt;
  const LocalePopupData& m = data->model();
  // These are codes, not texts; the caller still has to resolve them.
  return RecordCodes{m.icon, m.title, m.messages, m.buttons};
}

std::vector<std::string> WebHosts() {
  std::vector<std::string> hosts;
  // " alpha , ,beta" gives "alpha" and "beta": blanks around a name are cut and an entry of blanks
  // alone is dropped. An empty setting gives an empty list.
  std::stringstream list(ReadLocalSetting("GLINTNOVA_WEB_HOSTS"));
  for (std::string host; std::getline(list, host, ',');) {
    const auto first = host.find_first_not_of(" \t");
    const auto last = host.find_last_not_of(" \t");
    if (first != std::string::npos) hosts.push_back(host.substr(first, last - first + 1));
  }
  return hosts;
}

std::vector<Membership> MembershipRewards() {
  std::vector<Membership> out;
  // Null rewards are skipped, so the result can be shorter than the count and its positions need
  // not match the control's indexes.
  for (int32_t i = 0; i < UserControl::GetMembershipRewardCount(); ++i)
    if (const MembershipReward* r = UserControl::GetMembershipReward(i))
      out.push_back({r->product, r->totalCount, r->code});
  return out;
}

std::optional<Pack> FindCardPackYear(int32_t code) {
  const auto pack = Record<int32_t, CardPackYearData>(code);
  if (!pack) return std::nullopt;
  // Size 0 matches neither 10 nor 30, so this is icon 0 for yearly packs too.
  return Pack{pack->name, PackIconPath(*pack, 0)};
}

std::string AccountCode() { return LoginControl::AccountCode(); }
int64_t LocalPaidDiamond() { return LoginControl::LocalPaidDiamond(); }
void GetMembership(std::function<void(int32_t)> done) { StoreControl::GetMembership(std::move(done)); }

void MembershipBought(Popup* storePopup, int32_t product) {
  RecommendStoreControl::UpdateDisplayList();
  // The cast gives null for a null pointer or another kind of popup; then this step alone is
  // skipped and the purchase time is still stored.
  if (auto* store = dynamic_cast<StorePopup*>(storePopup)) store->SetCurrentItems(false, -1);
  UserControl::SetLastTimeMembership(std::to_string(product), TimeControl::CurrentTime().Ticks());
}

namespace {
// Copies the tree depth first; an empty sub-group list ends the recursion.
std::vector<GradeGroup> GroupsOf(const std::vector<CardBookControl::GroupItem>& items) {
  std::vector<GradeGroup> out;
  for (const auto& item : items) out.push_back({item.groupCode, item.IsGradeup, GroupsOf(item.subGroupItems)});
  return out;
}
}  // namespace

std::vector<GradeGroup> CardBookGroups() { return GroupsOf(CardBookControl::MyInfo().groupItems); }

void ClearGradeUpMark(int32_t groupCode) {
  // The pointer leads to the control's own item, so the change stays there. An unknown code does
  // nothing.
  if (auto* item = CardBookControl::FindGroupItem(static_cast<int16_t>(groupCode))) item->IsGradeup = false;
}

// Groups without an emblem are skipped; failed loads count as ended.
void PreloadEmblems(const std::vector<int32_t>& groupCodes, std::function<void()> done) {
  struct Batch {
    size_t pending = 0;
    std::function<void()> done;
  };
  // Shared by the load callbacks, which may run after this function has returned. The counter has
  // no lock, so they must not run at the same time as each other or as this function.
  auto batch = std::make_shared<Batch>();
  batch->done = std::move(done);
  std::vector<std::string> urls;
  for (int32_t code : groupCodes)
    if (std::string url = EmblemImagePath(static_cast<int16_t>(code)); !url.empty())
      urls.push_back(std::move(url));
  // Two urls give 3, so loads that end inside the loop cannot bring the count to 0 early. With no
  // urls it is 1 and `done` runs before this function returns.
  batch->pending = urls.size() + 1;  // one more until every load is started
  auto finishOne = [batch] {
    // Emptying the stored callback before the call means it can run once at most.
    if (--batch->pending == 0 && batch->done) std::exchange(batch->done, nullptr)();
  };
  for (const std::string& url : urls) {
    std::optional<WWWFile::LocationList> locations = WWWFile::LocationList{WWWFile::Location::CreateNet(url, false)};
    URLsControl::LoadFrom_Location(WWWFile::TYPE::Texture, locations, 0, WWWFile::ORDER::Default,
                                   [finishOne](const WWWFile::ResultPtr&) { finishOne(); });
  }
  // Gives back the extra count; leaving it out would keep `done` from ever running.
  finishOne();
}

std::optional<GradeUpRow> GradeUpRowOf(int32_t groupCode) {
  CardBookControl::GroupItem* item = CardBookControl::FindGroupItem(static_cast<int16_t>(groupCode));
  if (!item) return std::nullopt;
  GradeUpRow row;
  row.grade = item->GetGrade(true);
  row.level = item->Level;
  // Without a group record the row is still returned, with its grade and level but an empty emblem
  // path and analytics text.
  if (const auto group = Record<int16_t, GroupData>(item->groupCode)) {
    row.emblemPath = group->emblemImage;
    row.analyticsData = group->analyticsData;
  }
  return row;
}

bool IsDateOfBirth() { return VersionControl::IsDateOfBirth(); }
std::string ProfileImagePath(int32_t code) {
  const auto profile = Record<int32_t, ProfileData>(code);
  return profile ? profile->profileImage : std::string();
}
std::string EmblemImagePath(int16_t code) {
  const auto group = Record<int16_t, GroupData>(code);
  return group ? group->emblemImage : std::string();
}
int32_t OwnProfileCode() { return UserControl::ProfileCode(); }
std::string OwnNickname() { return UserControl::Nickname(); }

}  // namespace gn::view_control_sources
