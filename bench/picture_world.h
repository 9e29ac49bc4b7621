#pragma once
// A world for the benchmarks that draw CDN pictures from local files: a data
// folder of its own, the game's task host and web polling, and pictures
// written as files with their versions under CDN addresses, which the
// loader reads and keeps in its memory cache.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"
#include "engine/core/game_object.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "engine/engine.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "foundation/coroutine_task_manager.h"

namespace benchpicture {

using Path = std::shared_ptr<gn::WWWFile::DownloadPath>;

struct PictureWorld {
  engine::devtest::TempFolder folder;
  std::unique_ptr<engine::ManualEngine> engine;
  engine::Engine::HookId poll = 0;
  PictureWorld() {
    engine::Folders::SetFolders(folder.File("data"));
    engine = std::make_unique<engine::ManualEngine>(60);
    engine::GameObject::Create("Entry")->AddComponent<gn::CoroutineTaskManager>();
    poll = engine::Engine::AddFrameHook(engine::FramePhase::Early, [] { engine::WebRequest::PollAll(); }, -10);
  }
  ~PictureWorld() {
    gn::WWWFile::Terminate();
    engine::Engine::RemoveFrameHook(poll);
    engine.reset();
    engine::Folders::UseDefaultFolders();
  }
  PictureWorld(const PictureWorld&) = delete;
  PictureWorld& operator=(const PictureWorld&) = delete;

  // A local picture of that size with its version under a CDN url.
  Path Picture(const std::string& name, int w, int h) {
    const std::string file = folder.File("data/pictures/" + name);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    const std::vector<uint8_t> png = engine::Texture(w, h).EncodeToPNG();
    engine::devtest::WriteFile(file, std::string(png.begin(), png.end()));
    engine::devtest::WriteFile(file + ".ver", "1");
    return std::make_shared<gn::WWWFile::DownloadPath>(gn::WWWFile::TYPE::Texture, "http://127.0.0.1:9/" + name,
                                                       file, "1", false);
  }
};

}  // namespace benchpicture
