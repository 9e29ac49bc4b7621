/*
 * Lays out a table of coloured, lettered blocks as one picture and records where each block
 * landed. Groups lists the blocks with their sizes and colours; PlayAtlasSprites expands animated
 * entries into single frames and gives each sprite its position; WritePlayAtlas draws the result
 * and writes the picture and a text index. Both outputs come from the same sprite list, so the
 * index rectangles match the picture as long as positions are fixed before either is built.
 */
#include "content/tool/play_art.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace gn::content {

namespace {

// Filled by position in Groups, so the order of the fields matters: swapping width and height, for
// instance, would still compile.
struct Group {
  std::string name;   // the sprite name, or its stem when count > 0
  int count;          // 0: one sprite of that name; else frames stem_00 ...
  int width, height;
  uint32_t rgb;
  std::string label;  // block letters; frames add their number
};

// Pads to at least two digits: 3 gives "03", 14 gives "14". A number of 100 or more would keep all
// its digits.
std::string Two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The order of the entries is also the packing order, so inserting or resizing one moves the
// sprites after it. A reader should take rectangles from the index, never from fixed coordinates.
std::vector<Group> Groups() {
  std::vector<Group> g;
  // Notes: 12 frames per look; the normal and the fever looks.
  const struct {
    const char* set;
    uint32_t tap, start, later;
  } sets[] = {{"n", 0x20b0e0, 0xf08020, 0xe0d040}, {"f", 0xe040c0, 0xf04060, 0xc080f0}};
  // The prefix keeps the two looks apart: "n_tap" and "f_tap" share size and letter and differ
  // only in colour. The third colour goes to the "_long" group.
  for (const auto& s : sets) {
    g.push_back({std::string(s.set) + "_tap", 12, 48, 24, s.tap, "T"});
    g.push_back({std::string(s.set) + "_start", 12, 48, 24, s.start, "S"});
    g.push_back({std::string(s.set) + "_long", 12, 48, 24, s.later, "L"});
  }
  g.push_back({"gem_collect", 12, 48, 24, 0x40e070, "G"});
  g.push_back({"gem_nova", 12, 48, 24, 0x9050ff, "N"});
  for (const char* set : {"n", "f"})
    for (int k = 0; k < 3; ++k)
      g.push_back({std::string(set) + "_line_" + std::to_string(k), 0, 64, 16, set[0] == 'n' ? 0x80c0ffu : 0xff80e0u,
                   "LINE" + std::to_string(k)});
  // Names may hold spaces, as here; the index puts a tab after the name, so the name still ends
  // unambiguously.
  g.push_back({"note_guide 01", 0, 64, 96, 0x2060a0, "GUIDE"});
  g.push_back({"gem_guide 01", 0, 64, 96, 0x207040, "GEM"});
  g.push_back({"coolbomb", 0, 64, 64, 0xffe060, "HIT"});
  g.push_back({"coolbomb_star", 0, 64, 64, 0x60ffa0, "STAR"});
  g.push_back({"lane_beam", 0, 32, 128, 0x3050c0, "BEAM"});
  g.push_back({"lane_edge", 0, 8, 64, 0x8090a0, ""});
  g.push_back({"target_bar", 0, 256, 16, 0xffa040, "HOLD"});
  g.push_back({"judgement_line", 0, 256, 8, 0xe0e0ff, ""});
  g.push_back({"judge_Miss", 0, 160, 40, 0x804040, "MISS"});
  g.push_back({"judge_Good", 0, 160, 40, 0x408040, "GOOD"});
  g.push_back({"judge_Perfect", 0, 160, 40, 0x4060c0, "PERFECT"});
  g.push_back({"judge_SuperPerfect", 0, 192, 40, 0xc04090, "SUPERPERFECT"});
  g.push_back({"combo", 0, 96, 24, 0x606060, "COMBO"});
  for (int d = 0; d < 10; ++d) g.push_back({"num_" + std::to_string(d), 0, 24, 32, 0x303040, std::to_string(d)});
  g.push_back({"gauge_life", 0, 256, 16, 0x40c060, "LIFE"});
  // The step raises green by 0x20 and blue by 0x10 per k, from 0xc06050 at 1 to 0xc0e090 at 5.
  // Neither channel overflows into its neighbour within this range.
  for (int k = 1; k <= 5; ++k)
    g.push_back({"gauge_fever_" + std::to_string(k), 0, 256, 16, 0xc04040 + 0x002010 * static_cast<uint32_t>(k),
                 "RAVE" + std::to_string(k)});
  g.push_back({"gauge_back", 0, 256, 16, 0x804040, "BACK"});
  g.push_back({"siren", 0, 96, 32, 0xff2020, "LOW"});
  g.push_back({"Ingametext_kr", 0, 192, 48, 0x505090, "KR"});
  g.push_back({"Ingametext_en", 0, 192, 48, 0x505090, "EN"});
  // The printed number is one below the number in the name: "rave_text_2" shows RAVE1 and
  // "rave_text_5" shows RAVE4.
  for (int k = 2; k <= 5; ++k)
    g.push_back({"rave_text_" + std::to_string(k), 0, 192, 48, 0x903070, "RAVE" + std::to_string(k - 1)});
  // One-digit names, "c0" to "c3" and "g0" to "g3". They are different sprites from the two-digit
  // "c00" and "g00" series near the end of the list.
  for (int c = 0; c < 4; ++c) {
    g.push_back({"c" + std::to_string(c), 0, 85, 120, 0x506070 + 0x101000 * static_cast<uint32_t>(c),
                 "CARD" + std::to_string(c)});
    g.push_back({"g" + std::to_string(c), 0, 96, 132, 0x202830, "TIER" + std::to_string(c)});
  }
  g.push_back({"card_empty", 0, 96, 132, 0x303030, "EMPTY"});
  g.push_back({"card_glow", 0, 100, 140, 0xfff0a0, "GLOW"});
  g.push_back({"card_gold", 0, 128, 24, 0xd0a020, "GOLD"});
  g.push_back({"card_platinum", 0, 128, 24, 0xc0c8d0, "PLAT"});
  const char* stars[][2] = {{"Small_C", "C"}, {"Small_B", "B"}, {"Small_A", "A"}, {"Small_S", "S"}, {"star_royal", "R"}};
  for (auto& s : stars) g.push_back({s[0], 0, 20, 20, 0xc0a000, s[1]});
  const char* balls[][2] = {{"Main_side light_EM", "EM"}, {"Main_side light_C", "C"}, {"Main_side light_B", "B"},
                            {"Main_side light_A", "A"},   {"Main_side light_S", "S"}, {"Main_side light_R", "R"}};
  for (auto& b : balls) g.push_back({b[0], 0, 32, 32, 0x6080a0, b[1]});
  g.push_back({"side_panel", 0, 48, 192, 0x283040, "SIDE"});
  g.push_back({"side_eff", 0, 48, 192, 0x405880, "FX"});
  g.push_back({"bottom_bar", 0, 256, 32, 0x304050, "BAR"});
  g.push_back({"bottom_eff", 0, 256, 32, 0x506080, "BAR FX"});
  g.push_back({"score_base", 0, 192, 32, 0x303848, "SCORE"});
  g.push_back({"mission_base", 0, 128, 32, 0x383040, "MISSION"});
  g.push_back({"collect_base", 0, 128, 32, 0x304038, "COLLECT"});
  g.push_back({"card_bonus", 0, 128, 32, 0x404830, "BONUS"});
  g.push_back({"rave_bonus", 0, 160, 32, 0x603050, "RAVE BONUS"});
  g.push_back({"white", 0, 16, 16, 0xffffff, ""});
  // The pause button, the pause menu, its leave confirmation and the game-over popup.
  g.push_back({"btn_pause", 0, 48, 48, 0x405070, "II"});
  g.push_back({"popup_base", 0, 64, 64, 0x202838, ""});
  g.push_back({"btn_resume", 0, 200, 48, 0x3070c0, "RESUME"});
  g.push_back({"btn_retry", 0, 160, 48, 0x606070, "RETRY"});
  g.push_back({"btn_select_music", 0, 160, 48, 0x606070, "MUSIC"});
  g.push_back({"btn_lobby", 0, 160, 48, 0x804050, "LOBBY"});
  g.push_back({"btn_back", 0, 160, 48, 0x606070, "BACK"});
  g.push_back({"leave_confirm", 0, 300, 40, 0x283850, "LEAVE THE PLAY?"});
  g.push_back({"gameover_title", 0, 320, 56, 0x802830, "GAME OVER"});
  // The timing calibration's texts, buttons and markers.
  const struct {
    const char* name;
    int width;
    uint32_t rgb;
    const char* label;
  } sync[] = {{"sync_title", 320, 0x304870, "CHECK YOUR RHYTHM"}, {"sync_text_1", 320, 0x283850, "TAP EACH NOTE"},
              {"sync_touch", 256, 0x3070c0, "TOUCH TO START"},   {"sync_wait", 256, 0x283850, "MEASURING"},
              {"sync_nice", 256, 0x308050, "NICE"},              {"sync_text_41", 320, 0x283850, "APPLY OR RETRY"},
              {"sync_bad", 256, 0x803040, "TRY AGAIN"},          {"sync_text_42", 320, 0x283850, "TOO UNEVEN"},
              {"sync_great", 256, 0x308050, "GREAT"},            {"sync_text_8", 320, 0x283850, "CALIBRATED"},
              {"sync_btn_apply", 160, 0x3070c0, "APPLY"},        {"sync_btn_reset", 160, 0x606070, "RESET"},
              {"sync_btn_skip", 160, 0x606070, "SKIP"},          {"sync_btn_next", 160, 0x3070c0, "NEXT"},
              {"sync_total", 160, 0x283850, "OFFSET"}};
  // Every entry of this table is a single sprite, 40 pixels high; only width, colour and label
  // vary.
  for (const auto& s : sync) g.push_back({s.name, 0, s.width, 40, s.rgb, s.label});
  g.push_back({"sync_marker", 0, 40, 24, 0x20b0e0, "M"});
  g.push_back({"sync_stop", 0, 40, 24, 0xf08020, "X"});
  g.push_back({"sync_check", 0, 40, 24, 0x40c060, "OK"});
  g.push_back({"sync_minus", 0, 16, 32, 0x303040, "-"});
  g.push_back({"sync_dot", 0, 8, 32, 0x303040, "."});
  // The places the loading copies the deck's pictures into: a card picture
  // and a grade frame per slot, and the collect event's icon.
  for (int i = 0; i < 15; ++i) g.push_back({"c" + Two(i), 0, 85, 120, 0x283848, "C" + Two(i)});
  // Two keeps the digits padded, "g00" to "g14", so no name here collides with "g0" to "g3" above.
  for (int i = 0; i < 15; ++i) g.push_back({"g" + Two(i), 0, 116, 156, 0x382848, "G" + Two(i)});
  g.push_back({"collect_icon", 0, 140, 140, 0x284838, "ICON"});
  return g;
}

}  // namespace

