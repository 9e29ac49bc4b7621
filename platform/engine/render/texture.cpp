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

Texture::Texture(int width, int height, std::span<const Color32> pixels) : Texture(width, height) {
  SetPixels32(pixels);
}

std::shared_ptr<Texture> Texture::Filled(int width, int height, Color32 color) {
  const std::vector<Color32> pixels(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)),
                                    color);
  return std::make_shared<Texture>(width, height, pixels);
}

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
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
  if (!loaded) {
    SetError(error, std::string("not a readable picture: ") + IMG_GetError());
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    SetError(error, std::string("cannot convert picture: ") + SDL_GetError());
    return false;
  }
  Resize(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  const auto* src = static_cast<const uint8_t*>(rgba->pixels);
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
  std::vector<uint8_t> out;
  if (width_ <= 0 || height_ <= 0) return out;
  // Scanlines from the top, each with filter byte 0, 8-bit RGBA.
  const size_t rowBytes = static_cast<size_t>(width_) * 4 + 1;
  std::vector<uint8_t> raw(rowBytes * height_);
  for (int row = 0; row < height_; ++row) {
    uint8_t* dst = raw.data() + rowBytes * row;
    dst[0] = 0;
    std::memcpy(dst + 1, &pixels_[static_cast<size_t>(height_ - 1 - row) * width_], static_cast<size_t>(width_) * 4);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return out;

  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.insert(out.end(), signature, signature + 8);
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(width_));
  PutU32(header, static_cast<uint32_t>(height_));
  header.push_back(8);  // bit depth
  header.push_back(6);  // RGBA
  header.push_back(0);
  header.push_back(0);
  header.push_back(0);
  PutChunk(out, "IHDR", header.data(), header.size());
  PutChunk(out, "IDAT", packed.data(), packedSize);
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

bool Texture::SavePNG(const std::string& path, std::string* error) const {
  std::vector<uint8_t> bytes = EncodeToPNG();
  if (bytes.empty()) {
    SetError(error, "nothing to encode");
    return false;
  }
  // Written beside the target and renamed, so a reader never sees half a file.
  std::string temp = path + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      SetError(error, "cannot write " + path);
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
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
