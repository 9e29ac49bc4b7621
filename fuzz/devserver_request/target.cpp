// Arbitrary requests to the stand-in server's game endpoint. The first byte
// picks the way in: 0 the rest is a plain envelope, enciphered here under the
// test key ("$ID", "$TOKEN", "$USERID" and "$PASSWORD" in it become those of a
// player that exists, so that the commands past the token check are reached);
// 1 the first 16 bytes are the IV header and the rest the body as received;
// 2 the rest is the server's settings file. Every request gets an answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "devserver/dev_server.h"
#include "devserver/player_state.h"
#include "devserver/wire_crypto.h"

namespace {

const std::string kKey = "0123456789abcdef0123456789ABCDEF";  // test key only
const std::string kIv = "ABCDEFGHIJKLMNOP";

struct World {
  std::unique_ptr<gn::devserver::DevServer> server;
  gn::devserver::PlayerRow player;
  int runs = 0;

  void Renew() {
    gn::devserver::DevServerConfig config;
    config.key = kKey;
    config.encryptAnswers = false;
    server = std::make_unique<gn::devserver::DevServer>(config);
    player = server->State().CreatePlayer();
    runs = 0;
  }
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static World world;
  // A fresh server now and then, so that the players it creates stay few.
  if (!world.server || ++world.runs > 2000) world.Renew();
  std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 3) {
    case 0: {
      ReplaceAll(rest, "$ID", std::to_string(world.player.objectId));
      ReplaceAll(rest, "$TOKEN", world.player.accessToken);
      ReplaceAll(rest, "$USERID", world.player.userId);
      ReplaceAll(rest, "$PASSWORD", world.player.localPassword);
      const auto sealed = gn::devserver::SealBody(kKey, kIv, rest);
      if (!sealed) std::abort();
      const auto reply = world.server->HandleGame(kIv, *sealed);
      if (reply.status != 200 || reply.body.find("\"code\":") == std::string::npos) std::abort();
      break;
    }
    case 1: {
      const std::string iv = rest.substr(0, 16);
      const auto reply = world.server->HandleGame(iv, rest.size() > 16 ? rest.substr(16) : std::string());
      if (reply.status != 200 && reply.status != 400) std::abort();
      break;
    }
    default: {
      static const auto folder =
          std::filesystem::temp_directory_path() / ("gn_fuzz_devserver_" + std::to_string(::getpid()));
      std::filesystem::create_directories(folder);
      unsetenv("GLINTNOVA_CIPHER_KEY");
      std::ofstream(folder / "settings.conf", std::ios::binary | std::ios::trunc)
          .write(rest.data(), static_cast<std::streamsize>(rest.size()));
      (void)gn::devserver::ReadKeySetting(folder.string());
      break;
    }
  }
  return 0;
}
