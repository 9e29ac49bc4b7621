#include "client/cipher.h"

#include <gtest/gtest.h>

#include <string>

#include "client/base64.h"
#include "client/cipher_simple.h"
#include "client/crypto_error.h"
#include "client/test_support.h"

namespace gn {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class CipherTest : public ::testing::Test {
 protected:
  void SetUp() override { test::UseTestKey(); }
  void TearDown() override { test::UseTestKey(); }
};

// Reference cipher texts made with an independent AES implementation under the
// test key.
TEST_F(CipherTest, RequestCipherMatchesReferenceAndRoundTrips) {
  const std::string iv = "ABCDEFGHIJKLMNOP";
  const std::string envelope = R"({"class":"Account","method":"createAuthentication","params":[]})";
  const std::string expected = "6xpgTUQoxiaF4p9HzMklW5BQgc2RFON4FjBvstLB/AzrOTzjuIDMYR9J35uuzq+mbHC7nfx9G1Paw3mtaIbPew==";
  EXPECT_EQ(Cipher::encrypt(Bytes(iv), envelope), expected);
  EXPECT_EQ(Cipher::decrypt(Bytes(iv), expected), envelope);
  // Another IV gives another cipher text and does not decipher this one.
  EXPECT_NE(Cipher::encrypt(Bytes("QRSTUVWXYZABCDEF"), envelope), expected);
  EXPECT_NE(Cipher::decrypt(Bytes("QRSTUVWXYZABCDEF"), expected), envelope);
}

TEST_F(CipherTest, RequestCipherFailures) {
  const std::string iv = "ABCDEFGHIJKLMNOP";
  EXPECT_THROW(Cipher::decrypt(Bytes(iv), "not base64!"), FormatException);
  // Valid Base64, but not a cipher text of this key: no result, no error.
  EXPECT_EQ(Cipher::decrypt(Bytes(iv), Base64Encode(std::string(32, 'x'))), std::nullopt);
  EXPECT_EQ(Cipher::decrypt(Bytes(iv), "AAAA"), std::nullopt);  // not a whole block
  EXPECT_THROW(Cipher::encrypt(Bytes("SHORT"), "x"), CryptographicException);

  // Without a usable key enciphering fails loudly, deciphering gives none.
  setenv("GLINTNOVA_CIPHER_KEY", "too short", 1);
  Cipher::open();
  EXPECT_THROW(Cipher::encrypt(Bytes(iv), "{}"), CryptographicException);
  EXPECT_EQ(Cipher::decrypt(Bytes(iv), "6xpgTUQoxiaF4p9HzMklWw=="), std::nullopt);
}

TEST(Base64, RejectsWhatIsNotBase64) {
  for (const char* bad : {"A", "AB", "ABC", "AB=C", "A===", "ab$d", "ab d", "=AAA", "AAAA\n", "AB$DAAAA", "AA=AAAAA",
                          "AAAA\xC3\xA9" "AA"})
    EXPECT_THROW(Base64Decode(bad), FormatException) << bad;
  EXPECT_EQ(Base64Decode(""), std::vector<uint8_t>{});
  EXPECT_EQ(Base64Decode("aGk="), (std::vector<uint8_t>{'h', 'i'}));
  EXPECT_EQ(Base64Decode("aA=="), (std::vector<uint8_t>{'h'}));
  EXPECT_EQ(Base64Encode(std::string_view("hi")), "aGk=");
}

// Every length and byte value through the encoder and back, also decoded in
// place over its own text.
TEST(Base64, DecodesWhatItEncodesAlsoInPlace) {
  std::vector<uint8_t> bytes;
  for (size_t n = 0; n < 300; ++n) {
    const std::string text = Base64Encode(bytes);
    ASSERT_EQ(Base64Decode(text), bytes) << n;
    std::string buffer = text;
    const size_t written = Base64DecodeInto(buffer, reinterpret_cast<uint8_t*>(buffer.data()));
    ASSERT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + static_cast<long>(written)), bytes) << n;
    bytes.push_back(static_cast<uint8_t>(n * 151 + 7));
  }
}

