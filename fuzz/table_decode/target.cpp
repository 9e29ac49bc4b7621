// Arbitrary bytes through the decoding stages of a master-data table file.
// The first byte picks where they enter: 0 a table file (gunzip onwards), 1 a
// store cache (gzip or plain Base64), 2 Base64 text (decipher onwards), 3 JSON
// text (parse, bind and open). Tables are opened into the song table and the
// diamond store (with its channel filter). The key is a fixed test key.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/aes_transform.h"
#include "data/asset/records/catalogue_records.h"
#include "data/asset/records/store_event_records.h"
#include "data/asset/table_decoder.h"

namespace {

const std::vector<uint8_t>& TestKey() {
  static const std::string text = "0123456789abcdef0123456789ABCDEF";
  static const std::vector<uint8_t> key(text.begin(), text.end());
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static gn::TableType<int16_t, gn::MusicData> music("MusicData", [](const gn::MusicData& r) { return r.code; });
  static gn::TableType<int16_t, gn::DiamondStoreData> diamonds(
      "DiamondStoreData", [](const gn::DiamondStoreData& r) { return r.code; },
      [](const gn::DiamondStoreData& r) { return r.targetDevice == gn::Channel::ANDROID; });
  gn::AesTransform decryptor(gn::AesTransform::Mode::ECB, gn::AesTransform::Direction::Decrypt, TestKey());

  const uint8_t mode = data[0] % 4;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data + 1, data + size);
  const gn::ITableType& type = (data[0] & 4) ? static_cast<const gn::ITableType&>(diamonds) : music;
  if (mode <= 1) {
    gn::TableDecoder decoder(type, bytes, decryptor,
                             gn::TableDecoder::Options{.gzipOptional = mode == 1, .filter = (data[0] & 4) != 0});
    decoder.Run();
    (void)decoder.TextSummary();
    return 0;
  }
  const std::string text(bytes->begin(), bytes->end());
  std::string json = text;
  std::string error;
  if (mode == 2 && !gn::TableStages::Decipher(text, decryptor, json, &error)) return 0;
  rapidjson::Document doc;
  if (!gn::TableStages::Parse(json, doc, &error)) return 0;
  auto rows = type.Bind(doc, &error);
  if (rows) {
    type.Filter(*rows);
    (void)type.WriteRows(*rows);
  }
  type.Open(rows.get());
  return 0;
}
