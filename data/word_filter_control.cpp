/*
 * Keeps one process-wide copy of the word-filter keywords, rebuilt on opening and handed out by
 * reference.
 */
#include "data/word_filter_control.h"

#include "data/asset/records/catalogue_records.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

struct WordFilterState {
  bool opened = false;
  std::vector<std::string> words;
};
WordFilterState& State() {
  static WordFilterState state;
  return state;
}

}  // namespace

void WordFilterControl::Open() {
  Close();
  WordFilterState& s = State();
  // Set before the table check, so a closed table still counts as opened, with no words.
  s.opened = true;
  using Table = Storage<int16_t, WordFilterData>;
  s.words.reserve(static_cast<size_t>(Table::Count()));
  if (!Table::IsOpened()) return;
  for (const auto& value : Table::Values())
    if (value) s.words.push_back(value->keyword);
}

void WordFilterControl::Close() {
  WordFilterState& s = State();
  if (!s.opened) return;
  s.opened = false;
  s.words = {};
}

bool WordFilterControl::IsOpened() { return State().opened; }

// The reference stays valid, but Open and Close change the list behind it.
const std::vector<std::string>& WordFilterControl::liWordFilter() { return State().words; }

}  // namespace gn
