#pragma once
// The decoding of one master-data table file into its keyed table, in stages:
// gunzip (the file is one gzip stream of Base64 text), decipher (Base64, then
// AES-256-ECB with PKCS7 padding under the storage cipher), parse (a JSON
// array), bind (the record type's rows) and open (the keyed table under
// "Asset"). A TableDecoder runs one stage per Step so that the loader spreads
// a table over frames; the stage functions serve the benchmark and the fuzz
// target as well.

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/aes_transform.h"
#include "data/storage/storage.h"
#include "foundation/io/text_buffer.h"
#include "foundation/json/json.h"

namespace gn {

// The dispose tag of every master-data table.
inline constexpr const char* kAssetTag = "Asset";
// The most text a table file may inflate to: a gzip trailer that claims more
// refuses the file before anything is allocated.
inline constexpr size_t kMaxTableTextBytes = size_t{256} << 20;

enum class TableStage : int32_t { Gunzip = 0, Decipher = 1, Parse = 2, Bind = 3, Open = 4, Done = 5 };
const char* ToString(TableStage stage);

// Rows bound for one record type, kept behind the type's interface.
class BoundRows {
 public:
  virtual ~BoundRows() = default;
  virtual size_t Count() const = 0;
};

// What a record type brings to the loading: its server key, its key width,
// the binding of its rows, an optional row filter, and its keyed table.
class ITableType {
 public:
  virtual ~ITableType() = default;
  virtual const std::string& Name() const = 0;
  virtual int KeyBits() const = 0;
  virtual std::unique_ptr<BoundRows> Bind(const rapidjson::Value& array, std::string* error) const = 0;
  // The rows read straight from a slice of the array's text, without a
  // document (Json::TryReadArraySlice); none when the slice breaks a rule.
  virtual std::unique_ptr<BoundRows> ReadSlice(std::string_view slice, bool last) const = 0;
  // Moves the rows of `from` to the end of `into`.
  virtual void Append(BoundRows& into, BoundRows& from) const = 0;
  virtual bool HasFilter() const = 0;
  // Keeps the rows the filter accepts, in their order.
  virtual void Filter(BoundRows& rows) const = 0;
  // The rows as compact JSON.
  virtual std::string WriteRows(const BoundRows& rows) const = 0;
  // Opens the keyed table with the rows; none opens it empty.
  virtual void Open(const BoundRows* rows) const = 0;
  virtual bool IsOpened() const = 0;
  virtual int32_t Count() const = 0;
};

template <class K, class V>
class TableType final : public ITableType {
 public:
  using GetKey = std::function<K(const V&)>;
  using IsValid = std::function<bool(const V&)>;

  TableType(std::string name, GetKey getKey, IsValid validChecker = {})
      : name_(std::move(name)), getKey_(std::move(getKey)), validChecker_(std::move(validChecker)) {}

  const std::string& Name() const override { return name_; }
  int KeyBits() const override { return static_cast<int>(sizeof(K) * 8); }
  std::unique_ptr<BoundRows> Bind(const rapidjson::Value& array, std::string* error) const override {
    auto rows = std::make_unique<Rows>();
    if (!Json::TryReadValue(array, rows->rows, error)) return nullptr;
    return rows;
  }
  std::unique_ptr<BoundRows> ReadSlice(std::string_view slice, bool last) const override {
    auto rows = std::make_unique<Rows>();
    if (!Json::TryReadArraySlice(slice, last, rows->rows)) return nullptr;
    return rows;
  }
  void Append(BoundRows& into, BoundRows& from) const override {
    auto& a = static_cast<Rows&>(into).rows;
    auto& b = static_cast<Rows&>(from).rows;
    a.insert(a.end(), std::make_move_iterator(b.begin()), std::make_move_iterator(b.end()));
    b.clear();
  }
  bool HasFilter() const override { return static_cast<bool>(validChecker_); }
  void Filter(BoundRows& rows) const override {
    if (!validChecker_) return;
    auto& list = static_cast<Rows&>(rows).rows;
    std::erase_if(list, [this](const std::shared_ptr<V>& row) { return !row || !validChecker_(*row); });
  }
  std::string WriteRows(const BoundRows& rows) const override { return Json::Write(static_cast<const Rows&>(rows).rows); }
  void Open(const BoundRows* rows) const override {
    if (rows != nullptr) {
      Storage<K, V>::Open(static_cast<const Rows*>(rows)->rows, getKey_, kAssetTag);
    } else {
      Storage<K, V>::Open(nullptr, getKey_, kAssetTag);
    }
  }
  bool IsOpened() const override { return Storage<K, V>::IsOpened(); }
  int32_t Count() const override { return Storage<K, V>::Count(); }

