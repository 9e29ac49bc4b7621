/*
 * Builds the downloadable content folder from JSON sources. A table is parsed, its media addresses
 * and relative dates are filled in, and the compact text that results is both checksummed for its
 * version and enciphered, base64-coded and gzipped into a file. The versions feed a checksum over
 * the whole set, and assets.json, which names the files and versions, is written last. The card
 * tables come from formulas instead, which WriteCardTables turns into ordinary sources, so it has
 * to run before BuildContent for them to be taken up.
 */
#include "content/tool/content_builder.h"

#include <openssl/evp.h>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace gn::content {
namespace fs = std::filesystem;

namespace {

// Names both the environment variable and the line in settings.conf.
constexpr const char* kKeySetting = "GLINTNOVA_CIPHER_KEY";
constexpr const char* kMediaPrefix = "cdn:";

std::string Trim(std::string text) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && space(text.back())) text.pop_back();
  size_t first = 0;
  while (first < text.size() && space(text[first])) ++first;
  return text.substr(first);
}

// ECB takes no initialisation vector, so the same text and key give the same bytes on each build.
// OpenSSL's default padding adds 1 to 16 bytes: a text of 16 bytes becomes 32. Failures throw, and
// BuildContent turns them into an error text.
std::vector<uint8_t> Encipher(const std::string& plain, const std::string& key) {
  if (key.size() != 32) throw std::runtime_error("the cipher key text must be 32 bytes");
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.data()), nullptr) != 1)
    throw std::runtime_error("cannot set up AES-256-ECB");
  // Padding adds at most one 16-byte block, so this leaves room to spare; the surplus is cut off
  // once both lengths are known.
  std::vector<uint8_t> out(plain.size() + 32);
  int written = 0;
  int last = 0;
  if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &last) != 1)
    throw std::runtime_error("AES-256-ECB failed");
  out.resize(static_cast<size_t>(written + last));
  return out;
}

std::string ToBase64(const std::vector<uint8_t>& bytes) {
  // EVP_EncodeBlock also writes a closing zero, hence the extra byte, which the resize then
  // removes. Four input bytes give 8 characters.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::vector<uint8_t> Gzip(const std::string& text) {
  z_stream z{};
  // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
  // own.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    throw std::runtime_error("cannot start gzip");
  // deflateBound gives the worst case, so a single deflate call with Z_FINISH can complete the
  // stream without a loop.
  std::vector<uint8_t> out(deflateBound(&z, text.size()) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  // The length is read while the stream is still open, and the result is checked only after
  // deflateEnd, so that zlib's memory is freed on failure too.
  out.resize(z.total_out);
  deflateEnd(&z);
  if (rc != Z_STREAM_END) throw std::runtime_error("gzip failed");
  return out;
}

// Walks arrays and objects down to their strings and changes these in place; member names are left
// alone. `baseUrl` must already end in a slash, since "cdn:a.png" becomes the base directly
// followed by "a.png".
void ExpandMedia(rapidjson::Value& value, const std::string& baseUrl, rapidjson::Document::AllocatorType& alloc) {
  if (value.IsString()) {
    std::string text(value.GetString(), value.GetStringLength());
    bool changed = false;
    if (text.starts_with(kMediaPrefix)) {
      text = baseUrl + text.substr(std::string(kMediaPrefix).size());
      changed = true;
    }
    // A text that is JSON itself (a mail's body with its picture) names its
    // media as quoted strings inside it.
    const std::string quoted = std::string("\"") + kMediaPrefix;
    // The opening quote stays and only the prefix behind it is replaced. The search resumes after
    // the inserted address, so the address itself is never searched and the loop ends whatever it
    // contains.
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1 + baseUrl.size())) {
      text.replace(at + 1, quoted.size() - 1, baseUrl);
      changed = true;
    }
    // Passing the allocator makes the value copy the text, which is needed because `text` is
    // local.
    if (changed) value.SetString(text.data(), static_cast<rapidjson::SizeType>(text.size()), alloc);
  } else if (value.IsArray()) {
    for (auto& element : value.GetArray()) ExpandMedia(element, baseUrl, alloc);
  } else if (value.IsObject()) {
    for (auto& member : value.GetObject()) ExpandMedia(member.value, baseUrl, alloc);
  }
}

// The first instant of today on the server's wall clock (UTC+9), Unix ms.
int64_t TodayMs() {
  constexpr int64_t kDayMs = 86'400'000, kWallMs = 9LL * 3'600'000;
  const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Shifts to wall time, cuts to whole days and shifts back. At 20:00 UTC the wall clock shows
  // 05:00 of the next day, so the result is 15:00 UTC, five hours earlier.
  return (now + kWallMs) / kDayMs * kDayMs - kWallMs;
}

