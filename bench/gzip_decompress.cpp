// Decompression speed of a 10 MiB gzip file: GZipCompressor (4096-byte blocks)
// beside zlib's own one-shot uncompress of the same content in zlib's wrapper.
// The content is Base64 text of pseudo-random bytes, the shape of a master-data
// table file (Base64 of enciphered JSON). Speeds are reported as MB/s of
// decompressed output.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "foundation/io/gzip_compressor.h"
#include "foundation/io/storage.h"

namespace {

// Base64 of random bytes keeps about 76% of its size in gzip: this makes a gzip
// file of about 10 MiB.
constexpr size_t kContentSize = 13'850'000;

std::string Base64OfRandomBytes(size_t textSize) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937 random(42);
  std::string text;
  text.reserve(textSize);
  while (text.size() < textSize) text.push_back(kAlphabet[random() % 64]);
  return text;
}

struct Fixture {
  std::string content;
  std::vector<uint8_t> gzipFile;     // read back from a file on disk
  std::vector<uint8_t> zlibWrapped;  // the same content for uncompress

  Fixture() : content(Base64OfRandomBytes(kContentSize)) {
    namespace fs = std::filesystem;
    using gn::Ext::IO::Storage;
    const std::string path =
        (fs::temp_directory_path() / ("gn_bench_gzip_" + std::to_string(::getpid())) / "table.gz").string();
    Storage::WriteAllBytes(path, gn::GZipCompressor::Compress(content), nullptr, true);
    Storage::ReadAllBytes(path, [this](int32_t, std::optional<Storage::Bytes> bytes) {
      if (bytes) gzipFile = std::move(*bytes);
    }, true);
    Storage::DeleteDirectory(fs::path(path).parent_path().string());

    uLongf size = compressBound(content.size());
    zlibWrapped.resize(size);
    compress2(zlibWrapped.data(), &size, reinterpret_cast<const Bytef*>(content.data()), content.size(),
              Z_DEFAULT_COMPRESSION);
    zlibWrapped.resize(size);
  }
};

const Fixture& Data() {
  static const Fixture fixture;
  return fixture;
}

void BM_GZipCompressorDecompress(benchmark::State& state) {
  const Fixture& data = Data();
  std::string text;
  for (auto _ : state) {
    gn::GZipCompressor::Decompress(data.gzipFile, text);
    benchmark::DoNotOptimize(text.data());
  }
  if (text != data.content) state.SkipWithError("GZipCompressor gave other content");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.content.size()));
  state.counters["compressed_MB"] = static_cast<double>(data.gzipFile.size()) / 1e6;
}
BENCHMARK(BM_GZipCompressorDecompress)->Unit(benchmark::kMillisecond);

void BM_ZlibUncompressOneShot(benchmark::State& state) {
  const Fixture& data = Data();
  std::vector<uint8_t> out(data.content.size());
  for (auto _ : state) {
    uLongf size = out.size();
    if (uncompress(out.data(), &size, data.zlibWrapped.data(), data.zlibWrapped.size()) != Z_OK) {
      state.SkipWithError("uncompress failed");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.content.size()));
  state.counters["compressed_MB"] = static_cast<double>(data.zlibWrapped.size()) / 1e6;
}
BENCHMARK(BM_ZlibUncompressOneShot)->Unit(benchmark::kMillisecond);

}  // namespace
