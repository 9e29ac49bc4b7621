/*
 * Runs file operations and reduces each outcome to a result code plus optional data. Public
 * methods bundle a Call (the names for the failure line), a work lambda and a deliver lambda, and
 * Launch runs them through Perform on the calling thread or on a detached one. Work signals
 * failure by throwing; Perform turns that into one log line and ERROR_UNKNOWN. Writes pass
 * PrepareFolder first, and a failure there skips Launch. The listing, size, time and
 * folder-deletion helpers go through Attempt, which runs the same Perform in place. Calls share
 * only the logger hook, so asynchronous calls on the same path have no order between them.
 */
#include "foundation/io/storage.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>

#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "foundation/utf16.h"

namespace gn::Ext::IO {
namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- logger hook

struct StorageState {
  // Guards `logger`: worker threads read it while another thread may be replacing it.
  std::mutex loggerLock;
  Storage::LoggerHook logger;
};

// The function-local static is built on first use, and C++ makes that construction thread-safe, so
// the hook can be set before main without caring about initialisation order.
StorageState& State() {
  static StorageState state;
  return state;
}

// What one call names in its failure line.
struct Call {
  std::string comment;
  std::string path1;
  // Set only for operations with a source and a destination; the failure line prints "null" when
  // it is absent.
  std::optional<std::string> path2;
};

// Works on a copy of the hook, taken under the lock and called after its release, so a hook may
// itself call Storage::Logger or SetLogger without deadlock. With no hook set, nothing is
// formatted.
void ReportFailure(std::string_view what, const Call& call) {
  Storage::LoggerHook hook = Storage::Logger();
  if (!hook) return;
  // Reading a missing a.bin gives "STORAGE_EXCEPTION:FileNotFoundException: could not open the
  // file 'a.bin', RET:-1, COMMENT:ReadAllBytes, PATH_1:a.bin, PATH_2:null".
  hook(Format("STORAGE_EXCEPTION:{0}, RET:{1}, COMMENT:{2}, PATH_1:{3}, PATH_2:{4}", std::string(what),
              Storage::ERROR_UNKNOWN, call.comment, call.path1, call.path2 ? *call.path2 : std::string("null")));
}

// Meant for work that runs under Perform, which catches the exception and logs its text as the
// STORAGE_EXCEPTION part. Being noreturn, it may end a function or branch that would otherwise
// have to return a value.
[[noreturn]] void Fail(std::string_view kind, std::string_view message, const std::string& path) {
  throw std::runtime_error(Format("{0}: {1} '{2}'", std::string(kind), std::string(message), path));
}

// ---------------------------------------------------------------- running a call

// Runs the work and hands its outcome to `deliver(code, optional result)`. A
// failure of the work becomes ERROR_UNKNOWN; the callback runs outside the
// guard, so what it throws is its own.
template <class T, class Work, class Deliver>
void Perform(const Call& call, Work& work, Deliver& deliver) {
  // Being filled is the sign of success, not the value inside: an empty file yields an engaged
  // optional that holds empty Bytes.
  std::optional<T> result;
  try {
    result.emplace(work());
  } catch (const std::exception& e) {
    ReportFailure(e.what(), call);
  } catch (...) {
    ReportFailure("unknown failure", call);
  }
  // Delivery stays out of the try block because a throwing callback would otherwise be logged as a
  // storage failure and then be called a second time with ERROR_UNKNOWN.
  if (result) {
    deliver(Storage::OK, std::move(result));
  } else {
    deliver(Storage::ERROR_UNKNOWN, std::optional<T>());
  }
}

// Takes its arguments by value because an asynchronous run outlives the caller's frame; work and
// deliver must therefore own what they use. With sync true, an exception from the callback travels
// on to the caller.
template <class T, class Work, class Deliver>
void Launch(Call call, Work work, Deliver deliver, bool sync) {
  if (sync) {
    Perform<T>(call, work, deliver);
    return;
  }
  struct Job {
    Call call;
    Work work;
    Deliver deliver;
  };
  // Shared between this frame and the thread's lambda, so if std::thread fails to start, `deliver`
  // is still here to be called. Moving it into the lambda alone would lose the callback with the
  // failed thread.
  auto job = std::make_shared<Job>(Job{std::move(call), std::move(work), std::move(deliver)});
  try {
    std::thread([job] {
      // An exception that leaves a thread's function ends the whole process through
      // std::terminate, so what the callback throws has to stop here.
      try {
        Perform<T>(job->call, job->work, job->deliver);
      } catch (const std::exception& e) {
        // Nothing above this thread could catch it: log it and let the thread end.
        DebugX::LogError("Storage: a callback failed on its worker thread: {0}", std::string(e.what()));
      } catch (...) {
        DebugX::LogError("Storage: a callback failed on its worker thread");
      }
    }).detach();
  } catch (const std::exception& e) {
    // No thread was started, so the failure line and the callback both happen on the calling
    // thread, even though the call was asynchronous.
    ReportFailure(e.what(), job->call);
    job->deliver(Storage::ERROR_UNKNOWN, std::optional<T>());
  }
}

// Adapts a code-only callback to the two-argument shape Perform calls, dropping the empty
// monostate. An empty callback is allowed and skipped, so callers may pass nullptr.
auto DeliverResult(Storage::ResultCallback callback) {
  return [callback = std::move(callback)](int32_t code, std::optional<std::monostate>) {
    if (callback) callback(code);
  };
}

template <class Callback>
auto DeliverData(Callback callback) {
  // The generic `data` parameter lets one adapter serve Bytes, Lines and text; the payload is
  // moved on, so large contents are not copied here.
  return [callback = std::move(callback)](int32_t code, auto data) {
    if (callback) callback(code, std::move(data));
  };
}

// Step 1 of every write: the missing folders of the path, on the calling thread.
bool PrepareFolder(const std::string& path, const Call& call) {
  // "a/b/c.txt" gives "a/b". A bare "c.txt" gives an empty parent, which means the current folder,
  // so there is nothing to create.
  const fs::path folder = fs::path(path).parent_path();
  if (folder.empty()) return true;
  // The error_code overloads are used because this step runs outside Perform, where a filesystem
  // exception would reach the caller directly.
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return true;
  fs::create_directories(folder, ec);
  // If creation set an error, the second test is skipped and `ec` keeps that error for the
  // message. "not a folder" covers the case where no error is set and there is still no folder.
  if (ec || !fs::is_directory(folder, ec)) {
    ReportFailure(Format("IOException: {0} '{1}'", ec ? ec.message() : std::string("not a folder"), folder.string()),
                  call);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- file contents

Storage::Bytes ReadFile(const std::string& path) {
  std::error_code ec;
  // Tested first because opening a folder as an input stream can succeed on Linux and fail only at
  // the read, with a less telling message.
  if (fs::is_directory(path, ec)) Fail("UnauthorizedAccessException", "the path is a folder:", path);
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("FileNotFoundException", "could not open the file", path);
  in.seekg(0, std::ios::end);
  // tellg gives -1 when the stream has failed, which also covers a failed seek to the end.
  const std::streamoff size = in.tellg();
  if (size < 0) Fail("IOException", "could not size the file", path);
  in.seekg(0, std::ios::beg);
  Storage::Bytes bytes(static_cast<size_t>(size));
  // An empty file skips the read and yields empty Bytes. A short read sets the stream's fail
  // state, so a file that shrank after it was sized is a failure instead of a result padded with
  // zeros.
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
    Fail("IOException", "could not read the file", path);
  }
  return bytes;
}

// Opening truncates the file, so shorter content leaves no tail of the old one. The prefix carries
// the byte-order mark separately, which saves building a joined copy of the content.
void WriteFile(const std::string& path, const std::string& prefix, std::string_view content) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) Fail("UnauthorizedAccessException", "the path is a folder:", path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) Fail("IOException", "could not open the file for writing", path);
  out.write(prefix.data(), static_cast<std::streamsize>(prefix.size()));
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // Buffered bytes may reach the system only at close, so the stream is tested after it; an
  // earlier test could miss a full disk.
  out.close();
  if (!out) Fail("IOException", "could not write the file", path);
}