// "now+N d" / "now-Nd" texts become today's start moved by N days in ms, so
// the sample always has a running event and rows that ended or have not begun.
// "now-Ny": N whole years before today (1 to 9999), on today's month and day
// (29 February becomes 28 February in a year without one).
std::optional<std::chrono::year_month_day> YearsBefore(std::string_view text, int64_t todayMs) {
  constexpr int64_t kDayMs = 86'400'000, kWallMs = 9LL * 3'600'000;
  // The shortest text that fits is "now-1y", six characters, which also guarantees at least one
  // digit below.
  if (text.size() < 6 || text.substr(0, 4) != "now-" || text.back() != 'y') return std::nullopt;
  const std::string_view digits = text.substr(4, text.size() - 5);
  // At most four characters, all digits, so stoi can neither throw nor overflow.
  if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  const int years = std::stoi(std::string(digits));
  const std::chrono::year_month_day today{std::chrono::sys_days{std::chrono::days{(todayMs + kWallMs) / kDayMs}}};
  const std::chrono::year year = today.year() - std::chrono::years{years};
  // Zero years is refused, and so is a count that would lead to a year before 1.
  if (years < 1 || !year.ok() || static_cast<int>(year) < 1) return std::nullopt;
  std::chrono::year_month_day day{year, today.month(), today.day()};
  if (!day.ok())
    day = std::chrono::year_month_day{
        std::chrono::year_month_day_last{year, std::chrono::month_day_last{today.month()}}};
  return day;
}

// "now-Ny" becomes the start of that day on the server's wall clock in ms;
// "day:now-Ny" the text "yyyy-MM-dd" of that day (as the artists' birthdays
// are written), so the sample has release and birthday anniversaries today.
bool ResolveYears(rapidjson::Value& value, int64_t todayMs, rapidjson::Document::AllocatorType* alloc) {
  // The value must be a string. False leaves it untouched, so that ResolveDays can go on to try
  // the day form.
  constexpr int64_t kDayMs = 86'400'000, kWallMs = 9LL * 3'600'000;
  std::string_view text(value.GetString(), value.GetStringLength());
  const bool asText = text.substr(0, 4) == "day:";
  if (asText) text.remove_prefix(4);
  const auto day = YearsBefore(text, todayMs);
  if (!day) return false;
  if (!asText) {
    // The same kind of instant as TodayMs gives: the date's midnight in UTC moved back nine hours
    // to midnight on the wall clock.
    value.SetInt64(std::chrono::sys_days{*day}.time_since_epoch().count() * kDayMs - kWallMs);
    return true;
  }
  if (!alloc) return false;
  char buffer[40];
  const int n = std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(day->year()),
                              static_cast<unsigned>(day->month()), static_cast<unsigned>(day->day()));
  // Copied through the allocator, as the buffer ends with this call.
  value.SetString(buffer, static_cast<rapidjson::SizeType>(n), *alloc);
  return true;
}

// Replaces matching strings at any depth; a string that fits neither form stays as it is. The
// result is a number, so the field changes its JSON type.
void ResolveDays(rapidjson::Value& value, int64_t todayMs, rapidjson::Document::AllocatorType& alloc) {
  if (value.IsString()) {
    // The two forms cannot be confused: this one needs a final "y", the one below a final "d".
    if (ResolveYears(value, todayMs, &alloc)) return;
    const std::string_view text(value.GetString(), value.GetStringLength());
    if (text.size() < 6 || !text.starts_with("now") || (text[3] != '+' && text[3] != '-') || !text.ends_with("d"))
      return;
    const std::string_view digits = text.substr(4, text.size() - 5);
    // Six digits at most keep both the conversion and the product with the day length far inside
    // 64 bits.
    if (digits.empty() || digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c); }))
      return;
    // "now-2d" gives -2, which moves today's start back by 172,800,000 ms.
    const int64_t days = std::stoll(std::string(digits)) * (text[3] == '-' ? -1 : 1);
    value.SetInt64(todayMs + days * 86'400'000);
  } else if (value.IsArray()) {
    for (auto& element : value.GetArray()) ResolveDays(element, todayMs, alloc);
  } else if (value.IsObject()) {
    for (auto& member : value.GetObject()) ResolveDays(member.value, todayMs, alloc);
  }
}

// Writes no white space and keeps member order, so reformatting a source without changing its data
// leaves the table's version as it was.
std::string Compact(const rapidjson::Value& value) {
  rapidjson::StringBuffer buffer;
  rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
  value.Accept(writer);
  return std::string(buffer.GetString(), buffer.GetSize());
}

