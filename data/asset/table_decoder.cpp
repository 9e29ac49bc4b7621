#include "data/asset/table_decoder.h"

#include <algorithm>
#include <thread>

#include "client/cipher_simple.h"
#include "foundation/errors.h"
#include "foundation/io/gzip_compressor.h"

namespace gn {

const char* ToString(TableStage stage) {
  switch (stage) {
    case TableStage::Gunzip: return "gunzip";
    case TableStage::Decipher: return "decipher";
    case TableStage::Parse: return "parse";
    case TableStage::Bind: return "bind";
    case TableStage::Open: return "open";
    case TableStage::Done: return "done";
  }
  return "?";
}

namespace TableStages {

bool Gunzip(std::span<const uint8_t> bytes, std::string& text, std::string* error, bool gzipOptional,
            size_t maxText) {
  if (gzipOptional && !(bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)) {
    text.assign(bytes.begin(), bytes.end());
    return true;
  }
  try {
    GZipCompressor::DecompressWhole(bytes, text, maxText);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  if (text.empty()) {
    if (error) *error = "no text";
    return false;
  }
  return true;
}

bool DecipherInPlace(std::string& text, AesTransform& decryptor, std::string* error) {
  bool deciphered = false;
  try {
    deciphered = CipherSimple::decryptInPlace(text, &decryptor);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  if (!deciphered) {
    if (error) *error = "the text does not decipher";
    return false;
  }
  return true;
}

bool Decipher(std::string_view base64, AesTransform& decryptor, std::string& json, std::string* error) {
  std::string text(base64);
  if (!DecipherInPlace(text, decryptor, error)) return false;
  json = std::move(text);
  return true;
}

bool Parse(std::string_view json, rapidjson::Document& doc, std::string* error) {
  if (!Json::ParseDocument(json, doc, error)) return false;
  if (!doc.IsArray()) {
    if (error) *error = "not a JSON array";
    return false;
  }
  return true;
}

namespace {

// Texts below this size are parsed whole: threads would cost more than they save.
constexpr size_t kSliceMin = size_t{4} << 20;

size_t SliceCount(size_t size) {
  if (size < kSliceMin) return 1;
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min<size_t>({4, cores, size / (kSliceMin / 2)});
}

// Runs job(i) for i in [0, n): n - 1 on threads of their own, the first here.
template <class Job>
void RunEach(size_t n, Job&& job) {
  std::vector<std::thread> threads;
  threads.reserve(n > 0 ? n - 1 : 0);
  for (size_t i = 1; i < n; ++i) threads.emplace_back([&job, i] { job(i); });
  if (n > 0) job(0);
  for (auto& t : threads) t.join();
}

}  // namespace

bool ParseSlices(std::string_view json, Documents& docs, std::string* error) {
  docs.clear();
  // Cut points: the comma before a record that opens like the first one
  // (its '{' and first key, as in "},{\"code\":"), after each share of the
  // text. Inside a text such a run cannot occur (its quotes would end the
  // text), so only a record nested in a record can be mistaken for one.
  const size_t n = SliceCount(json.size());
  const size_t open = json.find('[');
  const size_t first = open == std::string_view::npos ? open : json.find_first_not_of(" \t\r\n", open + 1);
  const size_t colon = first == std::string_view::npos ? first : json.find("\":", first);
  std::vector<size_t> cuts;
  if (colon != std::string_view::npos && json[first] == '{' && colon - first < 64) {
    const std::string pattern = "}," + std::string(json.substr(first, colon + 2 - first));
    for (size_t k = 1; k < n; ++k) {
      const size_t from = std::max(k * json.size() / n, cuts.empty() ? size_t{0} : cuts.back() + 1);
      const size_t at = json.find(pattern, from);
      if (at == std::string_view::npos) break;
      cuts.push_back(at + 1);
    }
  }
  if (!cuts.empty() && json.find_first_not_of(" \t\r\n") == open) {
    const size_t slices = cuts.size() + 1;
    docs.resize(slices);
    std::vector<char> ok(slices, 0);
    RunEach(slices, [&](size_t i) {
      // Each slice as an array of its own: "[" + records + "]".
      const size_t begin = i == 0 ? open + 1 : cuts[i - 1] + 1;
      const size_t end = i + 1 < slices ? cuts[i] : json.size();
      std::string text;
      text.reserve(end - begin + 2);
      text += '[';
      text.append(json.substr(begin, end - begin));
      if (i + 1 < slices) text += ']';
      docs[i] = std::make_unique<rapidjson::Document>();
      ok[i] = Parse(text, *docs[i], nullptr) ? 1 : 0;
    });
    if (std::all_of(ok.begin(), ok.end(), [](char c) { return c != 0; })) return true;
  }
  docs.clear();
  docs.push_back(std::make_unique<rapidjson::Document>());
  return Parse(json, *docs[0], error);
}

std::unique_ptr<BoundRows> BindSlices(const ITableType& type, const Documents& docs, std::string* error) {
  if (docs.size() == 1) return type.Bind(*docs[0], error);
  std::vector<std::unique_ptr<BoundRows>> rows(docs.size());
  std::vector<std::string> errors(docs.size());
  RunEach(docs.size(), [&](size_t i) { rows[i] = type.Bind(*docs[i], &errors[i]); });
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!rows[i]) {
      if (error) *error = errors[i];
      return nullptr;
    }
  }
  for (size_t i = 1; i < rows.size(); ++i) type.Append(*rows[0], *rows[i]);
  return std::move(rows[0]);
}

}  // namespace TableStages

TableDecoder::TableDecoder(const ITableType& type, std::shared_ptr<const std::vector<uint8_t>> bytes,
                           AesTransform& decryptor, Options options)
    : type_(type), bytes_(std::move(bytes)), decryptor_(decryptor), options_(options) {}

void TableDecoder::Fail(std::string error) {
  failedAt_ = stage_;
  error_ = std::move(error);
  stage_ = TableStage::Done;
}

bool TableDecoder::Step() {
  std::string error;
  switch (stage_) {
    case TableStage::Gunzip: {
      const std::span<const uint8_t> bytes = bytes_ ? std::span<const uint8_t>(*bytes_) : std::span<const uint8_t>();
      if (!TableStages::Gunzip(bytes, text_, &error, options_.gzipOptional, options_.maxText)) {
        Fail(std::move(error));
        return false;
      }
      bytes_.reset();
      stage_ = TableStage::Decipher;
      return true;
    }
    case TableStage::Decipher:
      if (!TableStages::DecipherInPlace(text_, decryptor_, &error)) {
        Fail(std::move(error));
        return false;
      }
      stage_ = TableStage::Parse;
      return true;
    case TableStage::Parse:
      if (!TableStages::ParseSlices(text_, docs_, &error)) {
        Fail(std::move(error));
        return false;
      }
      stage_ = TableStage::Bind;
      return true;
    case TableStage::Bind:
      rows_ = TableStages::BindSlices(type_, docs_, &error);
      if (!rows_) {
        Fail(std::move(error));
        return false;
      }
      docs_.clear();
      text_ = {};
      if (options_.filter) type_.Filter(*rows_);
      stage_ = TableStage::Open;
      return true;
    case TableStage::Open:
      type_.Open(rows_.get());
      stage_ = TableStage::Done;
      return false;
    case TableStage::Done:
      return false;
  }
  return false;
}

std::string TableDecoder::TextSummary() const {
  constexpr size_t kShown = 24;
  std::string head = text_.substr(0, kShown);
  for (char& c : head)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "length " + std::to_string(text_.size()) + ", begins \"" + head + (text_.size() > kShown ? "...\"" : "\"");
}

}  // namespace gn
