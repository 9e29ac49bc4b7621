/*
 * Copies named files from the package to the data folder one after another and records a result
 * for each. A file whose copy and ".ver" side file match the wanted version is passed over; the
 * others are fetched by a web request, saved, and then marked with the version. A failure becomes
 * an entry in the results and does not end the loop, so the results line up with the names by
 * index.
 */
#include "data/asset/expansion_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/shell/version_control.h"
#include "engine/device/folders.h"
#include "engine/net/web_request.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/format.h"
#include "foundation/project_info.h"
#include "foundation/uri_helpers.h"

namespace gn {
namespace fs = std::filesystem;

namespace {

using Result = AssetControl::CopyResult;

// A missing or unreadable file gives an empty text, so a copy without its side file does not match
// a version number and is made again.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing first brings out errors from the last buffered bytes before the stream's state is
  // returned.
  out.close();
  return static_cast<bool>(out);
}

// A copy counts only when its side file names the package's version.
bool IsCurrent(const std::string& target, const std::string& version) {
  std::error_code ec;
  return fs::is_regular_file(target, ec) && ReadText(target + ".ver") == version;
}

}  // namespace

bool ExpansionFile::IsAndroidOBBPath() { return IsAndroidOBBPath(engine::Folders::BuiltInPath()); }

bool ExpansionFile::IsAndroidOBBPath(const std::string& builtInFolder) {
  const std::string obb = Format("{0}.obb", ProjectInfo::ETCInfo::GetPackageName());
  return builtInFolder.find(obb) != std::string::npos;
}

void ExpansionFile::CopyToPersistentDataPathFromStreamingAsset(const std::vector<std::string>& originPath,
                                                               OnComplete onComplete) {
  // The names are copied into the task here, so the caller's vector need not outlive this call.
  CoroutineTaskManager::AddTask(ExtractObbDatasets(originPath, std::move(onComplete)));
}

engine::Task ExpansionFile::ExtractObbDatasets(std::vector<std::string> originPath, OnComplete onComplete) {
  co_await Extract(engine::Folders::BuiltInPath(), engine::Folders::DataPath(),
                   std::to_string(VersionControl::VersionBuiltIn()), std::move(originPath), std::move(onComplete));
}

engine::Task ExpansionFile::Extract(std::string sourceFolder, std::string targetFolder, std::string version,
                                    std::vector<std::string> originPath, OnComplete onComplete) {
  Results results;
  results.reserve(originPath.size());
  for (const std::string& name : originPath) {
    const std::string source = sourceFolder + "/" + name;
    const std::string target = targetFolder + "/" + name;
    std::error_code ec;
    fs::create_directories(fs::path(target).parent_path(), ec);
    // Checked before any request is made, so an up-to-date copy costs no reading from the package.
    if (IsCurrent(target, version)) {
      results.emplace_back(Result::RESULT::EXIST, name, target);
      continue;
    }
    auto request = engine::WebRequest::Get(Ext::String::MakeFileUri::Rebuild(source, false));
    request->Send();
    co_await request.get();
    if (request->result() != engine::WebRequest::Result::Success) {
      Result failed(Result::RESULT::UNKNOWN, name, target);
      failed.error = request->error();
      results.push_back(std::move(failed));
      continue;
    }
    Result saved = AssetControl::Save(*request, name, target);
    // The version goes down after the file, so a copy cut short is redone.
    if (saved.result == Result::RESULT::CREATE && !WriteText(target + ".ver", version))
      saved.error = "Could not write \"" + target + ".ver\".";
    results.push_back(std::move(saved));
  }
  // Also called for an empty list of names, with empty results.
  if (onComplete) onComplete(std::move(results));
}

}  // namespace gn