// Makes missing parent folders and replaces an existing file. A folder that cannot be made shows
// up as a failed open.
bool WriteFile(const fs::path& path, const void* data, size_t size, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closed before the check, so that an error in flushing the last buffered bytes is reported too.
  out.close();
  if (!out) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

// False when the file cannot be opened. An empty file reads as empty text, which the JSON parser
// then refuses.
bool ReadText(const fs::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace

// The folder fixed at build time wins; the other is relative to the working directory.
std::string DefaultSourceFolder() {
#ifdef GN_CONTENT_SOURCE_DIR
  return GN_CONTENT_SOURCE_DIR;
#else
  return "content/data";
#endif
}

// An empty XDG_DATA_HOME counts as unset. Without HOME the path starts at the working directory.
std::string DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    return (fs::path(xdg) / "glintnova").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home != nullptr ? home : ".") / ".local" / "share" / "glintnova").string();
}

// A non-empty environment variable wins over the file. With neither, the result is empty, which
// BuildContent refuses as a key by its length.
std::string ReadKeyText(const std::string& dataFolder) {
  if (const char* env = std::getenv(kKeySetting); env != nullptr && *env != '\0') return env;
  std::ifstream in(fs::path(dataFolder) / "settings.conf");
  std::string line;
  std::string found;
  const std::string name = kKeySetting;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (line.empty() || line[0] == '#' || !line.starts_with(name)) continue;
    std::string rest = Trim(line.substr(name.size()));
    // Turns away a longer setting name that merely begins with this one, since something other
    // than "=" follows.
    if (rest.empty() || rest[0] != '=') continue;
    // No early exit: the last matching line wins, even if its value is empty.
    found = Trim(rest.substr(1));
  }
  return found;
}

// A reader has to undo the steps in reverse: gunzip, base64 decoding, then deciphering. An
// exception from a step passes through to the caller.
std::vector<uint8_t> EncodeTable(const std::string& jsonArray, const std::string& key) {
  return Gzip(ToBase64(Encipher(jsonArray, key)));
}

// Taken over the plain text, so a new key alone changes no version, while a table with relative
// dates gets a different text, and with it normally a new version, on another day. The top bit is
// masked off to stay non-negative, and 0 becomes 1, which leaves 0 to the CdnAddress entry.
int32_t TableVersion(const std::string& compactJson) {
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(compactJson.data()), static_cast<uInt>(compactJson.size()));
  const int32_t version = static_cast<int32_t>(crc & 0x7fffffffUL);
  return version == 0 ? 1 : version;
}

// Codes 0 to 19 are four grades of five levels; from 20 on there is one grade whose level is code
// - 19. Code 7 is grade 1, level 3: score 34 to 43, energy 32 to 41. Code 20 is level 1 of the
// last grade: score 100 to 109, energy 80 to 89.
CardBalanceRow CardBalanceFormula(int32_t code) {
  const int32_t grade = code < 20 ? code / 5 : 4;
  const int32_t level = code < 20 ? code % 5 + 1 : code - 19;
  CardBalanceRow row;
  if (grade < 4) {
    row.minScore = 10 + 20 * grade + 2 * (level - 1);
    row.maxScore = row.minScore + 9;
    row.minEnergy = 8 + 20 * grade + 2 * (level - 1);
    row.maxEnergy = row.minEnergy + 9;
  } else {
    row.minScore = 99 + level;
    // The cap takes hold from level 92. At level 100, code 119, lowest and highest score are both
    // 199.
    row.maxScore = std::min(199, 108 + level);
    row.minEnergy = 80 + (level - 1) / 10;
    row.maxEnergy = row.minEnergy + 9;
  }
  row.point = code + 1;
  return row;
}

// The divisions are whole-number ones, so cards move in steps. Target 47 with material 12 gives a
// rate of 15 - 2 = 13 and a price of 1000 + 20 = 1020. Over codes 0 to 119 the rate runs from 0 to
// 120.
CardIntensifyCell CardIntensifyFormula(int32_t target, int32_t material) {
  return {static_cast<double>((material / 5 + 1) * 5 - target / 20), 100 * (target / 5 + 1) + 10 * (material / 5)};
}

// Splits codes as CardBalanceFormula does: 7 gives "B3", 19 gives "S5", 20 gives "R1" and 119
// gives "R100".
std::string IntensifyColumn(int32_t material) {
  static constexpr char kGrades[] = "CBASR";
  if (material < 20) return std::string(1, kGrades[material / 5]) + std::to_string(material % 5 + 1);
  return "R" + std::to_string(material - 19);
}

