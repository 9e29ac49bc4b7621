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

namespace gn {
namespace {

// A text large enough to be read in slices, whose texts hold what a cut
// looks for ("},{") and whose records nest arrays of objects; with
// `rowLook` the nested objects open like a row does ({"code":...}).
std::string LargeMusicArray(size_t bytes, bool rowLook = false) {
  const std::string tags = rowLook ? R"([{"code":1},{"code":2},{"code":3}])" : R"([{"a":1},{"b":2}])";
  std::string json = "[";
  for (int i = 0; json.size() < bytes; ++i) {
    if (i) json += ',';
    json += R"({"code":)" + std::to_string(i % 30000) + R"(,"composer":"x},{\"code\":1},{y )" + std::to_string(i) +
            R"(","tags":)" + tags + "}";
  }
  return json + "]";
}

// A large text read in slices gives the rows of a document's parse and
// bind; so does one whose nested records open like rows (a slice cut inside
// a record fails, and the text is read whole).
TEST(TableSlices, ALargeArrayReadInSlicesGivesTheRowsOfAWholeParse) {
  const TableType<int16_t, MusicData> music{"MusicData", [](const MusicData& m) { return m.code; }};
  for (const bool rowLook : {false, true}) {
    SCOPED_TRACE(rowLook);
    const std::string json = LargeMusicArray(size_t{9} << 20, rowLook);
    auto direct = TableStages::ReadRows(music, json);
    ASSERT_TRUE(direct);
    std::string error;
    rapidjson::Document whole;
    ASSERT_TRUE(TableStages::Parse(json, whole, &error));
    auto rows = music.Bind(whole, &error);
    ASSERT_TRUE(rows);
    EXPECT_EQ(direct->Count(), rows->Count());
    EXPECT_EQ(music.WriteRows(*direct), music.WriteRows(*rows));
  }
}

// Every fault of a large text fails the read, and the error and its stage
// are those of the document's parse and bind.
TEST(TableSlices, ABrokenLargeTextFailsWithTheErrorOfAWholeParse) {
  const TableType<int16_t, MusicData> music{"MusicData", [](const MusicData& m) { return m.code; }};
  const std::string good = LargeMusicArray(size_t{9} << 20);
  const size_t middle = good.find(R"({"code":)", good.size() / 2);
  struct Case {
    std::string what;
    std::string json;
    TableStage failsAt;
  };
  const std::vector<Case> cases = {
      {"cut short", good.substr(0, good.size() - 1), TableStage::Parse},
      {"text after the array", good + "x", TableStage::Parse},
      {"a stray quote", good.substr(0, good.size() / 2) + "\"" + good.substr(good.size() / 2), TableStage::Parse},
      {"a wrong type in the middle", good.substr(0, middle) + R"({"isLocked":"yes",)" + good.substr(middle + 1),
       TableStage::Bind},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(TableStages::ReadRows(music, c.json));
    std::string error;
    TableStage failedAt = TableStage::Done;
    EXPECT_FALSE(TableStages::ReadTable(music, c.json, &error, &failedAt));
    EXPECT_EQ(failedAt, c.failsAt);
    rapidjson::Document doc;
    std::string whole;
    if (TableStages::Parse(c.json, doc, &whole)) {
      EXPECT_FALSE(music.Bind(doc, &whole));
    }
    EXPECT_EQ(error, whole);
  }
}

}  // namespace
}  // namespace gn
