#include "engine/video/video_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace engine {
namespace {

// Writes a small VP8 ".webm": `count` frames of `width` × `height` at 10
// frames a second; frame i is solid grey of level 20 + 20 i.
bool WriteTestWebm(const std::string& path, int count, int width = 32, int height = 16) {
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_VP8);
  if (codec == nullptr) return false;
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, "webm", path.c_str()) < 0) return false;
  AVStream* stream = avformat_new_stream(format, nullptr);
  AVCodecContext* encoder = avcodec_alloc_context3(codec);
  encoder->width = width;
  encoder->height = height;
  encoder->pix_fmt = AV_PIX_FMT_YUV420P;
  encoder->time_base = AVRational{1, 10};
  encoder->framerate = AVRational{10, 1};
  encoder->gop_size = 1;
  encoder->bit_rate = 400000;
  if (format->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  bool ok = avcodec_open2(encoder, codec, nullptr) >= 0;
  ok = ok && avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
  stream->time_base = encoder->time_base;
  ok = ok && avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0;
  ok = ok && avformat_write_header(format, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  frame->format = encoder->pix_fmt;
  frame->width = encoder->width;
  frame->height = encoder->height;
  ok = ok && av_frame_get_buffer(frame, 0) >= 0;
  auto drain = [&] {
    while (avcodec_receive_packet(encoder, packet) == 0) {
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(format, packet);
    }
  };
  for (int i = 0; ok && i < count; ++i) {
    av_frame_make_writable(frame);
    for (int y = 0; y < frame->height; ++y)
      for (int x = 0; x < frame->width; ++x) frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>(20 + 20 * i);
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < (frame->height + 1) / 2; ++y)
        for (int x = 0; x < (frame->width + 1) / 2; ++x) frame->data[p][y * frame->linesize[p] + x] = 128;
    frame->pts = i;
    ok = avcodec_send_frame(encoder, frame) >= 0;
    drain();
  }
  avcodec_send_frame(encoder, nullptr);
  drain();
  if (ok) av_write_trailer(format);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&encoder);
  avio_closep(&format->pb);
  avformat_free_context(format);
  return ok;
}

class FfmpegPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() / ("gn_video_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    path = (folder / "movie.webm").string();
    ASSERT_TRUE(WriteTestWebm(path, 5));
    player.SetEventHandler([this](VideoPlayer&, VideoEvent e) { events.push_back(e); });
  }
  void TearDown() override { std::filesystem::remove_all(folder); }

  // Which frame is shown, from the grey of its first pixel (video range:
  // luma 16 is black, 235 white).
  int Shown() const {
    if (player.Frame().rgba.empty()) return -1;
    double luma = 16.0 + player.Frame().rgba[0] * 219.0 / 255.0;
    return static_cast<int>(std::lround((luma - 20.0) / 20.0));
  }

  std::filesystem::path folder;
  std::string path;
  FfmpegVideoPlayer player;
  std::vector<VideoEvent> events;
};

TEST_F(FfmpegPlayer, ReportsTheFirstFrameOnTheNextUpdateAndPlaysOnTheEngineTime) {
  ASSERT_TRUE(player.OpenFile(path, true));
  EXPECT_TRUE(events.empty());  // nothing inside the open call
  player.Update(0);
  ASSERT_EQ(events, std::vector<VideoEvent>{VideoEvent::FirstFrameReady});
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Frame().width, 32);
  EXPECT_EQ(player.Frame().height, 16);
  EXPECT_EQ(Shown(), 0);

  player.Update(0.25);  // frames at 0, 0.1, 0.2: the third shows
  EXPECT_EQ(Shown(), 2);
  player.Pause();
  player.Update(1.0);
  EXPECT_EQ(Shown(), 2);

  player.Rewind();
  EXPECT_EQ(Shown(), 0);
  player.Play();
  player.Update(1.0);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(events.back(), VideoEvent::Finished);
  EXPECT_EQ(Shown(), 4);

  VideoDisplay display;
  display.Show(&player);
  display.Refresh();
  const Texture& texture = *display.GetTexture();
  ASSERT_EQ(texture.width(), 32);
  ASSERT_EQ(texture.height(), 16);
  EXPECT_EQ(texture.GetPixel(0, 0).r, player.Frame().rgba[0]);
  EXPECT_EQ(texture.GetPixel(31, 15).a, 255);
  uint64_t version = texture.version();
  display.Refresh();  // the same picture is not copied again
  EXPECT_EQ(texture.version(), version);
}

