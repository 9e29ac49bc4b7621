// Arbitrary manifest texts through the boot connection's manifest reader, in
// its JSON form and its comma form: whatever the text, the reader either sets
// the values or ends in its failure state, and the server address it sets is
// https unless it names this machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/shell/network_control.h"
#include "app/shell/shell_hooks.h"
#include "client/client.h"
#include "engine/device/folders.h"
#include "foundation/uri_helpers.h"

namespace {

bool Setup() {
  const auto folder = std::filesystem::temp_directory_path() / ("gn_fuzz_manifest_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  engine::Folders::SetFolders(folder.string());
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Setup();
  (void)ready;
  const std::string text(reinterpret_cast<const char*>(data), size);
  gn::shell_hooks::ResetNetworkControl();
  gn::Client::ResetForTests();
  gn::NetworkControl::ReadManifest(true, text, {});
  const std::string& endpoint = gn::Client::endpoint();
  if (!endpoint.starts_with("https://") && !gn::IsLoopbackHttpUrl(endpoint)) std::abort();
  if (gn::NetworkControl::ServerUrlChecked()) {
    (void)gn::NetworkControl::GetMusicRankingAddress(1, 2, true);
    (void)gn::NetworkControl::TesterIps();
  }
  return 0;
}