TEST_F(CipherTest, StorageCipherMatchesReference) {
  EXPECT_EQ(CipherSimple::encrypt(""), "7SJUzum7NuGRIaTrlarSaw==");  // one padding block
  EXPECT_EQ(CipherSimple::decrypt("7SJUzum7NuGRIaTrlarSaw=="), "");
  EXPECT_EQ(CipherSimple::decrypt("x6EXMUx6aEErPbmxL6WQLQ=="), "hello");
}

TEST_F(CipherTest, StorageCipherRoundTripsManyTextsThroughSharedTransforms) {
  auto encryptor = CipherSimple::createEncryptor();
  auto decryptor = CipherSimple::createDecryptor();
  for (int i = 0; i < 200; ++i) {
    std::string text = "[{\"code\":" + std::to_string(i) + ",\"name\":\"\xE3\x81\x82" + std::string(i % 37, 'z') + "\"}]";
    std::string enciphered = CipherSimple::encrypt(text, encryptor.get());
    ASSERT_EQ(CipherSimple::decrypt(enciphered, decryptor.get()), text) << i;
  }
}

// Texts of several megabytes are deciphered in slices on several threads:
// the same plain text, the same refusals (padding or a bad character inside
// a late slice, a wrong key), and the transform works on normally after.
TEST_F(CipherTest, LargeTextsDecipherInSlicesLikeSmallOnes) {
  auto encryptor = CipherSimple::createEncryptor();
  auto decryptor = CipherSimple::createDecryptor();
  std::string text;
  for (int i = 0; text.size() < (size_t{13} << 20); ++i) text += "{\"code\":" + std::to_string(i) + ",\"t\":\"\xE3\x81\x82\"},";
  const std::string enciphered = CipherSimple::encrypt(text, encryptor.get());
  std::string buffer = enciphered;
  ASSERT_TRUE(CipherSimple::decryptInPlace(buffer, decryptor.get()));
  EXPECT_TRUE(buffer == text);

  std::string padded = enciphered;
  padded[padded.size() * 3 / 4 - 1] = '=';
  EXPECT_THROW(CipherSimple::decryptInPlace(padded, decryptor.get()), FormatException);
  std::string badChar = enciphered;
  badChar[badChar.size() - 100] = '*';
  EXPECT_THROW(CipherSimple::decryptInPlace(badChar, decryptor.get()), FormatException);
  std::string foreign = CipherSimple::encrypt(text, std::vector<uint8_t>(32, 'k'));
  EXPECT_FALSE(CipherSimple::decryptInPlace(foreign, decryptor.get()));
  EXPECT_TRUE(foreign.empty());
  EXPECT_EQ(CipherSimple::decrypt("x6EXMUx6aEErPbmxL6WQLQ==", decryptor.get()), "hello");
}

TEST_F(CipherTest, StorageCipherWrongKeyAndBadBase64) {
  const std::vector<uint8_t> otherKey(32, 'k');
  std::string foreign = CipherSimple::encrypt("secret table", otherKey);
  EXPECT_EQ(CipherSimple::decrypt(foreign), std::nullopt);
  EXPECT_EQ(CipherSimple::decryptForBase64(foreign, otherKey), "secret table");
  EXPECT_EQ(CipherSimple::decrypt(Base64Decode(foreign), otherKey), "secret table");
  EXPECT_EQ(CipherSimple::decryptForBase64(CipherSimple::encrypt("x"), otherKey), std::nullopt);

  EXPECT_THROW(CipherSimple::decrypt("%%%%"), FormatException);
  EXPECT_THROW(CipherSimple::decryptForBase64("%%%%", otherKey), FormatException);
  EXPECT_THROW(CipherSimple::encrypt("x", std::vector<uint8_t>(5, 'k')), CryptographicException);
}

}  // namespace
}  // namespace gn
