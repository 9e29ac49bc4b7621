/*
 * Registers the popup templates of the profile flows in one call and then installs the hook
 * through which the tutorial opens the group choice.
 */
#include "features/account/flows/change_profile_registration.h"

#include <functional>
#include <utility>

#include "features/account/flows/change_group_assist.h"
#include "features/account/flows/change_profile_new_popup.h"
#include "features/account/flows/change_profile_popup.h"
#include "features/settings/tutorial/tutorial_assist.h"
#include "features/store/popup_store/membership_popup.h"
#include "features/store/popup_store/profile_purchase_popup.h"

namespace gn {

void RegisterProfileFlows() {
  RegisterChangeProfileNewTemplate();
  RegisterChangeProfileTemplate();
  RegisterProfilePurchaseTemplates();
  RegisterMembershipTemplate();
  // The hook's callback takes no arguments, so the wrapper drops both results of the group choice
  // and runs done whatever they were; an empty done is skipped.
  TutorialAssist::OpenChangeGroup = [](bool isCancellable, std::function<void()> done) {
    ChangeGroupAssist::Open(isCancellable, [done = std::move(done)](bool, int32_t) {
      if (done) done();
    });
  };
}

}  // namespace gn