// Works in two passes: expand the groups, then place the sprites. Both pointers are written
// unconditionally, so neither may be null. The width is always 1024 and the height a power of two.
std::vector<AtlasSprite> PlayAtlasSprites(int* width, int* height) {
  std::vector<AtlasSprite> sprites;
  for (const Group& group : Groups()) {
    if (group.count == 0) {
      // The two zeros are a provisional position, overwritten by the packing loop below.
      sprites.push_back({group.name, {0, 0, group.width, group.height, group.rgb, group.label}});
      continue;
    }
    // The name gets a padded frame number and the label a plain one: frame 3 of "n_tap" is named
    // "n_tap_03" and shows "T3".
    for (int f = 0; f < group.count; ++f)
      sprites.push_back({group.name + "_" + Two(f),
                         {0, 0, group.width, group.height, group.rgb, group.label + std::to_string(f)}});
  }
  // Shelves in list order: a new row when the next block does not fit.
  constexpr int kWidth = 1024;
  // x and y are the corner for the next block; row is the height of the tallest block in the
  // current row so far.
  int x = 0, y = 0, row = 0;
  for (AtlasSprite& s : sprites) {
    // The gap is not counted, so a block may end exactly at the right edge. With blocks 48 wide,
    // the twentieth starts at 950 and ends at 998; the next would run from 1000 to 1048 and so
    // opens a new row at y = 26. A single block must not exceed 1024; the widest in the table is
    // 320.
    if (x + s.block.width > kWidth) {
      x = 0;
      y += row + 2;
      row = 0;
    }
    s.block.x = x;
    s.block.y = y;
    x += s.block.width + 2;  // a gap, so filtering never bleeds between sprites
    row = std::max(row, s.block.height);
  }
  *width = kWidth;
  // Doubles from 1 until the last row fits too; its height is not yet part of y. A used height of
  // 600 would give 1024.
  int h = 1;
  while (h < y + row) h *= 2;
  *height = h;
  return sprites;
}

