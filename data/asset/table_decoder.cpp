#include "data/asset/table_decoder.h"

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
      if (!TableStages::Parse(text_, doc_, &error)) {
        Fail(std::move(error));
        return false;
      }
      stage_ = TableStage::Bind;
      return true;
    case TableStage::Bind:
      rows_ = type_.Bind(doc_, &error);
      if (!rows_) {
        Fail(std::move(error));
        return false;
      }
      doc_ = rapidjson::Document();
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
