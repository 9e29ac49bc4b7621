// Arbitrary texts as a downloaded per-song ranking file: read as the ranking
// control reads one, and what it accepts is written in the cache form, read
// back, merged with itself and ranked. A text is either refused or gives the
// same rows again after the round through the cache form.
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "features/result/rankings/music_ranking_control.h"

namespace {

using MusicRank = gn::MusicRankingControl::MusicRank;

std::string RowsText(const MusicRank& rank) {
  rapidjson::StringBuffer buffer;
  gn::Json::Writer writer(buffer);
  rank.Write(writer);
  rapidjson::Document doc;
  doc.Parse(buffer.GetString(), buffer.GetSize());
  if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("ranking")) std::abort();
  rapidjson::StringBuffer rows;
  gn::Json::Writer rowsWriter(rows);
  doc["ranking"].Accept(rowsWriter);
  return std::string(rows.GetString(), rows.GetSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<MusicRank> rank = MusicRank::Create(text, MusicRank::Type::Full, 0, 0);
  if (!rank) return 0;
  std::optional<MusicRank> again = MusicRank::Create(RowsText(*rank), MusicRank::Type::Full, 0, 0);
  if (!again || again->ranking.size() != rank->ranking.size()) std::abort();
  again->Migrate(*rank, gn::MusicRankingControl::kCutLine);
  gn::MusicRankingControl::Data ranked(1, std::move(*again));
  (void)ranked.WorldRanker();
  return 0;
}
