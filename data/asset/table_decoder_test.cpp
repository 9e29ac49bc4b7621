// The decoding stages of one table file: one stage a step, and the stage at
// which each kind of broken file stops.

#include "data/asset/table_decoder.h"

#include <gtest/gtest.h>

#include "client/cipher_simple.h"
#include "data/asset/records/catalogue_records.h"
#include "foundation/io/gzip_compressor.h"

namespace gn {
namespace {

const std::vector<uint8_t> kKey(32, 'k');  // test key only

std::shared_ptr<const std::vector<uint8_t>> File(std::string_view json) {
  return std::make_shared<const std::vector<uint8_t>>(GZipCompressor::Compress(CipherSimple::encrypt(json, kKey)));
}

class TableDecoderTest : public ::testing::Test {
 protected:
  void TearDown() override { Storage<int16_t, MusicData>::Close(); }
  AesTransform decryptor_{AesTransform::Mode::ECB, AesTransform::Direction::Decrypt, kKey};
  TableType<int16_t, MusicData> music_{"MusicData", [](const MusicData& m) { return m.code; }};
};

TEST_F(TableDecoderTest, EachStepRunsOneStageInOrder) {
  TableDecoder decoder(music_, File(R"([{"code":7,"composer":"c"}])"), decryptor_);
  const std::vector<TableStage> next = {TableStage::Decipher, TableStage::Parse, TableStage::Bind, TableStage::Open,
                                        TableStage::Done};
  for (TableStage stage : next) {
    EXPECT_FALSE((Storage<int16_t, MusicData>::IsOpened()));
    decoder.Step();
    EXPECT_EQ(decoder.Stage(), stage);
  }
  EXPECT_FALSE(decoder.Failed());
  EXPECT_EQ((Storage<int16_t, MusicData>::Find(7)->composer), "c");
  EXPECT_EQ((Storage<int16_t, MusicData>::CurrentDisposeTag()), std::optional<std::string>("Asset"));
}

TEST_F(TableDecoderTest, BrokenFilesStopAtTheirStage) {
  const std::vector<uint8_t> otherKey(32, 'o');
  const auto whole = File("[]");
  struct Case {
    const char* what;
    std::shared_ptr<const std::vector<uint8_t>> file;
    TableStage failsAt;
  };
  const std::vector<Case> cases = {
      {"empty file", std::make_shared<const std::vector<uint8_t>>(), TableStage::Gunzip},
      {"cut gzip", std::make_shared<const std::vector<uint8_t>>(whole->begin(), whole->begin() + 12),
       TableStage::Gunzip},
      {"not Base64", std::make_shared<const std::vector<uint8_t>>(GZipCompressor::Compress("%%%")), TableStage::Decipher},
      {"other key", std::make_shared<const std::vector<uint8_t>>(
                        GZipCompressor::Compress(CipherSimple::encrypt("[]", otherKey))),
       TableStage::Decipher},
      {"no JSON", File("[{"), TableStage::Parse},
      {"an object", File("{}"), TableStage::Parse},
      {"wrong type", File(R"([{"code":1,"isLocked":"yes"}])"), TableStage::Bind},
      {"key out of range", File(R"([{"code":70000}])"), TableStage::Bind},
      {"nested too deep", File("[{\"code\":1,\"x\":" + std::string(600, '[') + std::string(600, ']') + "}]"),
       TableStage::Parse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableDecoder decoder(music_, c.file, decryptor_);
    decoder.Run();
    ASSERT_TRUE(decoder.Failed());
    EXPECT_EQ(decoder.FailedAt(), c.failsAt);
    EXPECT_FALSE(decoder.Error().empty());
    EXPECT_FALSE((Storage<int16_t, MusicData>::IsOpened()));
  }
}

TEST_F(TableDecoderTest, LongNumbersInARowReadAsNumbers) {
  const std::string tiny = "1." + std::string(199, '9') + "e-522";
  TableDecoder decoder(music_, File(R"([{"code":7,"oneStarMaxMiss":)" + tiny + R"(,"extra":)" + tiny + "}]"),
                       decryptor_);
  decoder.Run();
  ASSERT_FALSE(decoder.Failed()) << decoder.Error();
  EXPECT_EQ((Storage<int16_t, MusicData>::Find(7)->oneStarMaxMiss), 0.0f);
}

TEST_F(TableDecoderTest, EmptyArrayOpensAnEmptyTable) {
  TableDecoder decoder(music_, File("[]"), decryptor_);
  decoder.Run();
  EXPECT_FALSE(decoder.Failed());
  EXPECT_TRUE((Storage<int16_t, MusicData>::IsOpened()));
  EXPECT_EQ((Storage<int16_t, MusicData>::Count()), 0);
}

}  // namespace
}  // namespace gn
