#pragma once
// The special users: a special-user code other than 0 gives the nickname
// colour, the icon image and the effect; code 0 is an ordinary user. Rebuilt
// at each master-data opening.

#include "data/asset/records/catalogue_records.h"
#include "data/asset/table_control.h"

namespace gn {

class SpecialUserControl : public TableControl<SpecialUserControl, SpecialUserData> {
 public:
  // None for an ordinary user (code 0), while closed, or for an unknown code.
  static const Data* Find(int16_t code) { return code == 0 ? nullptr : TableControl::Find(code); }
};

}  // namespace gn
