#pragma once
// The card catalogue, as far as the server commands name it: the type of
// one catalogue entry, which the artist select-card command lists in its
// callback (always as none).

#include <cstdint>

namespace gn {

class CardControl {
 public:
  // One card of the catalogue.
  struct Data {
    int16_t code = 0;
  };
};

}  // namespace gn
