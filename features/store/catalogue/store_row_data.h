#pragma once
// What every store catalogue's wrapper of a row offers: the row, its code,
// its display term with the catalogue's client offsets, whether it is shown
// at a time, and its display order. Also the rebuilding of a catalogue's
// display lists.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/date_time.h"
#include "foundation/term.h"

namespace gn {

template <class V, int32_t StartOffset, int32_t EndOffset>
class StoreRowData {
 public:
  explicit StoreRowData(std::shared_ptr<V> record) : model(std::move(record)) {}
  int32_t Code() const { return model->code; }
  int32_t Index() const { return model->index; }
  // Made afresh at each read.
  Term DisplayTerm() const { return Term(model->timeStartAt, model->timeEndAt, StartOffset, EndOffset); }
  bool IsDisplayed(DateTime now) const { return DisplayTerm().Contains(now); }
  void RegisterDownloads() {}

  std::shared_ptr<V> model;
};

// Rebuilds `display` (and `hide`, when given) from the wrappers `rows`
// passes, sorted by display order (stable: equal orders keep map order). A
// wrapper whose test fails is skipped.
template <class Ptr, class Pass, class Shown>
void RebuildDisplayLists(const std::vector<Ptr>& rows, Pass pass, Shown shown, std::vector<Ptr>& display,
                         std::type_identity_t<std::vector<Ptr>>* hide) {
  std::vector<Ptr> sorted;
  sorted.reserve(rows.size());
  for (const Ptr& row : rows)
    if (pass(*row)) sorted.push_back(row);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Ptr& a, const Ptr& b) { return a->Index() < b->Index(); });
  display.clear();
  display.reserve(sorted.size());
  if (hide) {
    hide->clear();
    hide->reserve(sorted.size());
  }
  for (const Ptr& row : sorted) {
    try {
      if (shown(*row))
        display.push_back(row);
      else if (hide)
        hide->push_back(row);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace gn
