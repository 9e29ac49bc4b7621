/*
 * Copies the intensify table into a map from target code to a row of rate and price, one item for
 * each material code. GetCode turns a grade and level into a code and kColumns turns a code into a
 * pair of record columns, so the two must keep the same order. Lookups read the copy alone, and a
 * pointer they return holds until the next Open or Close.
 */
#include "features/card/card_intensify_control.h"

#include "data/asset/records/catalogue_records.h"
#include "data/storage/storage.h"

namespace gn {
namespace {

struct State {
  bool opened = false;
  std::unordered_map<int16_t, CardIntensifyControl::Row> map;
};
State& S() {
  static State state;
  return state;
}

// The columns of material code k: C1 to S5 for 0 to 19, then R1 to R100.
#define GN_INTENSIFY_COLUMN(step) {&CardIntensifyData::step, &CardIntensifyData::step##Price},
// Pastes the digit into the names: decade 1 gives R10 to R19.
#define GN_INTENSIFY_DECADE(d)                                                                              \
  GN_INTENSIFY_COLUMN(R##d##0) GN_INTENSIFY_COLUMN(R##d##1) GN_INTENSIFY_COLUMN(R##d##2)                    \
  GN_INTENSIFY_COLUMN(R##d##3) GN_INTENSIFY_COLUMN(R##d##4) GN_INTENSIFY_COLUMN(R##d##5)                    \
  GN_INTENSIFY_COLUMN(R##d##6) GN_INTENSIFY_COLUMN(R##d##7) GN_INTENSIFY_COLUMN(R##d##8)                    \
  GN_INTENSIFY_COLUMN(R##d##9)
#define GN_INTENSIFY_GRADE(G) \
  GN_INTENSIFY_COLUMN(G##1) GN_INTENSIFY_COLUMN(G##2) GN_INTENSIFY_COLUMN(G##3) GN_INTENSIFY_COLUMN(G##4) GN_INTENSIFY_COLUMN(G##5)

// Pointers to members, so that one loop in Open can read every column by its index.
struct Column {
  double CardIntensifyData::*rate;
  int32_t CardIntensifyData::*price;
};
// The position is the material code: four grades of five fill 0 to 19, R1 to R9 fill 20 to 28, the
// decades 29 to 118, and R100 is 119. Dropping an entry would shift the codes after it and leave
// null member pointers at the end.
const Column kColumns[CardIntensifyControl::kMaterialCodes] = {
    GN_INTENSIFY_GRADE(C) GN_INTENSIFY_GRADE(B) GN_INTENSIFY_GRADE(A) GN_INTENSIFY_GRADE(S)
    GN_INTENSIFY_COLUMN(R1) GN_INTENSIFY_COLUMN(R2) GN_INTENSIFY_COLUMN(R3) GN_INTENSIFY_COLUMN(R4)
    GN_INTENSIFY_COLUMN(R5) GN_INTENSIFY_COLUMN(R6) GN_INTENSIFY_COLUMN(R7) GN_INTENSIFY_COLUMN(R8)
    GN_INTENSIFY_COLUMN(R9) GN_INTENSIFY_DECADE(1) GN_INTENSIFY_DECADE(2) GN_INTENSIFY_DECADE(3)
    GN_INTENSIFY_DECADE(4) GN_INTENSIFY_DECADE(5) GN_INTENSIFY_DECADE(6) GN_INTENSIFY_DECADE(7)
    GN_INTENSIFY_DECADE(8) GN_INTENSIFY_DECADE(9) GN_INTENSIFY_COLUMN(R100)};

#undef GN_INTENSIFY_GRADE
#undef GN_INTENSIFY_DECADE
#undef GN_INTENSIFY_COLUMN

}  // namespace

void CardIntensifyControl::Open() {
  Close();
  State& s = S();
  s.opened = true;
  using Table = Storage<int16_t, CardIntensifyData>;
  // With the storage closed the control still counts as opened, but each Find answers null.
  if (!Table::IsOpened()) return;
  s.map.reserve(static_cast<size_t>(Table::Count()));
  for (const auto* node = Table::First(); node != nullptr; node = node->Next()) {
    // A node without a record gets no row, so its code is not found.
    if (!node->Value) continue;
    Row row;
    for (size_t k = 0; k < row.size(); ++k)
      row[k] = Item{(*node->Value).*kColumns[k].rate, (*node->Value).*kColumns[k].price};
    s.map[node->Key] = row;
  }
}

void CardIntensifyControl::Close() {
  S().opened = false;
  S().map.clear();
}

bool CardIntensifyControl::IsOpened() { return S().opened; }

int16_t CardIntensifyControl::GetCode(CardGrade grade, int16_t level) {
  const auto g = static_cast<int32_t>(grade);
  // Grade value 1 at level 3 gives 1 * 5 + 3 - 1 = 7, the B3 column. R can have 100 levels because
  // its codes come last and run into no other grade.
  if (g < 0 || g > 4) return -1;
  const int32_t maxLevel = grade == CardGrade::R ? 100 : 5;
  if (level < 1 || level > maxLevel) return -1;
  return static_cast<int16_t>(g * 5 + level - 1);
}

const CardIntensifyControl::Row* CardIntensifyControl::Find(int16_t targetCode) {
  // The test for negative codes also catches the -1 of GetCode, so the overload by grade and level
  // needs no check of its own.
  if (!S().opened || targetCode < 0) return nullptr;
  auto found = S().map.find(targetCode);
  return found == S().map.end() ? nullptr : &found->second;
}

const CardIntensifyControl::Item* CardIntensifyControl::Find(int16_t targetCode, int16_t materialCode) {
  const Row* row = Find(targetCode);
  if (!row || materialCode < 0 || materialCode >= kMaterialCodes) return nullptr;
  return &(*row)[static_cast<size_t>(materialCode)];
}

const CardIntensifyControl::Row* CardIntensifyControl::Find(CardGrade grade, int16_t level) {
  return Find(GetCode(grade, level));
}

const CardIntensifyControl::Item* CardIntensifyControl::Find(CardGrade targetGrade, int16_t targetLevel,
                                                             CardGrade materialGrade, int16_t materialLevel) {
  // Target grade value 0 at level 2 is row 1, and material grade value 3 at level 5 is item 19 in
  // it.
  const int16_t target = GetCode(targetGrade, targetLevel);
  const int16_t material = GetCode(materialGrade, materialLevel);
  if (target == -1 || material == -1) return nullptr;
  return Find(target, material);
}

}  // namespace gn
