/*
 * Resolves the data, temporary and built-in paths on first request and caches them in one
 * process-wide state. An override directory takes the place of the environment lookup for the
 * first two. Changing the override drops those two cached paths and advances the generation, by
 * which Preferences::Store notices that its file has moved.
 */
#include "engine/device/folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/log/logger.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAppFolder = "glintnova";

// An empty path means "not resolved yet"; an empty overrideDir means the environment decides.
struct FolderState {
  std::optional<std::string> data;
  std::optional<std::string> temporary;
  std::optional<std::string> builtIn;
  std::optional<std::string> overrideDir;
  uint64_t generation = 1;
};

FolderState& State() {
  static FolderState state;
  return state;
}

std::string HomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) return pw->pw_dir;
  return fs::current_path().string();
}

// An XDG variable counts only when it holds an absolute path.
std::string XdgDir(const char* variable, const char* fallbackUnderHome) {
  const char* value = std::getenv(variable);
  // With HOME=/h, XDG_DATA_HOME=/x gives /x/glintnova, while "rel/data" or an unset variable gives
  // /h/.local/share/glintnova.
  fs::path base = (value != nullptr && value[0] == '/') ? fs::path(value) : fs::path(HomeDir()) / fallbackUnderHome;
  return (base / kAppFolder).string();
}

std::string Ensured(std::string dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // A failure is only logged: the caller still gets the path, which then may not exist.
  if (ec) Logger::Log(LogType::Warning, "Folders", "cannot create " + dir + ": " + ec.message());
  return dir;
}

std::string ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec).string();
  return exe.parent_path().string();
}

std::string FindBuiltIn() {
  fs::path beside = fs::path(ExecutableDir()) / "resources";
  std::error_code ec;
  if (fs::is_directory(beside, ec)) return beside.string();
#ifdef GN_SOURCE_RESOURCES_DIR
  // Test executables run from the build tree, where nothing was copied.
  if (fs::is_directory(GN_SOURCE_RESOURCES_DIR, ec)) return GN_SOURCE_RESOURCES_DIR;
#endif
  // Neither place exists, so the usual path is answered for the caller to find missing.
  return beside.string();
}

}  // namespace

// The reference lasts until SetFolders or UseDefaultFolders resets the string behind it.
const std::string& Folders::DataPath() {
  auto& s = State();
  if (!s.data) s.data = Ensured(s.overrideDir ? *s.overrideDir : XdgDir("XDG_DATA_HOME", ".local/share"));
  return *s.data;
}

const std::string& Folders::TemporaryPath() {
  auto& s = State();
  if (!s.temporary) {
    s.temporary = Ensured(s.overrideDir ? (fs::path(*s.overrideDir) / "tmp").string() : XdgDir("XDG_CACHE_HOME", ".cache"));
  }
  return *s.temporary;
}

const std::string& Folders::BuiltInPath() {
  auto& s = State();
  if (!s.builtIn) s.builtIn = FindBuiltIn();
  return *s.builtIn;
}

void Folders::SetFolders(const std::string& dataDir) {
  auto& s = State();
  // Made absolute now, so a later change of the working directory does not move the folders.
  fs::path dir = fs::absolute(dataDir).lexically_normal();
  if (!dir.has_filename() && dir != dir.root_path()) dir = dir.parent_path();  // "DIR/" is DIR
  s.overrideDir = dir.string();
  // builtIn stays cached, since the override has no part in it.
  s.data.reset();
  s.temporary.reset();
  ++s.generation;
}

void Folders::UseDefaultFolders() {
  auto& s = State();
  s.overrideDir.reset();
  s.data.reset();
  s.temporary.reset();
  ++s.generation;
}

uint64_t Folders::Generation() { return State().generation; }

}  // namespace engine