// ---------------------------------------------------------------- encodings

constexpr char32_t kReplacement = 0xFFFD;

// Splits each unit with shifts, so the result does not depend on the machine's byte order. U+00E9
// becomes E9 00 in little-endian and 00 E9 in big-endian. No byte-order mark is added; WriteText
// supplies it.
std::string EncodeUtf16(std::string_view text, bool bigEndian) {
  std::string out;
  for (const char16_t u : Utf16::ToUtf16(text)) {
    const auto hi = static_cast<char>(u >> 8);
    const auto lo = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

// A trailing odd byte reads as U+FFFD.
std::string DecodeUtf16(const uint8_t* data, size_t size, bool bigEndian) {
  std::u16string units;
  units.reserve(size / 2);
  // Stops before a lone last byte: with size 5 the loop reads bytes 0-1 and 2-3, and byte 4
  // becomes the replacement character below.
  for (size_t i = 0; i + 1 < size; i += 2) {
    units.push_back(static_cast<char16_t>(bigEndian ? (data[i] << 8) | data[i + 1] : (data[i + 1] << 8) | data[i]));
  }
  // Units are converted together, not one by one, because a character outside the basic plane
  // spans two of them.
  std::string out = Utf16::FromUtf16(units);
  if (size % 2 != 0) Utf16::AppendUtf8(out, kReplacement);
  return out;
}

// Reached only through a UTF-32 byte-order mark, since TextEncoding has no UTF-32 value.
std::string DecodeUtf32(const uint8_t* data, size_t size, bool bigEndian) {
  std::string out;
  // UTF-8 needs at most four bytes per code point, the size of one UTF-32 unit, so this covers all
  // the whole units.
  out.reserve(size);
  size_t i = 0;
  for (; i + 3 < size; i += 4) {
    // Little-endian bytes B5 F3 01 00 give 0x0001F3B5. The casts come before the shifts because a
    // byte promotes to signed int, where shifting left by 24 could run into the sign bit.
    const char32_t c = bigEndian ? (char32_t(data[i]) << 24) | (char32_t(data[i + 1]) << 16) |
                                       (char32_t(data[i + 2]) << 8) | data[i + 3]
                                 : (char32_t(data[i + 3]) << 24) | (char32_t(data[i + 2]) << 16) |
                                       (char32_t(data[i + 1]) << 8) | data[i];
    Utf16::AppendUtf8(out, c);  // outside Unicode reads as U+FFFD
  }
  // One to three leftover bytes become a single U+FFFD, however many they are.
  if (i < size) Utf16::AppendUtf8(out, kReplacement);
  return out;
}

bool StartsWith(const Storage::Bytes& bytes, std::initializer_list<uint8_t> mark) {
  // The size test must come first: std::equal walks the full mark and would read past the end of a
  // shorter file.
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// A byte-order mark decides; without one the given encoding does. UTF-8 text
// is taken as it stands.
std::string DecodeText(const Storage::Bytes& bytes, TextEncoding fallback) {
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return std::string(bytes.begin() + 3, bytes.end());
  // Both UTF-32 marks are tested before the UTF-16 ones because FF FE 00 00 also starts with FF
  // FE; the other way round, little-endian UTF-32 would be decoded as UTF-16.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return DecodeUtf32(data + 4, size - 4, false);
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return DecodeUtf32(data + 4, size - 4, true);
  if (StartsWith(bytes, {0xFF, 0xFE})) return DecodeUtf16(data + 2, size - 2, false);
  if (StartsWith(bytes, {0xFE, 0xFF})) return DecodeUtf16(data + 2, size - 2, true);
  switch (fallback) {
    case TextEncoding::Utf16LE:
      return DecodeUtf16(data, size, false);
    case TextEncoding::Utf16BE:
      return DecodeUtf16(data, size, true);
    // Both UTF-8 values read alike: a file without a mark is no failure under Utf8WithBom.
    case TextEncoding::Utf8:
    case TextEncoding::Utf8WithBom:
      break;
  }
  return std::string(bytes.begin(), bytes.end());
}

void WriteText(const std::string& path, std::string_view text, TextEncoding encoding) {
  // None of these marks holds a zero byte, so each literal converts whole to the std::string
  // prefix.
  switch (encoding) {
    case TextEncoding::Utf8:
      WriteFile(path, "", text);
      return;
    case TextEncoding::Utf8WithBom:
      WriteFile(path, "\xEF\xBB\xBF", text);
      return;
    case TextEncoding::Utf16LE:
      WriteFile(path, "\xFF\xFE", EncodeUtf16(text, false));
      return;
    case TextEncoding::Utf16BE:
      WriteFile(path, "\xFE\xFF", EncodeUtf16(text, true));
      return;
  }
  // Only a value outside the enum gets here, and it fails before any file is opened, so existing
  // content stays as it was.
  Fail("ArgumentException", "unknown text encoding for", path);
}

// Line ends are "\r\n", "\n" and "\r"; a final line end opens no further line.
Storage::Lines SplitLines(const std::string& text) {
  Storage::Lines lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.emplace_back(text, start, i - start);
    // Steps over the '\n' of a "\r\n" pair so that it does not end a second, empty line. For
    // "a\r\nb", "a" is stored at i = 1, i moves to 2, start becomes 3, and "b" is added after the
    // loop.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // "a\n" gives one line, "\n" gives one empty line, and an empty text gives no lines at all.
  if (start < text.size()) lines.emplace_back(text, start);
  return lines;
}

// The last line gets its '\n' too, which lets SplitLines return the same list, as long as no line
// contains a line end itself. No lines give an empty text; one empty line gives "\n".
std::string JoinLines(const Storage::Lines& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

// "ReadAllText" with Utf16LE becomes "ReadAllText_enc:utf-16".
std::string WithEncoding(std::string comment, TextEncoding encoding) {
  comment += "_enc:";
  comment += ToString(encoding);
  return comment;
}

// ---------------------------------------------------------------- the operations

void WriteTextCall(const std::string& path, std::string text, TextEncoding encoding,
                   std::optional<TextEncoding> named, const char* name, Storage::ResultCallback callback, bool sync) {
  auto deliver = DeliverResult(std::move(callback));
  std::string folderComment = std::string(name) + "(__internal__checkDir)";
  std::string comment = name;
  // `encoding` decides the bytes written; `named` only decides whether the failure comment
  // mentions it, and is absent when the caller chose no encoding.
  if (named) {
    folderComment = WithEncoding(std::move(folderComment), *named);
    comment = WithEncoding(std::move(comment), *named);
  }
  // PrepareFolder has already sent the failure line, so only the code is delivered, on the calling
  // thread whatever `sync` says.
  if (!PrepareFolder(path, Call{folderComment, path, std::nullopt})) {
    deliver(Storage::ERROR_UNKNOWN, std::nullopt);
    return;
  }
  // Perform needs a value to tell success from failure, so work without a result returns an empty
  // monostate.
  Launch<std::monostate>(
      Call{comment, path, std::nullopt},
      [path, text = std::move(text), encoding] {
        WriteText(path, text, encoding);
        return std::monostate{};
      },
      std::move(deliver), sync);
}

void ReadTextCall(const std::string& path, TextEncoding encoding, std::optional<TextEncoding> named,
                  Storage::TextCallback callback, bool sync) {
  // Reading and decoding form one piece of work, so an asynchronous call does both on its thread
  // and a failure in either gives one line.
  Launch<std::string>(
      Call{named ? WithEncoding("ReadAllText", *named) : "ReadAllText", path, std::nullopt},
      [path, encoding] { return DecodeText(ReadFile(path), encoding); }, DeliverData(std::move(callback)), sync);
}

void ReadLinesCall(const std::string& path, TextEncoding encoding, std::optional<TextEncoding> named,
                   Storage::LinesCallback callback, bool sync) {
  Launch<Storage::Lines>(
      Call{named ? WithEncoding("ReadAllLines", *named) : "ReadAllLines", path, std::nullopt},
      [path, encoding] { return SplitLines(DecodeText(ReadFile(path), encoding)); },
      DeliverData(std::move(callback)), sync);
}

void CopyFile(const std::string& source, const std::string& dest, bool overwrite) {
  std::error_code ec;
  // An error while checking also counts as not found. The check gives a missing source its own
  // failure kind before copy_file runs.
  if (!fs::is_regular_file(source, ec)) Fail("FileNotFoundException", "could not find the file", source);
  // With copy_options::none an existing destination makes copy_file throw, and Perform turns that
  // into the failure code.
  fs::copy_file(source, dest, overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
}

void CopyCall(const std::string& source, const std::string& dest, bool overwrite, std::string comment,
              Storage::ResultCallback callback, bool sync) {
  Launch<std::monostate>(
      Call{std::move(comment), source, dest},
      [source, dest, overwrite] {
        CopyFile(source, dest, overwrite);
        return std::monostate{};
      },
      DeliverResult(std::move(callback)), sync);
}

void MoveFile(const std::string& source, const std::string& dest) {
  std::error_code ec;
  if (!fs::is_regular_file(source, ec)) Fail("FileNotFoundException", "could not find the file", source);
  // Needed because a POSIX rename silently replaces an existing file. symlink_status looks at the
  // link itself, so a dangling link also counts as an existing destination.
  if (fs::exists(fs::symlink_status(dest, ec))) Fail("IOException", "the destination exists:", dest);
  // Renaming keeps the file whole; across file systems it becomes a copy and a delete.
  fs::rename(source, dest, ec);
  if (ec == std::errc::cross_device_link) {
    // copy_file throws on failure, so the source is removed only after a complete copy. With
    // `none` it also refuses a destination that appeared since the check above.
    fs::copy_file(source, dest, fs::copy_options::none);
    fs::remove(source);
  } else if (ec) {
    throw fs::filesystem_error("cannot move the file", source, dest, ec);
  }
}

void DeleteFile(const std::string& path) {
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  // A bare file name has an empty parent and skips this check.
  if (!folder.empty() && !fs::is_directory(folder, ec)) {
    Fail("DirectoryNotFoundException", "could not find a part of the path", path);
  }
  // Looks at the link itself, so a dangling link is removed instead of passing for a missing file,
  // and a link to a folder is removed as a link.
  const auto status = fs::symlink_status(path, ec);
  if (!fs::exists(status)) return;
  // fs::remove would also delete an empty folder, so folders have to be refused before it.
  if (fs::is_directory(status)) Fail("UnauthorizedAccessException", "the path is a folder:", path);
  fs::remove(path);
}

// Runs one synchronous helper: its failure goes to the logger hook like any other.
template <class T, class Work>
std::optional<T> Attempt(const char* comment, const std::string& path, Work work) {
  std::optional<T> result;
  // Capturing `result` by reference works because Perform calls this before it returns. The code
  // is dropped: an absent value already means failure.
  auto keep = [&](int32_t, std::optional<T> value) { result = std::move(value); };
  Perform<T>(Call{comment, path, std::nullopt}, work, keep);
  return result;
}

int64_t ToUnixMillis(fs::file_time_type time) {
  // The file clock may count from a different epoch than the Unix one, so the time goes through
  // the system clock. The cast cuts off anything finer than a millisecond.
  const auto system = fs::file_time_type::clock::to_sys(time);
  return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

fs::file_time_type FromUnixMillis(int64_t millis) {
  const std::chrono::system_clock::time_point system{std::chrono::milliseconds(millis)};
  return fs::file_time_type::clock::from_sys(system);
}

}  // namespace

// Little-endian UTF-16 is plain "utf-16"; only big-endian carries a suffix. A value outside the
// enum gives "unknown" and does not throw, since comments are built outside Perform.
std::string_view ToString(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "utf-8";
    case TextEncoding::Utf8WithBom:
      return "utf-8-bom";
    case TextEncoding::Utf16LE:
      return "utf-16";
    case TextEncoding::Utf16BE:
      return "utf-16BE";
  }
  return "unknown";
}

// An empty hook turns reporting off. A failure that has already copied the previous hook may still
// call it after this returns.
void Storage::SetLogger(LoggerHook hook) {
  std::lock_guard lock(State().loggerLock);
  State().logger = std::move(hook);
}

Storage::LoggerHook Storage::Logger() {
  std::lock_guard lock(State().loggerLock);
  return State().logger;
}

bool Storage::Exists(const std::string& path) {
  std::error_code ec;
  // The error_code overload turns a failed lookup into false. Links are followed, so a link to a
  // regular file counts.
  return !path.empty() && fs::is_regular_file(path, ec);
}

void Storage::WriteAllBytes(const std::string& path, Bytes bytes, ResultCallback callback, bool sync) {
  auto deliver = DeliverResult(std::move(callback));
  // Same order as in WriteTextCall: the folder step first, and on failure a direct delivery with
  // no thread started.
  if (!PrepareFolder(path, Call{"WriteAllBytes(__internal__checkDir)", path, std::nullopt})) {
    deliver(ERROR_UNKNOWN, std::nullopt);
    return;
  }
  Launch<std::monostate>(
      Call{"WriteAllBytes", path, std::nullopt},
      [path, bytes = std::move(bytes)] {
        // Views the bytes as characters without copying them; the lambda owns the vector, so the
        // view stays valid during the write.
        WriteFile(path, "", std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return std::monostate{};
      },
      std::move(deliver), sync);
}

void Storage::WriteAllLines(const std::string& path, Lines lines, ResultCallback callback, bool sync) {
  // Writes UTF-8 but passes no named encoding, so the failure comment stays "WriteAllLines"
  // without an "_enc:" part. The lines are joined on the calling thread, even for an asynchronous
  // call.
  WriteTextCall(path, JoinLines(lines), TextEncoding::Utf8, std::nullopt, "WriteAllLines", std::move(callback), sync);
}

void Storage::WriteAllLines(const std::string& path, Lines lines, TextEncoding encoding, ResultCallback callback,
                            bool sync) {
  WriteTextCall(path, JoinLines(lines), encoding, encoding, "WriteAllLines", std::move(callback), sync);
}

void Storage::WriteAllText(const std::string& path, std::string text, ResultCallback callback, bool sync) {
  WriteTextCall(path, std::move(text), TextEncoding::Utf8, std::nullopt, "WriteAllText", std::move(callback), sync);
}

void Storage::WriteAllText(const std::string& path, std::string text, TextEncoding encoding, ResultCallback callback,
                           bool sync) {
  WriteTextCall(path, std::move(text), encoding, encoding, "WriteAllText", std::move(callback), sync);
}

void Storage::ReadAllBytes(const std::string& path, BytesCallback callback, bool sync) {
  Launch<Bytes>(Call{"ReadAllBytes", path, std::nullopt}, [path] { return ReadFile(path); },
                DeliverData(std::move(callback)), sync);
}

void Storage::ReadAllLines(const std::string& path, LinesCallback callback, bool sync) {
  ReadLinesCall(path, TextEncoding::Utf8, std::nullopt, std::move(callback), sync);
}

void Storage::ReadAllLines(const std::string& path, TextEncoding encoding, LinesCallback callback, bool sync) {
  ReadLinesCall(path, encoding, encoding, std::move(callback), sync);
}

void Storage::ReadAllText(const std::string& path, TextCallback callback, bool sync) {
  ReadTextCall(path, TextEncoding::Utf8, std::nullopt, std::move(callback), sync);
}

void Storage::ReadAllText(const std::string& path, TextEncoding encoding, TextCallback callback, bool sync) {
  ReadTextCall(path, encoding, encoding, std::move(callback), sync);
}

void Storage::Copy(const std::string& sourceFileName, const std::string& destFileName, ResultCallback callback,
                   bool sync) {
  // Acts like the overload below with overwrite false, but logs as "Copy" instead of
  // "Copy_overwrite:False".
  CopyCall(sourceFileName, destFileName, false, "Copy", std::move(callback), sync);
}

void Storage::Copy(const std::string& sourceFileName, const std::string& destFileName, bool overwrite,
                   ResultCallback callback, bool sync) {
  CopyCall(sourceFileName, destFileName, overwrite, overwrite ? "Copy_overwrite:True" : "Copy_overwrite:False",
           std::move(callback), sync);
}

void Storage::Move(const std::string& sourceFileName, const std::string& destFileName, ResultCallback callback,
                   bool sync) {
  // There is no PrepareFolder step here, so a missing destination folder makes the move fail.
  Launch<std::monostate>(
      Call{"Move", sourceFileName, destFileName},
      [sourceFileName, destFileName] {
        MoveFile(sourceFileName, destFileName);
        return std::monostate{};
      },
      DeliverResult(std::move(callback)), sync);
}

void Storage::Delete(const std::string& path, ResultCallback callback, bool sync) {
  Launch<std::monostate>(
      Call{"Delete", path, std::nullopt},
      [path] {
        DeleteFile(path);
        return std::monostate{};
      },
      DeliverResult(std::move(callback)), sync);
}

bool Storage::DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::optional<std::vector<std::string>> Storage::ListFiles(const std::string& folder, bool recursive) {
  // An exception part-way through the walk drops the partial list: the caller gets either the full
  // result or none.
  return Attempt<std::vector<std::string>>("ListFiles", folder, [&] {
    if (!fs::is_directory(folder)) Fail("DirectoryNotFoundException", "could not find the folder", folder);
    std::vector<std::string> files;
    auto take = [&](const fs::directory_entry& entry) {
      if (entry.is_regular_file()) files.push_back(entry.path().string());
    };
    if (recursive) {
      for (const auto& entry : fs::recursive_directory_iterator(folder)) take(entry);
    } else {
      for (const auto& entry : fs::directory_iterator(folder)) take(entry);
    }
    // Directory iterators give entries in no specified order; sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
  });
}

std::optional<int64_t> Storage::GetLength(const std::string& path) {
  return Attempt<int64_t>("GetLength", path, [&] {
    // Folders are refused here because what file_size gives for one depends on the implementation.
    if (!fs::is_regular_file(path)) Fail("FileNotFoundException", "could not find the file", path);
    return static_cast<int64_t>(fs::file_size(path));
  });
}

std::optional<int64_t> Storage::GetLastWriteTime(const std::string& path) {
  return Attempt<int64_t>("GetLastWriteTime", path, [&] {
    // Asks only for existence, so a folder's time can be read as well.
    if (!fs::exists(path)) Fail("FileNotFoundException", "could not find the file", path);
    return ToUnixMillis(fs::last_write_time(path));
  });
}

int32_t Storage::SetLastWriteTime(const std::string& path, int64_t unixMillis) {
  auto done = Attempt<std::monostate>("SetLastWriteTime", path, [&] {
    if (!fs::exists(path)) Fail("FileNotFoundException", "could not find the file", path);
    fs::last_write_time(path, FromUnixMillis(unixMillis));
    return std::monostate{};
  });
  return done ? OK : ERROR_UNKNOWN;
}

int32_t Storage::DeleteDirectory(const std::string& path) {
  auto done = Attempt<std::monostate>("DeleteDirectory", path, [&] {
    // A link to a folder is not itself a folder here, so it is refused below and its target is
    // left alone.
    const auto status = fs::symlink_status(path);
    if (!fs::exists(status)) return std::monostate{};
    // remove_all would delete a single file just as readily, so this check is what limits the call
    // to folders.
    if (!fs::is_directory(status)) Fail("IOException", "the path is not a folder:", path);
    fs::remove_all(path);
    return std::monostate{};
  });
  return done ? OK : ERROR_UNKNOWN;
}

bool Storage::IsWithinRoot(const std::string& root, const std::string& path) {
  if (root.empty() || path.empty()) return false;
  auto normal = [](const std::string& p, std::error_code& ec) {
    // Works on names alone, so neither path has to exist; relative paths are taken from the
    // current folder.
    fs::path n = fs::absolute(p, ec).lexically_normal();
    // A trailing slash leaves an empty last component that would never match a real one.
    // has_relative_path keeps "/" itself out of this step.
    if (!n.has_filename() && n.has_relative_path()) n = n.parent_path();  // "a/b/" is "a/b"
    return n;
  };
  std::error_code ec;
  const fs::path base = normal(root, ec);
  if (ec) return false;
  const fs::path target = normal(path, ec);
  if (ec) return false;
  // Compares whole components, not characters. For "/data/gn" and "/data/gnx/a.png" it stops at
  // "gn" against "gnx", so `b` is not at the end and the answer is false. Equal paths exhaust both
  // sides and fail the second condition, as the root is not inside itself.
  const auto [b, t] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  return b == base.end() && t != target.end();
}

}  // namespace gn::Ext::IO