// Returns false with a message in error, which must then point to a string; on success error is
// left untouched.
bool WritePlayAtlas(const std::string& folder, std::string* error) {
  int width = 0, height = 0;
  const std::vector<AtlasSprite> sprites = PlayAtlasSprites(&width, &height);
  std::vector<LabelledBlock> blocks;
  std::string index;
  for (const AtlasSprite& s : sprites) {
    blocks.push_back(s.block);
    // The first line reads "n_tap_00", a tab, then "0 0 48 24"; the second sprite starts at x =
    // 50.
    index += s.name + "\t" + std::to_string(s.block.x) + " " + std::to_string(s.block.y) + " " +
             std::to_string(s.block.width) + " " + std::to_string(s.block.height) + "\n";
  }
  const std::filesystem::path dir = std::filesystem::path(folder) / "Ingame";
  std::error_code ec;
  // A folder that already exists is not an error, so the atlas can be written again over an
  // earlier one.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    *error = "cannot make " + dir.string() + ": " + ec.message();
    return false;
  }
  const std::vector<uint8_t> png = MakeLabelledAtlasPng(width, height, blocks);
  std::ofstream picture(dir / "play_atlas.png", std::ios::binary);
  picture.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Binary mode keeps the line ends as a single "\n" on every platform, so the index has the same
  // bytes everywhere.
  std::ofstream text(dir / "play_atlas_index.txt", std::ios::binary);
  text << index;
  // A stream that failed to open also tests false, so this covers both opens as well. On failure
  // one of the two files may already be on disk.
  if (!picture || !text) {
    *error = "cannot write the play atlas into " + dir.string();
    return false;
  }
  return true;
}

}  // namespace gn::content
