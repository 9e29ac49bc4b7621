#pragma once
// The sample master data of content/data, opened as the game opens its
// tables, for the benchmarks that run game code over the sample catalogue.

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/asset/asset_control.h"
#include "data/asset/table_control.h"
#include "devserver/master_data.h"
#include "features/card/card_control.h"
#include "features/card/theme_control.h"
#include "features/card/theme_type_control.h"
#include "features/select_music/catalogue/artist_control.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"

namespace benchsample {

// The text of a sample table. Times written as "now+Nd" become today's start
// moved by N days, as the content tool and the stand-in server read them.
inline std::string Sample(const char* table) {
  std::ifstream in(std::filesystem::path(GN_SOURCE_DIR) / "content" / "data" / (std::string(table) + ".json"));
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document doc;
  doc.Parse(text.str().c_str());
  if (doc.HasParseError()) return text.str();
  gn::devserver::ResolveRelativeDays(doc);
  rapidjson::StringBuffer out;
  rapidjson::Writer<rapidjson::StringBuffer> writer(out);
  doc.Accept(writer);
  return out.GetString();
}

// Opens a table from its text; a table that does not open ends the run.
template <class V>
void Open(const std::string& json, const char* name) {
  gn::TableType<gn::AssetKey<V>, V> type(name, [](const V& v) { return gn::AssetCode(v); });
  if (!gn::AssetControl::OpenStorage(json, type)) {
    std::fprintf(stderr, "the sample table %s did not open\n", name);
    std::abort();
  }
}

// Opens the sample table of that name.
template <class V>
void Open(const char* name) {
  Open<V>(Sample(name), name);
}

// The card catalogue's controls over their opened tables, in the order
// start-up opens them.
inline void OpenCardCatalogue() {
  gn::ThemeTypeControl::Open();
  gn::ThemeControl::Open();
  gn::ArtistControl::Open();
  gn::MajorGroupControl::Open();
  gn::GroupControl::Open();
  gn::CardControl::Open();
}

}  // namespace benchsample
