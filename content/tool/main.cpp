// glintnova-content: builds the stand-in server's content folder from the
// sample master data.
//
//   glintnova-content --out DIR --base-url URL [--src DIR] [--data DIR]
//   glintnova-content [--src DIR] --music-tables   (the formula's songs into the source)
//   glintnova-content --play-art DIR   (the play screen's atlas, at build time)
//   glintnova-content --builtin-media DIR   (the package's sounds, calibration chart and emblem list)
//
// The cipher key text comes from GLINTNOVA_CIPHER_KEY, else from settings.conf
// in the data folder (--data, else the game's default data folder).

#include <cstdio>
#include <string>

#include "content/tool/builtin_emblems.h"
#include "content/tool/builtin_media.h"
#include "content/tool/content_builder.h"
#include "content/tool/media_writer.h"
#include "content/tool/play_art.h"
#include "content/tool/sample_music.h"

extern "C" {
#include <libavutil/log.h>
}

int main(int argc, char** argv) {
  gn::content::ContentOptions options;
  options.sourceFolder = gn::content::DefaultSourceFolder();
  std::string dataFolder = gn::content::DefaultDataFolder();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
    if (arg == "--out") {
      options.outFolder = next();
    } else if (arg == "--base-url") {
      options.baseUrl = next();
    } else if (arg == "--src") {
      options.sourceFolder = next();
    } else if (arg == "--data") {
      dataFolder = next();
    } else if (arg == "--card-tables") {
      // Writes the formula's balance and intensify tables into the source folder.
      std::string error;
      if (!gn::content::WriteCardTables(options.sourceFolder, &error)) {
        std::fprintf(stderr, "glintnova-content: %s\n", error.c_str());
        return 1;
      }
      return 0;
    } else if (arg == "--music-tables") {
      // Writes the formula's songs, artists, groups, hidden games and their
      // texts into the source folder, after its hand-made rows.
      std::string error;
      if (!gn::content::WriteMusicTables(options.sourceFolder, &error)) {
        std::fprintf(stderr, "glintnova-content: %s\n", error.c_str());
        return 1;
      }
      return 0;
    } else if (arg == "--play-art") {
      // Writes the play screen's placeholder atlas into a resource folder.
      std::string error;
      if (!gn::content::WritePlayAtlas(next(), &error)) {
        std::fprintf(stderr, "glintnova-content: %s\n", error.c_str());
        return 1;
      }
      return 0;
    } else if (arg == "--builtin-media") {
      // Writes the package's sounds, calibration chart and emblem list into a
      // resource folder.
      std::string error;
      const std::string folder = next();
      if (!gn::content::WriteBuiltInMedia(folder, &error) ||
          !gn::content::WriteBuiltInEmblems(folder, options.sourceFolder, &error)) {
        std::fprintf(stderr, "glintnova-content: %s\n", error.c_str());
        return 1;
      }
      return 0;
    } else {
      std::fprintf(stderr,
                   "usage: glintnova-content --out DIR --base-url URL [--src DIR] [--data DIR]\n"
                   "       glintnova-content [--src DIR] --card-tables\n"
                   "       glintnova-content [--src DIR] --music-tables\n"
                   "       glintnova-content --play-art DIR\n"
                   "       glintnova-content --builtin-media DIR\n");
      return 2;
    }
  }
  options.key = gn::content::ReadKeyText(dataFolder);
  av_log_set_level(AV_LOG_ERROR);  // the video encoder's banner is no news
  std::string error;
  if (!gn::content::BuildContent(options, &error) ||
      !gn::content::WriteSampleMedia(options.outFolder, options.sourceFolder, &error)) {
    std::fprintf(stderr, "glintnova-content: %s\n", error.c_str());
    return 1;
  }
  std::printf("content written to %s\n", options.outFolder.c_str());
  return 0;
}
