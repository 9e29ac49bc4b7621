/*
 * Runs no command and reports success before returning, if a callback was given.
 */
#include "foundation/tortoise_svn_helper.h"

namespace gn::Ext::VersionControl {

void TortoiseSVNHelper::SVNCommand(SVN_COMMAND, std::string_view, const std::function<void(bool)>& onFinished) {
  if (onFinished) onFinished(true);
}

}  // namespace gn::Ext::VersionControl
