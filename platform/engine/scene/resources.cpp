/*
 * Serves two kinds of content by path: object trees made by registered builders, and files read
 * from a root folder. Both live in a map in one process-wide state. A template entry keeps its
 * builder beside the tree built from it, so the first Load runs the builder and later ones return
 * the same tree. A file goes from FindFile, which checks and resolves the path, into a shared
 * asset that the map holds until UnloadUnusedAssets or a reset drops it.
 */
#include "engine/scene/resources.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/logger.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Without a readable link to the executable the root is a relative "resources", resolved against
// the working directory.
fs::path DefaultRoot() {
  std::error_code error;
  fs::path exe = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path("resources") : exe.parent_path() / "resources";
}

struct TemplateEntry {
  Resources::TemplateBuilder build;
  Ref<GameObject> built;
};

// Both maps compare with std::less<>, so a string_view can be looked up without building a string.
struct ResourceState {
  std::map<std::string, TemplateEntry, std::less<>> templates;
  std::map<std::string, std::shared_ptr<const TextAsset>, std::less<>> assets;
};

ResourceState& State() {
  static ResourceState state;
  return state;
}

// Held apart from ResourceState, so ResetResources leaves the chosen root as it is.
fs::path& RootPath() {
  static fs::path root = DefaultRoot();
  return root;
}

// A resource path stays inside the root: relative, without "..".
bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  fs::path p(path);
  return std::none_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
}

std::string_view LastPart(std::string_view path) {
  size_t cut = path.rfind('/');
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

}  // namespace

namespace detail {
void ResetResources() {
  // Templates belong to the world, which is emptied with them.
  State() = ResourceState();
}
}  // namespace detail

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }

const std::filesystem::path& Resources::Root() { return RootPath(); }

void Resources::RegisterTemplate(std::string path, TemplateBuilder build) {
  auto& entry = State().templates[std::move(path)];
  // The old tree came from the old builder. It is destroyed and the reference cleared below, so
  // the next Load builds anew.
  if (entry.built) Object::DestroyImmediate(entry.built.get());
  entry = TemplateEntry{std::move(build), {}};
}

bool Resources::HasTemplate(std::string_view path) { return State().templates.contains(path); }

GameObject* Resources::Load(std::string_view path) {
  auto& templates = State().templates;
  auto it = templates.find(path);
  if (it == templates.end()) return nullptr;
  // A map entry keeps its address when others are inserted, so this reference holds while a
  // builder registers or loads further templates.
  TemplateEntry& entry = it->second;
  if (entry.built) return entry.built.get();
  GameObject* root = GameObject::CreateTemplate(std::string(LastPart(path)));
  try {
    if (entry.build) entry.build(*root);
  } catch (...) {
    detail::LogException(std::current_exception());
    // The half-built tree is destroyed and entry.built stays empty, so the next Load tries the
    // builder again.
    Object::DestroyImmediate(root);
    return nullptr;
  }
  entry.built = root;
  return root;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path) {
  if (!SafePath(path)) return std::nullopt;
  std::error_code error;
  fs::path exact = Root() / fs::path(path);
  if (fs::is_regular_file(exact, error)) return exact;
  fs::path folder = exact.parent_path();
  std::string stem = exact.filename().string();
  std::vector<fs::path> matches;
  // A missing folder sets error and the loop is skipped. The exact file has failed by now, so
  // stems are compared: "Data/build" matches build.json and build.txt, but not build.old.txt,
  // whose stem is "build.old".
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    const fs::path& file = it->path();
    if (file.stem() == stem && file.has_extension() && it->is_regular_file(error)) matches.push_back(file);
  }
  if (matches.empty()) return std::nullopt;
  // Directory order is unspecified; taking the smallest path makes the choice repeatable. Of
  // build.json and build.txt, build.json wins.
  return *std::min_element(matches.begin(), matches.end());
}

std::shared_ptr<const TextAsset> Resources::LoadTextAsset(std::string_view path) {
  auto& assets = State().assets;
  if (auto it = assets.find(path); it != assets.end()) return it->second;
  auto file = FindFile(path);
  if (!file) return nullptr;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream data;
  data << in.rdbuf();
  auto asset = std::make_shared<const TextAsset>(std::move(data).str());
  // The key is the path as asked, so "Data/build" and "Data/build.txt" cache the same file twice.
  // Misses are not stored and are looked up again.
  assets.emplace(std::string(path), asset);
  return asset;
}

void Resources::UnloadUnusedAssets() {
  // A count of 1 is the map's own reference, so no caller holds the asset.
  std::erase_if(State().assets, [](auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
