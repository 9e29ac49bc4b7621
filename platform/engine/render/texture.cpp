/*
 * Keeps a 32-bit picture in memory with the bottom row first and moves it to and from PNG and JPG
 * bytes, whose rows run from the top, so both directions flip the rows. Loading goes from LoadFile
 * through Decode to LoadImage, which resizes the texture only once decoding has succeeded. Saving
 * goes from SavePNG through EncodeToPNG and EncodePNG to WritePNG. Each constructed texture takes
 * a fresh id from one counter and stands in a shared live set until its destructor runs. Resize,
 * assignment and LoadImage raise the version themselves; after single pixel writes the caller
 * calls Apply.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <atomic>
#include <cstring>
#include <fstream>

#include "engine/render/live_set.h"
#include "engine/render/picture_header.h"

namespace engine {

namespace {

std::atomic<uint64_t> nextTextureId{1};

void EnsureImageLibrary() {
  static const bool ready = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)ready;
}

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

// Appends one PNG chunk: big-endian length, four type letters, data, checksum. The length counts
// the data alone while the checksum covers type and data, which is why start is taken after the
// length is written.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutU32(out, static_cast<uint32_t>(size));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
  PutU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

Texture::Texture(int width, int height) : id_(nextTextureId++) {
  Resize(width, height);
  LiveSetOf<Texture>().Add(this);
}

Texture::~Texture() { LiveSetOf<Texture>().Remove(this); }

std::vector<Texture*> Texture::LoadedTextures() { return LiveSetOf<Texture>().Snapshot(); }

// The delegated constructor has sized and registered the texture before the pixels are copied; a
// span of another length leaves it transparent black.
Texture::Texture(int width, int height, std::span<const Color32> pixels) : Texture(width, height) {
  SetPixels32(pixels);
}

std::shared_ptr<Texture> Texture::Filled(int width, int height, Color32 color) {
  // Clamped as Resize clamps, so the counts agree: -3 x 5 gives no pixels and a 0 x 5 texture.
  // Cast unclamped, -3 would become a huge size_t.
  const std::vector<Color32> pixels(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)),
                                    color);
  return std::make_shared<Texture>(width, height, pixels);
}

// The version is not copied: the copy has a fresh id, so its count starts again at 1.
Texture::Texture(const Texture& other)
    : width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      name_(other.name_),
      filterMode_(other.filterMode_),
      wrapMode_(other.wrapMode_),
      id_(nextTextureId++) {
  LiveSetOf<Texture>().Add(this);
}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  name_ = other.name_;
  filterMode_ = other.filterMode_;
  wrapMode_ = other.wrapMode_;
  // Raises this texture's own version instead of taking the other's: at version 5, assigning from
  // one at version 2 gives 6, which still reads as a change under the kept id.
  Apply();  // same id, new content
  return *this;
}

void Texture::Resize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 0));
  Apply();
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string* error) {
  auto texture = std::make_shared<Texture>(0, 0);
  if (!texture->LoadImage(bytes, error)) return nullptr;
  return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "cannot open " + path);
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto texture = Decode(bytes, error);
  if (texture) texture->SetName(path);
  return texture;
}

bool Texture::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
  EnsureImageLibrary();
  if (bytes.empty()) {
    SetError(error, "no picture bytes");
    return false;
  }
  // The header's size is checked before the decoder sees the bytes: a small
  // file can claim a picture whose decoding would take all memory.
  std::string headerError;
  const std::optional<PictureHeader> header = ReadPictureHeader(bytes, &headerError);
  if (!header) {
    SetError(error, "not a readable picture: " + headerError);
    return false;
  }
  // Computed in 64 bits, as 65536 x 65536 x 4 would wrap to 0 in 32. With the present limits, 4096
  // x 4096 x 4 is 67108864 bytes, exactly the bound and still accepted.
  const uint64_t decodedBytes = uint64_t{header->width} * header->height * 4;
  if (header->width == 0 || header->height == 0 || header->width > kMaxPictureSide ||
      header->height > kMaxPictureSide || decodedBytes > kMaxPictureBytes) {
    SetError(error, "picture refused: " + std::to_string(header->width) + " x " + std::to_string(header->height) +
                        " passes the largest the game draws (" + std::to_string(kMaxPictureSide) + " x " +
                        std::to_string(kMaxPictureSide) + ")");
    return false;
  }
  if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
    SetError(error, "picture file too large");
    return false;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  const char* type = header->format == PictureHeader::Format::Png ? "PNG" : "JPG";
  // The argument 1 makes the loader close rw, on failure too.
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
  if (!loaded) {
    SetError(error, std::string("not a readable picture: ") + IMG_GetError());
    return false;
  }
  // A picture decoded as 8-bit RGBA already is copied from as it is: a
  // converted copy would be a third picture in memory beside it and ours.
  SDL_Surface* rgba = loaded;
  if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed whether or not the conversion worked, so the failure return below has nothing left to
    // release.
    SDL_FreeSurface(loaded);
  }
  if (!rgba) {
    SetError(error, std::string("cannot convert picture: ") + SDL_GetError());
    return false;
  }
  // From here nothing returns false, so a failed load leaves the old size and pixels in place.
  Resize(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
  // Rows are copied singly because they change order and because the surface's pitch may be wider
  // than width * 4. With height 2, surface row 0 lands in row 1 and surface row 1 in row 0.
  for (int row = 0; row < height_; ++row) {
    // Surface rows run from the top; ours from the bottom.
    std::memcpy(&pixels_[static_cast<size_t>(height_ - 1 - row) * width_], src + static_cast<size_t>(row) * rgba->pitch,
                static_cast<size_t>(width_) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  Apply();
  return true;
}

Color32 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

void Texture::GetPixels32(std::vector<Color32>& out) const { out.assign(pixels_.begin(), pixels_.end()); }

bool Texture::SetPixels32(std::span<const Color32> pixels) {
  if (pixels.size() != pixels_.size()) return false;
  std::copy(pixels.begin(), pixels.end(), pixels_.begin());
  return true;
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
  if (width_ <= 0 || height_ <= 0) return {};
  // Hands out pointers into pixels_, so no flipped copy is made; row 0 of the file is row height_
  // - 1 here.
  return EncodePNG(width_, height_,
                   [this](int row) { return &pixels_[static_cast<size_t>(height_ - 1 - row) * width_]; });
}

std::vector<uint8_t> Texture::EncodePNG(int width, int height,
                                        const std::function<const Color32*(int row)>& rowFromTop) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0) return out;
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.insert(out.end(), signature, signature + 8);
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width));
  PutU32(header, static_cast<uint32_t>(height));
  header.push_back(8);  // bit depth
  header.push_back(6);  // RGBA
  header.push_back(0);
  header.push_back(0);
  header.push_back(0);
  PutChunk(out, "IHDR", header.data(), header.size());

  // The IDAT chunk's data is deflated straight into `out`, row by row (each
  // scanline is filter byte 0 and 8-bit RGBA); its length and check follow.
  const size_t lengthAt = out.size();
  PutU32(out, 0);
  out.insert(out.end(), {'I', 'D', 'A', 'T'});
  z_stream z{};
  if (deflateInit(&z, 6) != Z_OK) return {};
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  size_t written = out.size();
  // Runs deflate until it has taken the input and has no output waiting, or, with Z_FINISH, until
  // the stream ends. Growing out may move its storage, so next_out is set afresh on each pass;
  // written marks where the real bytes end, since out is kept longer.
  auto deflateInto = [&](int flush) {
    int result = Z_OK;
    do {
      if (out.size() - written < 16 * 1024) out.resize(written + 64 * 1024);
      z.next_out = out.data() + written;
      z.avail_out = static_cast<uInt>(out.size() - written);
      result = deflate(&z, flush);
      written = out.size() - z.avail_out;
    } while (result == Z_OK && (z.avail_in > 0 || z.avail_out == 0 || (flush == Z_FINISH)));
    // Z_BUF_ERROR here only means there was nothing left to do, as when the previous pass used up
    // the input and filled the buffer exactly.
    return flush == Z_FINISH ? result == Z_STREAM_END : result == Z_OK || result == Z_BUF_ERROR;
  };
  bool ok = true;
  uint8_t filter = 0;
  for (int row = 0; ok && row < height; ++row) {
    const Color32* pixels = rowFromTop(row);
    z.next_in = &filter;
    z.avail_in = 1;
    ok = deflateInto(Z_NO_FLUSH);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<Color32*>(pixels));
    z.avail_in = static_cast<uInt>(rowBytes);
    ok = ok && deflateInto(Z_NO_FLUSH);
  }
  ok = ok && deflateInto(Z_FINISH);
  // Reached on failure as well, so zlib's state is released before the empty return.
  deflateEnd(&z);
  if (!ok) return {};
  out.resize(written);
  // The 8 bytes are the length and type fields. After the 8-byte signature and the 25-byte IHDR
  // chunk, lengthAt is 33 and the data starts at 41.
  const size_t size = written - lengthAt - 8;
  for (int i = 0; i < 4; ++i) out[lengthAt + i] = static_cast<uint8_t>(static_cast<uint32_t>(size) >> (24 - 8 * i));
  PutU32(out, static_cast<uint32_t>(crc32(0L, out.data() + lengthAt + 4, static_cast<uInt>(size + 4))));
  PutChunk(out, "IEND", nullptr, 0);
  out.shrink_to_fit();
  return out;
}

bool Texture::SavePNG(const std::string& path, std::string* error) const {
  return WritePNG(path, EncodeToPNG(), error);
}

bool Texture::WritePNG(const std::string& path, std::span<const uint8_t> png, std::string* error) {
  if (png.empty()) {
    SetError(error, "nothing to encode");
    return false;
  }
  std::string temp = path + ".part";
  {
    // This block closes the stream, flushing it, before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      SetError(error, "cannot write " + path);
      return false;
    }
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) {
      SetError(error, "cannot write " + path);
      return false;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    SetError(error, "cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace engine
