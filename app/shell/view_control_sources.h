#pragma once
// What the popup facade's hooks read from the data and feature controls, in
// plain values, for the wiring of view_control_wiring.cpp.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gn {

class Popup;

namespace view_control_sources {

std::string LocaleText(int32_t code);
std::string DeviceLocaleText(int32_t code);
std::string BuiltInText(int32_t code);
struct RecordCodes {
  int32_t icon = 0, title = 0;
  std::vector<int32_t> messages, buttons;
};
std::optional<RecordCodes> FindPopupText(int32_t code);
// The setting GLINTNOVA_WEB_HOSTS (environment or settings.conf): host names
// separated by commas.
std::vector<std::string> WebHosts();

struct Membership {
  std::string product, totalCount, code;
};
std::vector<Membership> MembershipRewards();
struct Pack {
  std::string name, iconPath;
};
std::optional<Pack> FindCardPackYear(int32_t code);
std::string AccountCode();
int64_t LocalPaidDiamond();
void GetMembership(std::function<void(int32_t)> done);
// The recommended list, the store popup's items and the purchase time.
void MembershipBought(Popup* storePopup, int32_t product);

struct GradeGroup {
  int32_t code = 0;
  bool isGradeup = false;
  std::vector<GradeGroup> subGroups;
};
std::vector<GradeGroup> CardBookGroups();
void ClearGradeUpMark(int32_t groupCode);
// Loads the groups' emblems into the memory cache; `done` once all have ended.
void PreloadEmblems(const std::vector<int32_t>& groupCodes, std::function<void()> done);
struct GradeUpRow {
  std::string emblemPath;
  int32_t grade = -1;  // as the player last saw it
  int32_t level = 0;
  std::string analyticsData;
};
std::optional<GradeUpRow> GradeUpRowOf(int32_t groupCode);
bool IsDateOfBirth();

std::string ProfileImagePath(int32_t code);
std::string EmblemImagePath(int16_t code);
int32_t OwnProfileCode();
std::string OwnNickname();

}  // namespace view_control_sources
}  // namespace gn
