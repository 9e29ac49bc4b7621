#pragma once
// A 2D texture: 32-bit pixels kept in memory, rows counted from the bottom
// (pixel 0 is the bottom-left one), as the game's pixel block copies expect.
// Writing pixels changes only the memory copy; Apply() uploads it, which the
// draw pass notices through the texture's version and re-sends to the backend.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

class Texture {
 public:
  // A texture of the given size, every pixel transparent black.
  Texture(int width, int height);
  // A texture made from pixels (rows from the bottom); the count must be width × height.
  Texture(int width, int height, std::span<const Color32> pixels);
  // A copy is a texture of its own (its own id for the backends).
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  ~Texture();

  // A texture of the given size with every pixel of one colour.
  static std::shared_ptr<Texture> Filled(int width, int height, Color32 color);

  // Every texture that exists now (decoded, loaded or made), in no fixed order.
  static std::vector<Texture*> LoadedTextures();
  // Frees the pixels: the texture is 0 x 0 until new content is loaded into it.
  void Unload() { Resize(0, 0); }

  // The largest picture decoded: wider or taller ones, and any whose decoded
  // pixels would take more than kMaxPictureBytes, are refused from their header.
  static constexpr uint32_t kMaxPictureSide = 4096;
  static constexpr uint64_t kMaxPictureBytes = uint64_t{kMaxPictureSide} * kMaxPictureSide * 4;

  // Decodes PNG or JPG bytes. Returns none (and sets error when given) for bytes
  // that are not a readable picture or that claim a picture past the bounds.
  static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static std::shared_ptr<Texture> LoadFile(const std::string& path, std::string* error = nullptr);

  // Replaces this texture's size and pixels with decoded bytes; false (texture
  // unchanged) when the bytes cannot be read. The new content is applied.
  bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode mode) { filterMode_ = mode; }
  TextureWrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(TextureWrapMode mode) { wrapMode_ = mode; }

  // Pixels, rows from the bottom. A read outside the texture gives transparent
  // black; a write outside it is ignored.
  Color32 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  std::span<const Color32> GetPixels32() const { return pixels_; }
  // Copies pixels into an existing array without allocating when it is large enough.
  void GetPixels32(std::vector<Color32>& out) const;
  // Replaces every pixel; false (nothing changed) when the count is not width × height.
  bool SetPixels32(std::span<const Color32> pixels);
  // Direct access for bulk writers (glyph atlases); call Apply() afterwards.
  std::span<Color32> MutablePixels() { return pixels_; }
  // Changes the size; the content becomes transparent black.
  void Resize(int width, int height);

  // Uploads the memory copy: the next draw uses the new pixels.
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }
  // A process-unique id, the key of the backends' uploaded copies.
  uint64_t id() const { return id_; }

  // PNG bytes of the current pixels (empty on failure).
  std::vector<uint8_t> EncodeToPNG() const;
  bool SavePNG(const std::string& path, std::string* error = nullptr) const;
  // PNG bytes of a picture whose rows, from the top, `rowFromTop` gives one at
  // a time (`width` pixels each): only the packed bytes are held, never a
  // second copy of the pixels. Empty on failure.
  static std::vector<uint8_t> EncodePNG(int width, int height,
                                        const std::function<const Color32*(int row)>& rowFromTop);
  // Writes PNG bytes to `path`: beside it first, then renamed, so that a
  // reader never sees half a file.
  static bool WritePNG(const std::string& path, std::span<const uint8_t> png, std::string* error = nullptr);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Color32> pixels_;
  std::string name_;
  FilterMode filterMode_ = FilterMode::Bilinear;
  TextureWrapMode wrapMode_ = TextureWrapMode::Repeat;
  uint64_t version_ = 1;
  uint64_t id_;
};

}  // namespace engine
