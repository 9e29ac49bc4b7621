#include "engine/services/analytics.h"

#include <filesystem>
#include <utility>

#include "engine/device/folders.h"
#include "engine/log/logger.h"

namespace engine {

namespace {
std::unique_ptr<Analytics>& Installed() {
  static std::unique_ptr<Analytics> provider;
  return provider;
}

void AppendField(std::string& line, std::string_view text) {
  line += '\t';
  // One event per line: the separators inside a text are replaced.
  for (char c : text) line += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
}
}  // namespace

Analytics& Analytics::Current() {
  if (!Installed()) Installed() = std::make_unique<DesktopAnalytics>();
  return *Installed();
}
void Analytics::Install(std::unique_ptr<Analytics> provider) { Installed() = std::move(provider); }

DesktopAnalytics::DesktopAnalytics(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = Folders::TemporaryPath();
  line_.reserve(256);
}

DesktopAnalytics::~DesktopAnalytics() {
  if (file_) std::fclose(file_);
}

std::string DesktopAnalytics::FilePath() const { return folder_ + "/" + kFileName; }

void DesktopAnalytics::Rotate() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  std::error_code ec;
  std::filesystem::rename(FilePath(), FilePath() + ".1", ec);
  size_ = 0;
}

void DesktopAnalytics::Flush() {
  if (file_) std::fflush(file_);
}

void DesktopAnalytics::TrackEvent(const AnalyticsEvent& e) {
  line_.assign(e.category);
  AppendField(line_, e.name);
  AppendField(line_, e.parameter1);
  AppendField(line_, e.parameter2);
  const std::pair<const std::string*, int64_t> values[] = {
      {&e.value1Name, e.value1}, {&e.value2Name, e.value2}, {&e.value3Name, e.value3}};
  for (const auto& [name, value] : values) {
    if (name->empty()) continue;
    AppendField(line_, *name);
    line_ += '=';
    line_ += std::to_string(value);
  }
  line_ += '\n';
  if (size_ + line_.size() > kFileLimit) Rotate();
  if (!file_) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    file_ = std::fopen(FilePath().c_str(), "ab");
    if (!file_) return;
    size_ = static_cast<size_t>(std::ftell(file_));
    if (size_ + line_.size() > kFileLimit) {
      Rotate();
      file_ = std::fopen(FilePath().c_str(), "ab");
      if (!file_) return;
    }
  }
  std::fwrite(line_.data(), 1, line_.size(), file_);
  size_ += line_.size();
  line_.pop_back();
  Logger::Log(LogType::Log, "analytics (kept on this machine): " + line_);
}

}  // namespace engine