namespace {

// The rows of a table made by a formula (README: "Card tables").
void GeneratedRows(const std::string& name, rapidjson::Document& doc) {
  // Any name but CardBalanceData yields the intensify table, whose rows hold the code and then a
  // rate and a price for each of 120 materials.
  auto& alloc = doc.GetAllocator();
  rapidjson::Value rows(rapidjson::kArrayType);
  if (name == "CardBalanceData") {
    for (int32_t code = 0; code < 120; ++code) {
      const CardBalanceRow r = CardBalanceFormula(code);
      rapidjson::Value row(rapidjson::kObjectType);
      row.AddMember("code", code, alloc);
      row.AddMember("minEnergy", r.minEnergy, alloc);
      row.AddMember("maxEnergy", r.maxEnergy, alloc);
      row.AddMember("minScore", r.minScore, alloc);
      row.AddMember("maxScore", r.maxScore, alloc);
      row.AddMember("point", r.point, alloc);
      rows.PushBack(row, alloc);
    }
  } else {
    for (int32_t target = 0; target < 120; ++target) {
      rapidjson::Value row(rapidjson::kObjectType);
      row.AddMember("code", target, alloc);
      for (int32_t material = 0; material < 120; ++material) {
        const CardIntensifyCell cell = CardIntensifyFormula(target, material);
        const std::string column = IntensifyColumn(material);
        // The names are built in local strings, so they are copied into the document's allocator.
        row.AddMember(rapidjson::Value(column.c_str(), alloc), rapidjson::Value(cell.rate), alloc);
        row.AddMember(rapidjson::Value((column + "Price").c_str(), alloc), rapidjson::Value(cell.price), alloc);
      }
      rows.PushBack(row, alloc);
    }
  }
  // The rows already live in this document's allocator, so swapping only the value part is enough.
  // The cast picks Value's Swap over Document's, which takes another document.
  static_cast<rapidjson::Value&>(doc).Swap(rows);
}

// The stand-in server's grade table of each card-pack kind: the weights of
// grades C, B, A, S and R.
constexpr const char* kCardPackRewards =
    R"({"normal":[60,30,9,1,0],"premium":[0,50,35,13,2],"material":[100,0,0,0,0]})";

}  // namespace

bool WriteCardTables(const std::string& sourceFolder, std::string* error) {
  for (const char* table : {"CardBalanceData", "CardIntensifyData"}) {
    rapidjson::Document doc;
    GeneratedRows(table, doc);
    // One compact row a line.
    std::string text = "[\n";
    // Two characters are the opening bracket and its line break, so the size tells whether a row
    // has gone before and a comma is due.
    for (const auto& row : doc.GetArray()) text += (text.size() > 2 ? ",\n" : "") + Compact(row);
    text += "\n]\n";
    if (!WriteFile(fs::path(sourceFolder) / (std::string(table) + ".json"), text.data(), text.size(), error))
      return false;
  }
  return true;
}