TEST_F(FfmpegPlayer, ALoopingMovieStartsOver) {
  player.SetLooping(true);
  ASSERT_TRUE(player.OpenFile(path, true));
  player.Update(0);
  player.Update(0.45);
  EXPECT_EQ(Shown(), 4);
  player.Update(0.1);  // past the last frame's tenth of a second
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(Shown(), 0);
  player.Update(0.1);
  EXPECT_EQ(Shown(), 1);
}

// On its own thread the player keeps the next picture decoded: Update only
// takes it, once it is there. The movie plays, rewinds and loops as before.
TEST_F(FfmpegPlayer, ADecodingThreadKeepsThePicturesComing) {
  player.SetDecodeOnWorker(true);
  player.SetLooping(true);
  ASSERT_TRUE(player.OpenFile(path, true));
  // Updates until the condition holds (the thread answers in real time).
  auto until = [&](double step, const std::function<bool()>& done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      player.Update(step);
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  ASSERT_TRUE(until(0, [&] { return !events.empty(); }));
  ASSERT_EQ(events, std::vector<VideoEvent>{VideoEvent::FirstFrameReady});
  EXPECT_EQ(player.Frame().width, 32);
  EXPECT_EQ(Shown(), 0);
  ASSERT_TRUE(until(0, [&] { player.Update(0.1); return Shown() >= 2; }));  // the clock moves only while it waits
  player.Pause();
  player.Rewind();
  ASSERT_TRUE(until(0, [&] { return Shown() == 0; }));
  player.Play();
  ASSERT_TRUE(until(0.05, [&] { return Shown() == 4; }));
  ASSERT_TRUE(until(0.05, [&] { return Shown() == 0; }));  // looped back to its start
  EXPECT_TRUE(player.IsPlaying());
}

// The scaler writes whole blocks of pixels: a width that is no multiple of
// the block must still give every pixel of every row and write nothing past
// the picture (on either player, frame after frame, as the heap check of the
// memory allocator would otherwise stop the run).
TEST_F(FfmpegPlayer, AnOddWidthMovieGivesEveryPixelAndNothingPastThem) {
  for (const auto& [width, height] : {std::pair{46, 16}, std::pair{45, 15}, std::pair{3, 2}, std::pair{70, 9}}) {
    for (const bool onWorker : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height) + (onWorker ? " on the thread" : ""));
      const std::string odd = (folder / ("odd_" + std::to_string(width) + ".webm")).string();
      ASSERT_TRUE(WriteTestWebm(odd, 5, width, height));
      FfmpegVideoPlayer p;
      p.SetDecodeOnWorker(onWorker);
      ASSERT_TRUE(p.OpenFile(odd, true));
      int last = -1;
      for (int i = 0; i < 3000 && last < 4; ++i) {
        p.Update(0.1);
        const VideoFrame& frame = p.Frame();
        if (frame.rgba.empty()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          continue;
        }
        ASSERT_EQ(frame.width, width);
        ASSERT_EQ(frame.height, height);
        ASSERT_EQ(frame.rgba.size(), static_cast<size_t>(width) * height * 4);
        // Solid grey: the last pixel of each row is the first one's colour.
        for (int y = 0; y < height; ++y)
          for (int c = 0; c < 4; ++c)
            ASSERT_NEAR(frame.rgba[(static_cast<size_t>(y) * width + width - 1) * 4 + c], frame.rgba[c], 2)
                << "row " << y;
        EXPECT_EQ(frame.rgba.back(), 255);
        const double luma = 16.0 + frame.rgba[0] * 219.0 / 255.0;
        last = static_cast<int>(std::lround((luma - 20.0) / 20.0));
        if (onWorker && last < 4) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      EXPECT_EQ(last, 4);
    }
  }
}

TEST_F(FfmpegPlayer, AFileThatIsNoMovieFailsWithAnErrorEvent) {
  std::string bad = (folder / "bad.webm").string();
  FILE* f = std::fopen(bad.c_str(), "wb");
  std::fputs("not a movie", f);
  std::fclose(f);
  EXPECT_FALSE(player.OpenFile(bad, true));
  EXPECT_FALSE(player.HasMedia());
  player.Update(0);
  EXPECT_EQ(events, std::vector<VideoEvent>{VideoEvent::Error});
  EXPECT_FALSE(player.OpenFile((folder / "none.webm").string(), true));
}

}  // namespace
}  // namespace engine
