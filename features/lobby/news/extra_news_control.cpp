/*
 * Keeps one process-wide list of entries that recur every year and picks the one to show now. Open
 * fills the list from the storage table; GetExtraNews then filters by language and moves a window
 * into the current year before testing it. Find and GetExtraNews return pointers into that list,
 * so a Close or a new Open leaves earlier results dangling.
 */
#include "features/lobby/news/extra_news_control.h"

#include <exception>

#include "app/shell/time_control.h"
#include "app/shell/type_utility.h"
#include "data/locale_control.h"
#include "data/storage/storage.h"

namespace gn {

namespace {

struct State {
  bool opened = false;
  std::vector<ExtraNewsControl::Data> map;  // table order
};

State& S() {
  static State state;
  return state;
}

DateTime InYear(int32_t year, DateTime date) {
  return DateTime(year, date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second());
}

}  // namespace

ExtraNewsControl::Data::Data(std::shared_ptr<const ExtraNewsData> record) : model(std::move(record)) {}

const Term& ExtraNewsControl::Data::DisplayTerm() const {
  if (!term_) term_ = TypeUtility::ToTerm(*model, 5, -5);
  return *term_;
}

const AbsoluteUri& ExtraNewsControl::Data::Uri() const {
  if (!uri_) uri_.emplace(model->uri);
  return *uri_;
}

// Both dates are built before term_ is written, so a throw leaves the previous window intact.
void ExtraNewsControl::Data::SetYear(DateTime now) {
  const Term& term = DisplayTerm();
  const int32_t year = now.Year();
  const DateTime start = InYear(year, term.StartAt());
  const DateTime end = InYear(year, term.EndAt());
  term_->Set(start, end);
}

bool ExtraNewsControl::Data::IsDisplayed(DateTime now) const {
  const Term& term = DisplayTerm();
  // A window of 20 December to 5 January has its end before its start once moved: 2 January passes
  // by the second comparison, 10 June by neither.
  if (!(term.EndAt() < term.StartAt())) return term.Contains(now);
  return !(now < term.StartAt()) || !(term.EndAt() < now);
}

void ExtraNewsControl::Open() {
  Close();
  State& s = S();
  s.opened = true;
  using Table = Storage<int16_t, ExtraNewsData>;
  // With the table closed the control still counts as opened, only with an empty map.
  if (!Table::IsOpened()) return;
  s.map.reserve(static_cast<size_t>(Table::Count()));
  for (const auto* node = Table::First(); node != nullptr; node = node->Next())
    if (node->Value) s.map.emplace_back(node->Value);
}

void ExtraNewsControl::Close() {
  if (!S().opened) return;
  S() = State{};
}

bool ExtraNewsControl::IsOpened() { return S().opened; }

const ExtraNewsControl::Data* ExtraNewsControl::Find(int16_t code) {
  if (!S().opened) return nullptr;
  for (const Data& entry : S().map)
    if (entry.Code() == code) return &entry;
  return nullptr;
}

const ExtraNewsControl::Data* ExtraNewsControl::GetExtraNews() {
  State& s = S();
  if (!s.opened) return nullptr;
  const DateTime now = TimeControl::CurrentTime();
  const Language language = LocaleControl::LanguageBuiltInType();
  for (Data& entry : s.map) {
    if (entry.TargetLanguage() != language) continue;
    try {
      entry.SetYear(now);
      if (entry.IsDisplayed(now)) return &entry;
    } catch (const std::exception&) {
      // a date that this year lacks: the entry is passed over
    }
  }
  return nullptr;
}

const std::vector<ExtraNewsControl::Data>& ExtraNewsControl::Map() { return S().map; }

}  // namespace gn
