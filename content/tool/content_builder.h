#pragma once
// Builds the stand-in server's content folder from the sample master data:
// for each "<RecordType>.json" of the source folder, the table file
// "master/<RecordType>.bin" (gzip of the Base64 text of the AES-256-ECB,
// PKCS7 cipher text of the compact JSON array) with its version side file
// ".ver", and the asset list "assets.json" naming every table with its full
// address and version, plus the "CdnAddress" entry with the base address.
// A text value "cdn:<path>" in the sample data becomes the base address
// followed by <path>.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gn::content {

struct ContentOptions {
  std::string outFolder;
  std::string baseUrl;       // ends with "/" (added when missing)
  std::string sourceFolder;  // the sample data
  std::string key;           // the storage cipher's key text, 32 bytes
};

// The source folder of the sample data in this checkout, as an absolute
// path: found wherever a program starts.
std::string DefaultSourceFolder();
// The sample content's folder (content/ of this checkout).
std::string SampleContentFolder();
// The text of a sample content file by its path below content/
// ("data/MusicData.json"). Throws std::runtime_error naming the file's full
// path when it cannot be read.
std::string ReadSampleFile(const std::string& relative);

// The key text from the environment variable GLINTNOVA_CIPHER_KEY, else from
// the line "GLINTNOVA_CIPHER_KEY=<text>" of settings.conf in the data folder.
std::string ReadKeyText(const std::string& dataFolder);
// The game's default data folder ($XDG_DATA_HOME/glintnova, else ~/.local/share/glintnova).
std::string DefaultDataFolder();

// One table file's bytes from the JSON array text. Throws std::runtime_error
// when the key is not 32 bytes or the cipher fails.
std::vector<uint8_t> EncodeTable(const std::string& jsonArray, const std::string& key);

// The table's version: a positive number that changes with its content.
int32_t TableVersion(const std::string& compactJson);

// Builds the folder; false with the reason in `error` on the first failure.
// The generated card tables (README, "Card tables"): the stat-range row of
// a code (level + grade x 5 - 1), and the rate and price of a material code
// on a target code, with the column name of a material code ("C1" ... "R100").
struct CardBalanceRow {
  int32_t minEnergy = 0, maxEnergy = 0, minScore = 0, maxScore = 0, point = 0;
};
struct CardIntensifyCell {
  double rate = 0;
  int32_t price = 0;
};
CardBalanceRow CardBalanceFormula(int32_t code);
CardIntensifyCell CardIntensifyFormula(int32_t target, int32_t material);
std::string IntensifyColumn(int32_t material);
// Writes CardBalanceData.json and CardIntensifyData.json of the formula into
// a source folder (the sample's are made so).
bool WriteCardTables(const std::string& sourceFolder, std::string* error);

bool BuildContent(const ContentOptions& options, std::string* error);

}  // namespace gn::content
