/*
 * Pins the exact results of the address and folder helpers, mostly by running tables of inputs
 * through them and comparing with the expected text. The query, file-address and loopback tests
 * only pass text in and share nothing. The two folder tests do change shared state, the engine's
 * folders and the handlers registered on the platform bridge, so each puts the defaults back as it
 * ends.
 */
#include "foundation/uri_helpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/device/android_bridge.h"
#include "engine/device/folders.h"
#include "foundation/errors.h"

namespace gn {
namespace {

using Ext::String::UriQuery;

TEST(UriQueryTest, HeadQueryAndPairs) {
  EXPECT_EQ(UriQuery::ExtractHeadText("gn://selectmusic?music=7"), "gn://selectmusic");
  EXPECT_EQ(UriQuery::ExtractHeadText("plain"), "plain");
  // Only the first "?" splits; a later one is ordinary query text.
  EXPECT_EQ(UriQuery::ExtractQueryText("a?b=1?c"), "b=1?c");
  EXPECT_FALSE(UriQuery::ExtractQueryText("a").has_value());

  // ParseInfo holds the query as a plain string, so an address without "?" reads as an empty query
  // with no pairs, while ExtractQueryText tells that case apart with nullopt.
  const auto none = UriQuery::Parse("gn://lobby", true);
  EXPECT_EQ(none.headText, "gn://lobby");
  EXPECT_EQ(none.queryText, "");
  EXPECT_TRUE(none.keyValues.empty());
  const auto empty = UriQuery::Parse("a?");
  EXPECT_EQ(empty.headText, "a");
  EXPECT_TRUE(empty.keyValues.empty());

  // Passing false does not switch decoding off: "v%20w" holds a "%" and still becomes "v w".
  // "a=b=c" splits at its first "=" into "a" and "b=c", "skip" has no "=" and yields nothing, and
  // "e=" is kept with an empty value.
  const auto decoded = UriQuery::Parse(R"(x?"key"="v%20w"&a=b=c&skip&n=%41+1&e=&%41=1)", false);
  const std::map<std::string, std::string> expected = {
      {"key", "v w"}, {"a", "b=c"}, {"n", "A+1"}, {"e", ""}, {"%41", "1"}};  // keys are never decoded
  EXPECT_EQ(decoded.keyValues, expected);

  // The same start of a query gives other pairs here: "a=b=c" falls into three parts and is
  // dropped, and "v%20w" loses its quotes but keeps its escape.
  const auto plain = UriQuery::Parse(R"(x?"key"="v%20w"&a=b=c&n=1)");
  const std::map<std::string, std::string> plainExpected = {{"key", "v%20w"}, {"n", "1"}};
  EXPECT_EQ(plain.keyValues, plainExpected);

  EXPECT_EQ(UriQuery::ExtractKeyValues("x?onPause=1").at("onPause"), "1");
  // A repeated key must throw in both readers, rather than let one value silently win.
  EXPECT_THROW(UriQuery::Parse("x?a=1&a=2", true), ArgumentError);
  EXPECT_THROW(UriQuery::Parse("x?a=1&a=2"), ArgumentError);
}

TEST(UriQueryTest, UnescapeKeepsWhatIsNotUtf8) {
  // Decoding is decided sequence by sequence. In "%FF%41" the first byte cannot start a UTF-8
  // character and stays as written, while the valid "%41" after it still becomes "A". "%E2%82" is
  // the start of a three-byte character without its end, so both escapes stay.
  const std::vector<std::pair<std::string_view, std::string_view>> rows = {
      {"%C3%A9", "\xC3\xA9"}, {"a%2Bb+c", "a+b+c"}, {"%zz%4", "%zz%4"}, {"%FF%41", "%FFA"}, {"%E2%82", "%E2%82"},
      {"100%", "100%"},
  };
  for (const auto& [in, out] : rows) EXPECT_EQ(UriQuery::UnescapeDataString(in), out) << in;
}

TEST(FileAddressTest, Rebuild) {
  struct Row {
    std::string_view text;
    bool rootSlash;
    std::string_view expected;
  };
  // Most paths appear with and without the root slash. "data/a.ogg" shows the difference, gaining
  // a "/" only with it, whereas "/data/a.ogg" gives the same address both ways because its own
  // slash is not doubled.
  const std::vector<Row> rows = {
      {"/data/a.ogg", true, "file:///data/a.ogg"},
      {"/data/a.ogg", false, "file:///data/a.ogg"},
      {"data/a.ogg", true, "file:///data/a.ogg"},
      {"data/a.ogg", false, "file://data/a.ogg"},
      {"C:/game/a.ogg", true, "file:///C:/game/a.ogg"},
      {"x/y/C:/game/a.ogg", true, "file:///C:/game/a.ogg"},
      {"C:/game/a.ogg", false, "file://C:/game/a.ogg"},
      {"jar:file:///app.apk!/assets/a.ogg", true, "jar:file:///app.apk!/assets/a.ogg"},
      {"https://cdn.example/a.ogg", true, "https://cdn.example/a.ogg"},
      {"FILE://x", true, "FILE://x"},
      {"file://a", true, "file://a"},
      {"file:/x", true, "file:///file:/x"},
      {"abcdefghij://x", false, "file://abcdefghij://x"},  // "://" at 10 is no scheme
      {"", true, "file:///"},
      {"", false, "file://"},
  };
  for (const Row& r : rows) {
    // Every row goes through both class names, so a change that made them behave differently would
    // fail here.
    EXPECT_EQ(MakeFileUrl::Rebuild(r.text, r.rootSlash), r.expected) << r.text;
    EXPECT_EQ(Ext::String::MakeFileUri::Rebuild(r.text, r.rootSlash), r.expected) << r.text;
  }
  EXPECT_EQ(MakeFileUrl::RebuildForWin32_fopen("a"), "file://a");
}

TEST(FileAddressTest, SchemesAndDrives) {
  // One variable serves all the calls below, so each expectation also shows that the call
  // overwrote what the previous one left.
  int next = -1;
  EXPECT_TRUE(MakeFileUrl::IsExistScheme("file:///a", next));
  EXPECT_EQ(next, 7);
  EXPECT_TRUE(MakeFileUrl::IsExistScheme("JAR:x", next));
  EXPECT_EQ(next, 4);
  // Nine letters put "://" at position 9, the last place where it still counts as a scheme; 9 + 3
  // gives the 12 expected for the text after it.
  EXPECT_TRUE(MakeFileUrl::IsExistScheme("abcdefghi://x", next));
  EXPECT_EQ(next, 12);
  EXPECT_FALSE(MakeFileUrl::IsExistScheme("/a/b", next));
  // A failed search sets the position back to 0 instead of leaving the 12 from the call before.
  EXPECT_EQ(next, 0);
  // Both texts are one character shorter than the prefix looked for, and must simply be answered
  // with false.
  EXPECT_FALSE(MakeFileUrl::IsFileUri("file:/"));
  EXPECT_FALSE(MakeFileUrl::IsApkUri("jar"));

  int drive = -1;
  // The drive letter "C" is at index 4 and ":/" at 5 and 6, so the path after the drive starts at
  // 7.
  EXPECT_TRUE(MakeFileUrl::IsExistWindowsDriver("a/b/C:/x", drive, next));
  EXPECT_EQ(drive, 4);
  EXPECT_EQ(next, 7);
  EXPECT_FALSE(MakeFileUrl::IsExistWindowsDriver("C://x", drive, next));  // "/" after ":/"
  EXPECT_FALSE(MakeFileUrl::IsExistWindowsDriver("C:/", drive, next));    // nothing after it
  EXPECT_FALSE(MakeFileUrl::IsExistWindowsDriver(":/x", drive, next));    // at position 0
  // Here ":/" is at position 10, one past the last place searched; the drive index then reads 0,
  // not the 4 found earlier.
  EXPECT_FALSE(MakeFileUrl::IsExistWindowsDriver("abcdefghij:/x", drive, next));
  EXPECT_EQ(drive, 0);
}

TEST(LoopbackTest, OnlyPlainHttpToThisMachine) {
  const struct {
    const char* url;
    bool loopback;
  } cases[] = {
      {"http://localhost:8080/x", true},    {"HTTP://LocalHost/x", true},
      {"http://127.0.0.1:18080/api", true}, {"http://127.1.2.3?q", true},
      {"http://[::1]:80/x", true},          {"http://user@127.0.0.1/x", true},
      {"http://127.example.com/x", false},  {"http://localhost.example/x", false},
      {"http://[::1/x", false},             {"http://side.example/api", false},
      {"https://localhost/x", false},       {"http://127.0.0.1@evil.example/", false},
      {"http:/", false},                    {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLoopbackHttpUrl(c.url), c.loopback) << c.url;
  // This helper takes the authority alone, without a scheme, and ignores the port.
  EXPECT_TRUE(IsLoopbackAuthority("127.0.0.1:99"));
  EXPECT_FALSE(IsLoopbackAuthority(""));
}

TEST(LoopbackTest, ServerAddressesGoOutAsHttpsUnlessLoopback) {
  const struct {
    const char* given;
    const char* sent;
  } cases[] = {
      {"https://api.example/x", "https://api.example/x"},
      {"HTTPS://api.example/x", "https://api.example/x"},
      {"api.example/x", "https://api.example/x"},
      {"http://api.example/x", "https://api.example/x"},
      {"HTTP://api.example/x", "https://api.example/x"},
      {" http://api.example/x\n", "https://api.example/x"},
      {"api.example/x?next=http://127.0.0.1/", "https://api.example/x?next=http://127.0.0.1/"},
      {"ftp://api.example/x", "https://api.example/x"},
      {"http://127.0.0.1:18080/api", "http://127.0.0.1:18080/api"},
      {"Http://LOCALHOST/api", "http://LOCALHOST/api"},
      {"http://127.0.0.1@api.example/", "https://127.0.0.1@api.example/"},
  };
  for (const auto& c : cases) EXPECT_EQ(SecureServerAddress(c.given), c.sent) << c.given;
}

TEST(QuarnPathTest, FoldersComeFromThePlatform) {
  // Both paths must follow the folder set here, the temporary one as its "tmp" subfolder.
  engine::Folders::SetFolders("/tmp/gn-quarn-test");
  EXPECT_EQ(QuarnPath::DocumentPath(), "/tmp/gn-quarn-test");
  EXPECT_EQ(QuarnPath::TempPath(), "/tmp/gn-quarn-test/tmp");
  engine::Folders::UseDefaultFolders();
  std::filesystem::remove_all("/tmp/gn-quarn-test");
}

TEST(QuarnPathTest, PublicDownloadsAskedUntilThePlatformAnswers) {
  using engine::AndroidBridge;
  using engine::JavaMember;
  using engine::JavaObject;
  using engine::JavaValue;
  // This call must come before the handlers are registered: it shows that an empty answer is not
  // kept, since the later calls still get the real path.
  EXPECT_EQ(QuarnPath::PublicDownloadsPath(), "");  // nothing answers on the desktop: no error either
  // The handler below captures this counter by reference, so it must not be called once the test
  // has returned.
  int asked = 0;
  AndroidBridge::Register(JavaMember::StaticField, "android.os.Environment", "DIRECTORY_DOWNLOADS",
                          [](const JavaObject&, std::span<const JavaValue>) { return JavaValue(std::string("Download")); });
  AndroidBridge::Register(JavaMember::StaticMethod, "android.os.Environment", "getExternalStoragePublicDirectory",
                          [&](const JavaObject&, std::span<const JavaValue> args) {
                            ++asked;
                            // The name answered for the static field has to arrive as the method's
                            // first argument, which ties the two platform calls together.
                            EXPECT_EQ(std::get<std::string>(args[0]), "Download");
                            return JavaValue(JavaObject("java.io.File"));
                          });
  // The File object above carries no path of its own; the path comes from this handler, found by
  // class and method name.
  AndroidBridge::Register(JavaMember::Method, "java.io.File", "getPath",
                          [](const JavaObject&, std::span<const JavaValue>) {
                            return JavaValue(std::string("/storage/emulated/0/Download"));
                          });
  EXPECT_EQ(QuarnPath::PublicDownloadsPath(), "/storage/emulated/0/Download");
  EXPECT_EQ(QuarnPath::PublicDownloadsPath(), "/storage/emulated/0/Download");
  EXPECT_EQ(asked, 1);  // kept once known
  AndroidBridge::ResetToDesktopDefaults();
}

}  // namespace
}  // namespace gn
