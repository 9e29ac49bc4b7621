/*
 * Turns the packed bytes of one master-data table into bound rows and hands them to the table's
 * type to open. TableDecoder does this one stage per Step call: gunzip, decipher, read the rows,
 * filter, open. The text stays in one buffer that is deciphered in place, and each stage relies on
 * the one before, so the order is fixed. Large texts are cut between records and read on several
 * threads, then joined in order. A failure keeps its stage and message and ends the run.
 */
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

bool Gunzip(std::span<const uint8_t> bytes, TextBuffer& text, std::string* error, bool gzipOptional,
            size_t maxText) {
  // 1F 8B is the mark that opens gzip data. With gzipOptional, bytes without it are copied as they
  // are; the size test comes first so that input of 0 or 1 byte is not read past its end.
  if (gzipOptional && !(bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B)) {
    text = TextBuffer(bytes.size());
    std::copy(bytes.begin(), bytes.end(), text.data());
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

namespace {

// A template so that the buffer and the string form share one path. An exception and a plain false
// from the cipher both end as false with a message.
template <class Text>
bool DecipherText(Text& text, AesTransform& decryptor, std::string* error) {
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

}  // namespace

bool DecipherInPlace(TextBuffer& text, AesTransform& decryptor, std::string* error) {
  return DecipherText(text, decryptor, error);
}

bool Decipher(std::string_view base64, AesTransform& decryptor, std::string& json, std::string* error) {
  // Works on a copy, so json keeps its old content when deciphering fails.
  std::string text(base64);
  if (!DecipherText(text, decryptor, error)) return false;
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

// Texts below this size are read whole: threads would cost more than they save.
constexpr size_t kSliceMin = size_t{4} << 20;

size_t SliceCount(size_t size, size_t maxThreads) {
  if (size < kSliceMin) return 1;
  // hardware_concurrency may return 0 when the count is unknown; that counts as one core.
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  // Allows one slice per 2 MiB of text: 10 MiB on 8 cores with maxThreads 4 gives min(4, 8, 5) = 4
  // slices, and 4 MiB gives at most 2.
  return std::min<size_t>({maxThreads, cores, size / (kSliceMin / 2)});
}

// Runs job(i) for i in [0, n): n - 1 on threads of their own, the first here.
template <class Job>
void RunEach(size_t n, Job&& job) {
  std::vector<std::thread> threads;
  threads.reserve(n > 0 ? n - 1 : 0);
  // i is copied because the loop goes on changing it. job is shared by reference, which holds
  // because the threads are joined before this function returns.
  for (size_t i = 1; i < n; ++i) threads.emplace_back([&job, i] { job(i); });
  if (n > 0) job(0);
  for (auto& t : threads) t.join();
}

// Where to cut the records of an array's body (the text after its '[') into
// `n` slices: the commas before a record that opens like the first one (its
// '{' and first key, as in "},{\"code\":"), one after each share of the
// text. Inside a text such a run cannot occur (its quotes would end the
// text), so only a record nested in a record can be mistaken for one.
std::vector<size_t> SliceCuts(std::string_view body, size_t n) {
  std::vector<size_t> cuts;
  const size_t first = body.find_first_not_of(" \t\r\n");
  const size_t colon = first == std::string_view::npos ? first : body.find("\":", first);
  // No cuts means that the text is read whole: for an empty array, a first element that is no
  // object, or a first key that ends too far in.
  if (colon == std::string_view::npos || body[first] != '{' || colon - first >= 64) return cuts;
  // For a body that opens with {"code":3 the pattern is },{"code": and so a text with spaces
  // between its records finds no match and is read whole.
  const std::string pattern = "}," + std::string(body.substr(first, colon + 2 - first));
  for (size_t k = 1; k < n; ++k) {
    // Starting past the last cut keeps the cuts rising. With 100 characters and n = 4 the shares
    // start at 25, 50 and 75; if the first cut falls at 60, the second search starts at 61.
    const size_t from = std::max(k * body.size() / n, cuts.empty() ? size_t{0} : cuts.back() + 1);
    const size_t at = body.find(pattern, from);
    if (at == std::string_view::npos) break;
    cuts.push_back(at + 1);
  }
  return cuts;
}

}  // namespace

std::unique_ptr<BoundRows> ReadRows(const ITableType& type, std::string_view json, size_t maxThreads) {
  const size_t open = json.find_first_not_of(" \t\r\n");
  if (open == std::string_view::npos || json[open] != '[') return nullptr;
  const std::string_view body = json.substr(open + 1);
  const std::vector<size_t> cuts = SliceCuts(body, SliceCount(json.size(), maxThreads));
  if (!cuts.empty()) {
    const size_t slices = cuts.size() + 1;
    std::vector<std::unique_ptr<BoundRows>> rows(slices);
    RunEach(slices, [&](size_t i) {
      // The comma at a cut belongs to neither slice. Only the last slice runs to the end of the
      // body, where the closing bracket is, and the flag tells ReadSlice so.
      const size_t begin = i == 0 ? 0 : cuts[i - 1] + 1;
      const size_t end = i + 1 < slices ? cuts[i] : body.size();
      rows[i] = type.ReadSlice(body.substr(begin, end - begin), i + 1 == slices);
    });
    // One failed slice discards them all, and the text is read again whole below. Joining by slice
    // number keeps the rows in text order, whichever thread finished first.
    if (std::all_of(rows.begin(), rows.end(), [](const auto& r) { return r != nullptr; })) {
      for (size_t i = 1; i < slices; ++i) type.Append(*rows[0], *rows[i]);
      return std::move(rows[0]);
    }
  }
  return type.ReadSlice(body, true);
}

std::unique_ptr<BoundRows> ReadTable(const ITableType& type, std::string_view json, std::string* error,
                                     TableStage* failedAt) {
  if (auto rows = ReadRows(type, json)) return rows;
  // The direct reader stops at a fault without saying why: the document
  // tells the stage, the place and the reason.
  rapidjson::Document doc;
  if (!Parse(json, doc, error)) {
    if (failedAt) *failedAt = TableStage::Parse;
    return nullptr;
  }
  auto rows = type.Bind(doc, error);
  // Rows that the document route does bind are returned as a success, although the direct reader
  // refused the text.
  if (!rows && failedAt) *failedAt = TableStage::Bind;
  return rows;
}

}  // namespace TableStages

TableDecoder::TableDecoder(const ITableType& type, std::shared_ptr<const std::vector<uint8_t>> bytes,
                           AesTransform& decryptor, Options options)
    : type_(type), bytes_(std::move(bytes)), decryptor_(decryptor), options_(options) {}

void TableDecoder::Fail(std::string error) {
  // Taken before stage_ is overwritten, or each failure would be reported as Done.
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
      // Gives up this decoder's share of the packed bytes as soon as the text exists, so both need
      // not stay in memory.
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
    case TableStage::Parse: {
      // Parse and bind in one pass over the text.
      TableStage failedAt = TableStage::Parse;
      rows_ = TableStages::ReadTable(type_, text_, &error, &failedAt);
      if (!rows_) {
        // A binding fault is found during the Parse step; moving stage_ first makes Fail record
        // the stage that really failed.
        stage_ = failedAt;
        Fail(std::move(error));
        return false;
      }
      stage_ = TableStage::Bind;
      return true;
    }
    case TableStage::Bind:
      // The rows were already bound in the Parse step, so the text is no longer needed.
      text_.Clear();
      if (options_.filter) type_.Filter(*rows_);
      stage_ = TableStage::Open;
      return true;
    case TableStage::Open:
      type_.Open(rows_.get());
      stage_ = TableStage::Done;
      // False means that there is no further step, after success as well as after failure; only a
      // failure goes through Fail.
      return false;
    case TableStage::Done:
      return false;
  }
  return false;
}

std::string TableDecoder::TextSummary() const {
  constexpr size_t kShown = 24;
  std::string head(text_.view().substr(0, kShown));
  for (char& c : head)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return "length " + std::to_string(text_.size()) + ", begins \"" + head + (text_.size() > kShown ? "...\"" : "\"");
}

}  // namespace gn