 private:
  struct Rows final : BoundRows {
    std::vector<std::shared_ptr<V>> rows;
    size_t Count() const override { return rows.size(); }
  };
  std::string name_;
  GetKey getKey_;
  IsValid validChecker_;
};

// The stages as functions. Each returns false with the reason in `error`.
namespace TableStages {
// A whole gzip file to its text, in one pass into a buffer sized from its
// trailer (at most `maxText` bytes). With `gzipOptional`, bytes that do not
// begin with the gzip magic bytes are taken as the text itself.
bool Gunzip(std::span<const uint8_t> bytes, TextBuffer& text, std::string* error, bool gzipOptional = false,
            size_t maxText = kMaxTableTextBytes);
// Base64 text to the deciphered text, over the same buffer.
bool DecipherInPlace(TextBuffer& text, AesTransform& decryptor, std::string* error);
bool Decipher(std::string_view base64, AesTransform& decryptor, std::string& json, std::string* error);
bool Parse(std::string_view json, rapidjson::Document& doc, std::string* error);
// The rows of a JSON array read straight from its text in one pass, parse
// and bind together, without a document. A large array is read in place as
// consecutive slices of its records on several threads, joined in order; a
// slice cut anywhere but between two records fails, and then the whole text
// is read as one. None when the text breaks a rule (Parse and the type's
// Bind then tell which rule and where). `maxThreads` 1 reads on the
// caller's thread alone.
std::unique_ptr<BoundRows> ReadRows(const ITableType& type, std::string_view json, size_t maxThreads = 4);
// ReadRows, and when it fails the document's parse and bind for the error:
// `failedAt` is then Parse or Bind.
std::unique_ptr<BoundRows> ReadTable(const ITableType& type, std::string_view json, std::string* error,
                                     TableStage* failedAt = nullptr);
}  // namespace TableStages

class TableDecoder {
 public:
  struct Options {
    bool gzipOptional = false;  // the store cache may be plain Base64 text
    bool filter = false;        // apply the type's row filter before opening
    size_t maxText = kMaxTableTextBytes;
  };

  TableDecoder(const ITableType& type, std::shared_ptr<const std::vector<uint8_t>> bytes, AesTransform& decryptor,
               Options options);
  TableDecoder(const ITableType& type, std::shared_ptr<const std::vector<uint8_t>> bytes, AesTransform& decryptor)
      : TableDecoder(type, std::move(bytes), decryptor, Options{}) {}

  // Runs the next stage. False once there is nothing more to run.
  bool Step();
  // Runs every stage.
  void Run() {
    while (Step()) {
    }
  }

  // The stage that runs next (Done once finished or failed).
  TableStage Stage() const { return stage_; }
  bool Failed() const { return failedAt_.has_value(); }
  std::optional<TableStage> FailedAt() const { return failedAt_; }
  const std::string& Error() const { return error_; }
  size_t RowCount() const { return rows_ ? rows_->Count() : 0; }
  // The bound (and filtered) rows as compact JSON; empty before the bind.
  std::string WriteRows() const { return rows_ ? type_.WriteRows(*rows_) : std::string(); }
  // The length and first characters of the deciphered text, for logs.
  std::string TextSummary() const;

 private:
  void Fail(std::string error);

  const ITableType& type_;
  std::shared_ptr<const std::vector<uint8_t>> bytes_;
  AesTransform& decryptor_;
  Options options_;
  TableStage stage_ = TableStage::Gunzip;
  std::optional<TableStage> failedAt_;
  std::string error_;
  TextBuffer text_;  // the inflated Base64 text, then (in place) the JSON text
  std::unique_ptr<BoundRows> rows_;
};

}  // namespace gn
