#pragma once
// The file facade of the game. Every operation that touches a file reports its
// outcome to a callback as a result code and never fails to its caller. It runs
// either on the calling thread (sync true: the callback has run before the call
// returns) or on one new thread of its own (sync false: exactly one callback
// follows, on that thread). Writes create the missing folders of their path
// first, always on the calling thread.
//
// The data layer reaches the file system only through this class; the listing,
// size, time-stamp and folder operations at the end serve its cache cleaning.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gn::Ext::IO {

// Text encodings of the facade's text operations. Utf8 writes no byte-order
// mark; the others write theirs. Reading always honours a byte-order mark first.
enum class TextEncoding : int32_t {
  Utf8 = 0,
  Utf8WithBom = 1,
  Utf16LE = 2,
  Utf16BE = 3,
};

// The encoding's text form, as failure comments carry it ("utf-8" ...).
std::string_view ToString(TextEncoding encoding);

class Storage {
 public:
  static constexpr int32_t OK = 0;
  static constexpr int32_t ERROR_UNKNOWN = -1;
  static constexpr int32_t ERROR_NOT_SUPPORTED = -2;

  using Bytes = std::vector<uint8_t>;
  using Lines = std::vector<std::string>;

  using ResultCallback = std::function<void(int32_t code)>;
  using BytesCallback = std::function<void(int32_t code, std::optional<Bytes> bytes)>;
  using LinesCallback = std::function<void(int32_t code, std::optional<Lines> lines)>;
  using TextCallback = std::function<void(int32_t code, std::optional<std::string> text)>;

  // Receives one failure line per failure when set. It may be called from a
  // worker thread of an asynchronous call.
  using LoggerHook = std::function<void(const std::string& line)>;
  static void SetLogger(LoggerHook hook);
  static LoggerHook Logger();

  // Whether a file (not a folder) exists at the path.
  static bool Exists(const std::string& path);

  static void WriteAllBytes(const std::string& path, Bytes bytes, ResultCallback callback, bool sync);
  static void WriteAllLines(const std::string& path, Lines lines, ResultCallback callback, bool sync);
  static void WriteAllLines(const std::string& path, Lines lines, TextEncoding encoding, ResultCallback callback,
                            bool sync);
  static void WriteAllText(const std::string& path, std::string text, ResultCallback callback, bool sync);
  static void WriteAllText(const std::string& path, std::string text, TextEncoding encoding, ResultCallback callback,
                           bool sync);

  static void ReadAllBytes(const std::string& path, BytesCallback callback, bool sync);
  static void ReadAllLines(const std::string& path, LinesCallback callback, bool sync);
  static void ReadAllLines(const std::string& path, TextEncoding encoding, LinesCallback callback, bool sync);
  static void ReadAllText(const std::string& path, TextCallback callback, bool sync);
  static void ReadAllText(const std::string& path, TextEncoding encoding, TextCallback callback, bool sync);

  // Copy and Move fail when the destination exists (Copy replaces it only with
  // overwrite set). Neither creates folders.
  static void Copy(const std::string& sourceFileName, const std::string& destFileName, ResultCallback callback,
                   bool sync);
  static void Copy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite,
                   ResultCallback callback, bool sync);
  static void Move(const std::string& sourceFileName, const std::string& destFileName, ResultCallback callback,
                   bool sync);

  // A file that does not exist is no failure; a folder that does not exist is.
  static void Delete(const std::string& path, ResultCallback callback, bool sync);

  // Synchronous helpers of the data layer. Failures send one failure line to
  // the logger hook, like the operations above, and come back as an absent
  // result or ERROR_UNKNOWN.

  static bool DirectoryExists(const std::string& path);
  // The files (not folders) in the folder, or also in all its sub-folders when
  // recursive; full paths sorted by name.
  static std::optional<std::vector<std::string>> ListFiles(const std::string& folder, bool recursive);
  // The length of a file in bytes.
  static std::optional<int64_t> GetLength(const std::string& path);
  // A file's last-write time, in milliseconds since the Unix epoch (UTC).
  static std::optional<int64_t> GetLastWriteTime(const std::string& path);
  static int32_t SetLastWriteTime(const std::string& path, int64_t unixMillis);
  // Deletes a folder with everything in it. A folder that does not exist is no
  // failure; a path that names a file is.
  static int32_t DeleteDirectory(const std::string& path);

  // Whether `path` names something strictly inside the folder `root`, after
  // both are made absolute and ".." and "." are resolved by name. Callers that
  // build a path from outside data check it with this before they touch it.
  static bool IsWithinRoot(const std::string& root, const std::string& path);
};

}  // namespace gn::Ext::IO
