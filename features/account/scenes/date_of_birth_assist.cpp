#include "features/account/scenes/date_of_birth_assist.h"

namespace gn {

void DateOfBirthAssist::Open(CompleteCallback callback) {
  if (callback) callback(false);
}

}  // namespace gn