bool BuildContent(const ContentOptions& options, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (options.outFolder.empty()) return fail("no output folder (--out DIR)");
  if (options.baseUrl.empty()) return fail("no base address (--base-url URL)");
  // Checked before anything is written, so a key of the wrong length leaves the output folder
  // untouched.
  if (options.key.size() != 32) return fail("no 32-byte cipher key text in GLINTNOVA_CIPHER_KEY or settings.conf");
  std::string base = options.baseUrl;
  if (base.back() != '/') base += '/';

  std::error_code ec;
  std::vector<fs::path> sources;
  for (const auto& entry : fs::directory_iterator(options.sourceFolder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") sources.push_back(entry.path());
  if (ec) return fail("cannot list " + options.sourceFolder + ": " + ec.message());
  if (sources.empty()) return fail("no table in " + options.sourceFolder);
  // Directory order is unspecified, and the list's checksum depends on the order of the tables;
  // sorting makes it repeatable.
  std::sort(sources.begin(), sources.end());

  rapidjson::Document list(rapidjson::kObjectType);
  auto& alloc = list.GetAllocator();
  rapidjson::Value context(rapidjson::kObjectType);
  auto addEntry = [&](const std::string& name, const std::string& file, int32_t version) {
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("file", rapidjson::Value(file.c_str(), alloc), alloc);
    entry.AddMember("version", version, alloc);
    context.AddMember(rapidjson::Value(name.c_str(), alloc), entry, alloc);
  };
  addEntry("CdnAddress", base, 0);

  uLong listCrc = crc32(0L, Z_NULL, 0);
  for (const fs::path& source : sources) {
    std::string text;
    if (!ReadText(source, text)) return fail("cannot read " + source.string());
    rapidjson::Document doc;
    // Trailing commas are accepted in the sources; the compact output has none.
    doc.Parse<rapidjson::kParseTrailingCommasFlag>(text.c_str(), text.size());
    if (doc.HasParseError())
      return fail(source.string() + ": " + rapidjson::GetParseError_En(doc.GetParseError()) + " at offset " +
                  std::to_string(doc.GetErrorOffset()));
    // A source is the table's rows, the table named by the file, or
    // {"table": name, "rows": [...]} naming its table itself.
    std::string type = source.stem().string();
    // Points into `doc`, so the edits below change the document in place and its allocator must
    // serve them.
    rapidjson::Value* rows = &doc;
    if (doc.IsObject() && doc.HasMember("table") && doc["table"].IsString() && doc.HasMember("rows")) {
      type = doc["table"].GetString();
      rows = &doc["rows"];
    }
    // The name becomes part of a file name and an address, so separators, dots and spaces are
    // refused.
    if (type.empty() || !std::all_of(type.begin(), type.end(), [](unsigned char c) { return std::isalnum(c); }))
      return fail(source.string() + ": the table name \"" + type + "\" is not letters and digits");
    if (!rows->IsArray()) return fail(source.string() + ": not a JSON array");
    for (const auto& row : rows->GetArray())
      if (!row.IsObject() || !row.HasMember("code")) return fail(source.string() + ": a row without \"code\"");
    // Both replacements must come before the text is made compact, so that the version covers what
    // a client will actually read.
    ExpandMedia(*rows, base, doc.GetAllocator());
    ResolveDays(*rows, TodayMs(), doc.GetAllocator());
    const std::string compact = Compact(*rows);
    const int32_t version = TableVersion(compact);
    std::vector<uint8_t> bytes;
    try {
      bytes = EncodeTable(compact, options.key);
    } catch (const std::exception& e) {
      return fail(type + ": " + e.what());
    }
    const std::string relative = "master/" + type + ".bin";
    const fs::path file = fs::path(options.outFolder) / relative;
    const std::string versionText = std::to_string(version);
    if (!WriteFile(file, bytes.data(), bytes.size(), error)) return false;
    // The same version that goes into assets.json, as decimal text beside the table.
    if (!WriteFile(file.string() + ".ver", versionText.data(), versionText.size(), error)) return false;
    addEntry(type, base + relative, version);
    // Chains the versions in sorted order, so the list's version follows from those of its tables.
    listCrc = crc32(listCrc, reinterpret_cast<const Bytef*>(versionText.data()), static_cast<uInt>(versionText.size()));
  }
  // The stand-in server's own files (notices, news, welcome mails) beside the
  // tables: copied with their media addresses made whole.
  fs::path sourceFolder = fs::path(options.sourceFolder);
  // "content/data/" has an empty last part, and its parent is "content/data" rather than
  // "content". Dropping the slash first makes both spellings lead to "content/server".
  if (sourceFolder.filename().empty()) sourceFolder = sourceFolder.parent_path();
  const fs::path serverSource = sourceFolder.parent_path() / "server";
  // This folder is optional: if it cannot be opened, the loop runs zero times.
  for (const auto& entry : fs::directory_iterator(serverSource, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::string text;
    if (!ReadText(entry.path(), text)) return fail("cannot read " + entry.path().string());
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseTrailingCommasFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsArray()) return fail(entry.path().string() + ": not a JSON array");
    // Only media addresses are filled in here; relative day texts are passed on as written, and
    // the files are stored as plain JSON without a version.
    ExpandMedia(doc, base, doc.GetAllocator());
    const std::string compact = Compact(doc);
    const fs::path out = fs::path(options.outFolder) / "server" / entry.path().filename();
    if (!WriteFile(out, compact.data(), compact.size(), error)) return false;
  }
  const fs::path rewards = fs::path(options.outFolder) / "master" / "card_pack_rewards.json";
  if (!WriteFile(rewards, kCardPackRewards, std::char_traits<char>::length(kCardPackRewards), error)) return false;
  // Masked and kept from 0 in the same way as a table's version.
  const int32_t listVersion = static_cast<int32_t>(listCrc & 0x7fffffffUL);
  list.AddMember("version", listVersion == 0 ? 1 : listVersion, alloc);
  list.AddMember("context", context, alloc);
  const std::string listText = Compact(list);
  // Written after the files it names, so a build that fails earlier does not replace an existing
  // list.
  return WriteFile(fs::path(options.outFolder) / "assets.json", listText.data(), listText.size(), error);
}

}  // namespace gn::content
