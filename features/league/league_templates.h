#pragma once
// Every popup template of the leagues, registered at start-up.

namespace gn {

void RegisterLeagueTemplates();

}  // namespace gn
