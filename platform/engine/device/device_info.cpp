/*
 * Answers questions about the machine from system files, system calls and environment variables.
 * Each looked-up fact is fetched on first request and then kept in one shared state object, so
 * later calls return the stored value. The unique identifier is tied to the data folder instead:
 * it is read from a file there, or created and written, again whenever the folder generation
 * changes. Nothing is locked, so the calls belong on one thread.
 */
#include "engine/device/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>

#include "engine/device/folders.h"
#include "engine/log/logger.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An unset optional means "not looked up yet", which keeps that case apart from a stored answer.
struct InfoState {
  std::optional<std::string> model;
  std::optional<std::string> name;
  std::optional<std::string> os;
  std::optional<SystemLanguage> language;  // override or cached environment answer
  std::string uniqueId;
  // The Folders generation under which uniqueId was loaded; a different current value makes the
  // cached identifier stale.
  uint64_t uniqueIdGeneration = 0;
};

InfoState& State() {
  static InfoState state;
  return state;
}

// Strips the end only; leading spaces stay.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

// Accepts exactly what NewId writes, 32 lower-case hex digits; capitals are refused, so a file
// holding them is replaced.
bool IsHexId(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewId() {
  std::random_device random;  // the kernel's random source
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  // Four 32-bit words of eight digits each make 32 digits, or 128 bits. The lowest four bits come
  // first, so the word 0x1234abcd is written as "dcba4321".
  for (int i = 0; i < 4; ++i) {
    uint32_t word = random();
    for (int j = 0; j < 8; ++j) id.push_back(kHex[(word >> (j * 4)) & 0xf]);
  }
  return id;
}

std::string LoadOrCreateId() {
  fs::path file = fs::path(Folders::DataPath()) / "device_id";
  std::string stored;
  {
    std::ifstream in(file);
    // With a missing or unreadable file, stored stays empty, fails the check below and leads to a
    // new identifier.
    std::getline(in, stored);
  }
  stored = Trimmed(stored);
  if (IsHexId(stored)) return stored;

  std::string id = NewId();
  // The text goes to a temporary file in the same folder and is then renamed over the real one, so
  // a write that breaks off does not leave half an identifier under the final name.
  fs::path temp = file;
  temp += ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::trunc);
    out << id << '\n';
    // Flushed before the test so that a write error held back by buffering shows up here; a file
    // that could not be opened fails the same test. The block then closes the file before the
    // rename.
    out.flush();
    if (!out) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) fs::rename(temp, file, ec);
  if (ec) Logger::Log(LogType::Warning, "DeviceInfo", "cannot keep the device identifier in " + file.string());
  // Returned even when it could not be saved: it holds while it stays cached, but the next load
  // from this folder creates another.
  return id;
}

bool Is(std::string_view text, std::string_view what) { return text == what; }

}  // namespace

const std::string& DeviceInfo::DeviceModel() {
  auto& s = State();
  if (!s.model) {
    std::string product;
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::getline(in, product);
    product = Trimmed(product);
    // A file that is missing, empty or holds only blanks gives "PC".
    s.model = product.empty() ? "PC" : product;
  }
  return *s.model;
}

const std::string& DeviceInfo::DeviceName() {
  auto& s = State();
  if (!s.name) {
    std::array<char, 256> host{};
    // One byte less than the buffer is offered, so the last byte stays zero and even a cut-off
    // name is terminated.
    s.name = gethostname(host.data(), host.size() - 1) == 0 ? std::string(host.data()) : std::string("localhost");
  }
  return *s.name;
}

DeviceType DeviceInfo::Type() { return DeviceType::Desktop; }

const char* DeviceInfo::TypeName(DeviceType type) {
  switch (type) {
    case DeviceType::Unknown: return "Unknown";
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
  }
  // Reached only by a number cast to DeviceType that matches no enumerator.
  return "Unknown";
}

const std::string& DeviceInfo::OperatingSystem() {
  auto& s = State();
  if (!s.os) {
    utsname names{};
    s.os = uname(&names) == 0 ? std::string(names.sysname) + " " + names.release : std::string("Linux");
  }
  return *s.os;
}

const char* DeviceInfo::PlatformName() { return "Linux"; }

// The reference is to the cached string, whose text changes after a folder switch; copy it to
// compare identifiers across folders.
const std::string& DeviceInfo::UniqueIdentifier() {
  auto& s = State();
  if (s.uniqueId.empty() || s.uniqueIdGeneration != Folders::Generation()) {
    s.uniqueIdGeneration = Folders::Generation();
    s.uniqueId = LoadOrCreateId();
  }
  return s.uniqueId;
}

SystemLanguage DeviceInfo::LanguageOfLocale(std::string_view locale) {
  // "ll_CC.codeset@modifier": language, then country or script.
  size_t end = locale.find_first_of(".@");
  // The codeset goes first, so "C.UTF-8" is compared as "C". With "zh_TW.UTF-8", name is "zh_TW",
  // lang is "zh" and rest is "TW".
  std::string_view name = locale.substr(0, end);
  if (name.empty()) return SystemLanguage::Unknown;
  if (Is(name, "C") || Is(name, "POSIX")) return SystemLanguage::English;
  size_t sep = name.find_first_of("_-");
  std::string_view lang = name.substr(0, sep);
  std::string_view rest = sep == std::string_view::npos ? std::string_view() : name.substr(sep + 1);
  if (lang == "zh") {
    // Scripts are matched by prefix because a country may follow, as in "zh_Hant_HK". Matching is
    // case-sensitive, so "zh_tw" falls through to plain Chinese.
    if (rest == "TW" || rest == "HK" || rest == "MO" || rest.starts_with("Hant")) return SystemLanguage::ChineseTraditional;
    if (rest == "CN" || rest == "SG" || rest.starts_with("Hans")) return SystemLanguage::ChineseSimplified;
    return SystemLanguage::Chinese;
  }
  struct Row {
    std::string_view code;
    SystemLanguage language;
  };
  static constexpr Row kRows[] = {
      {"en", SystemLanguage::English},    {"ja", SystemLanguage::Japanese},  {"ko", SystemLanguage::Korean},
      {"es", SystemLanguage::Spanish},    {"fr", SystemLanguage::French},    {"de", SystemLanguage::German},
      {"it", SystemLanguage::Italian},    {"pt", SystemLanguage::Portuguese}, {"ru", SystemLanguage::Russian},
      {"th", SystemLanguage::Thai},       {"vi", SystemLanguage::Vietnamese}, {"id", SystemLanguage::Indonesian},
  };
  for (const Row& row : kRows) {
    if (row.code == lang) return row.language;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage DeviceInfo::Language() {
  auto& s = State();
  if (!s.language) {
    SystemLanguage found = SystemLanguage::English;
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(variable);
      // A variable set to an empty text counts as unset.
      if (value == nullptr || value[0] == '\0') continue;
      std::string_view text(value);
      found = LanguageOfLocale(text.substr(0, text.find(':')));  // $LANGUAGE is a list
      // The first variable with a value decides, even if its language is unknown; later ones are
      // not tried. With none set, the answer stays English.
      break;
    }
    s.language = found;
  }
  return *s.language;
}

// An override and the cached environment answer share one slot, so the override wins until it is
// replaced or reset.
void DeviceInfo::SetLanguage(SystemLanguage language) { State().language = language; }
// Also drops a cached environment answer, so the next Language() call reads the variables again.
void DeviceInfo::UseEnvironmentLanguage() { State().language.reset(); }

}  // namespace engine
