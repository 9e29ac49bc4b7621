// The emblem list file's records, the emblem's paths, and the emblem and
// artist entry widgets.

#include "features/card_book/emblem.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/engine.h"
#include "engine/ui/ui_builder.h"
#include "features/card_book/emblem_info.h"
#include "data/asset/asset_control.h"
#include "data/asset/records/catalogue_records.h"
#include "engine/device/folders.h"
#include "engine/device/test_support.h"
#include "features/select_music/catalogue/group_control.h"
#include "features/select_music/catalogue/major_group_control.h"
#include "foundation/cancellable_signal.h"
#include "foundation/coroutine_task_manager.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace gn {
namespace {

using Header = std::vector<std::vector<std::string>>;

// Of the nine records after the headers only a, b and h survive. They come back with indexes 5, 2,
// 9, which shows that `ParseList` does not sort; sorting belongs to the build.
TEST(EmblemListTest, KeepsValidLinesInFileOrderAndLeavesTheRestOut) {
  const std::string text =
      "version,1\r\nsecond\r\nthird,line\r\n"
      "a,1,5,cdn:image/emblem/1.i.bytes?3\r\n"
      "b,2,2,cdn:image/emblem/2.i.bytes?3\r\n"
      "c,x,1,cdn:image/emblem/x.i.bytes?3\r\n"  // code not a number
      "d,4,1\r\n"                                // three fields
      "e,5,1,url,extra\r\n"                      // five fields
      ",6,1,url\r\n"                             // no id
      "f,7,-1,url\r\n"                           // index -1
      "g,8,70000,url\r\n"                        // index beyond 16 bits
      "h,9,9,cdn:image/emblem/9.i.bytes?4\r\n";
  Header header;
  const std::vector<EmblemInfo> list = EmblemInfo::ParseList(text, header);
  // The headers have two, one and two fields, so the four-field rule applied to emblem records
  // does not touch them.
  ASSERT_EQ(header.size(), 3u);
  EXPECT_EQ(header[0], (std::vector<std::string>{"version", "1"}));
  std::vector<int32_t> indexes, codes;
  for (const EmblemInfo& e : list) {
    indexes.push_back(e.index);
    codes.push_back(e.code);
  }
  // Index -1 is a whole number and is turned away only by `isValid`, while 70000 already fails as
  // a 16-bit number.
  EXPECT_EQ(indexes, (std::vector<int32_t>{5, 2, 9}));
  EXPECT_EQ(codes, (std::vector<int32_t>{1, 2, 9}));

  // Unreadable text and text with no record past the headers end alike, with an empty list.
  // `header` still holds the records of the first call when the loop starts.
  for (const char* garbage : {"\"open", "", "\xff\xfe\x00garbage"}) {
    EXPECT_TRUE(EmblemInfo::ParseList(garbage, header).empty());
  }
}

// A comma, a quote and a line break would split a field or a record if written bare, so this
// guards the quoting on the way out and its undoing on the way in.
TEST(EmblemListTest, WrittenFieldsReadBackUnchangedWhateverTheyHold) {
  const Header header = {{"id", "code"}, {"index"}, {"url"}};
  // The indexes 40, 7 and 1 are deliberately out of order: `FormatList` neither sorts nor writes
  // them, so they read back as 0, 1, 2 in the order given.
  const std::vector<EmblemInfo> emblems = {EmblemInfo("comma,id", 3, 40, "https://x/a.png?1,2"),
                                           EmblemInfo("quote\"id", 100001, 7, "line\nfeed?9"),
                                           EmblemInfo("plain", 5, 1, "5")};
  // The resolver changes just the url "5", so the other two urls show that the writer itself
  // alters nothing.
  const std::string text =
      EmblemInfo::FormatList(header, emblems, [](const std::string& url) { return url == "5" ? "cdn:five" : url; });
  Header readHeader;
  const std::vector<EmblemInfo> back = EmblemInfo::ParseList(text, readHeader);
  EXPECT_EQ(readHeader, header);
  ASSERT_EQ(back.size(), 3u) << "no field can add or shift an emblem";
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].id, emblems[i].id);
    EXPECT_EQ(back[i].code, emblems[i].code);
    EXPECT_EQ(back[i].index, static_cast<int32_t>(i)) << "the position in the list";
  }
  EXPECT_EQ(back[0].emblemImageUrl, "https://x/a.png?1,2");
  EXPECT_EQ(back[1].emblemImageUrl, "line\nfeed?9");
  EXPECT_EQ(back[2].emblemImageUrl, "cdn:five") << "resolved through the url table";
}

TEST(EmblemListTest, PathsAndVersionComeFromTheCodeAndTheUrl) {
  // The folder is given without its final slash and gains one; the list path is stored unchanged.
  EmblemInfo::SetInstallPaths("/data/gn/image/emblem", "/data/gn/loading.csv");
  EXPECT_EQ(EmblemInfo::PATH_INSTALL_FOLDER, "/data/gn/image/emblem/");
  EXPECT_EQ(EmblemInfo::PATH_INSTALL_CSV, "/data/gn/loading.csv");
  // The second "?" belongs to the version, because the query starts at the first one and runs to
  // the end of the url.
  const EmblemInfo e("res", 100002, 1, "https://cdn/e.png?12?x");
  EXPECT_EQ(e.imagePath(), "/data/gn/image/emblem/100002.i.bytes");
  EXPECT_EQ(e.imageVersionPath(), "/data/gn/image/emblem/100002.i.bytes.ver");
  EXPECT_EQ(e.Version(), "12?x");
  ASSERT_TRUE(e.DownloadPath());
  // Compares addresses: the second call has to return the cached object and not a new path with
  // equal contents.
  EXPECT_EQ(e.DownloadPath().get(), e.DownloadPath().get()) << "made once";
  EXPECT_EQ(e.DownloadPath()->UnsafeAccess_Url(), "https://cdn/e.png?12?x");

  // An empty id alone makes the emblem invalid, although its code, index and url are set; it then
  // has neither an installed file nor a download path.
  const EmblemInfo invalid("", 3, 1, "u");
  EXPECT_TRUE(invalid.imagePath().empty());
  EXPECT_FALSE(invalid.DownloadPath());
  // The install paths are static and outlive the test, so they are emptied for the tests that run
  // after it in the same process.
  EmblemInfo::PATH_INSTALL_FOLDER.clear();
  EmblemInfo::PATH_INSTALL_CSV.clear();
}

// Members are initialised in the order they are declared, so the engine exists before the lambda
// creates the root object. Keep `engine_` above `root_`.
class EmblemWidgetTest : public ::testing::Test {
 protected:
  engine::ManualEngine engine_{60};
  engine::GameObject* root_ = [] {
    engine::GameObject* root = engine::GameObject::Create("root");
    engine::ui::SetPlace(*root, engine::ui::Place::Center({200, 100}));
    return root;
  }();
};

TEST_F(EmblemWidgetTest, WithoutAPathTheDefaultPictureAtItsSizeAndEachDirectionsPoint) {
  auto* widget = root_->AddComponent<Emblem>();
  // The image starts at 10 by 10 and the texture is 48 by 40, so the size check below can pass
  // only if the widget really resized the image.
  widget->emblem = engine::ui::MakeRawImage(*root_, "Emblem", engine::ui::Place::Center({10, 10}), nullptr);
  widget->emblemTexture = std::make_shared<engine::Texture>(48, 40);
  using D = Emblem::DIRECTION;
  struct Case {
    D direction;
    engine::Vector2 point;
  };
  // One widget goes through all nine directions in turn, so every call must overwrite the pivot
  // and both anchors left by the case before it.
  for (const Case& c : {Case{D::Center, {0.5f, 0.5f}}, Case{D::LeftTop, {0, 1}}, Case{D::Left, {0, 0.5f}},
                        Case{D::LeftBottom, {0, 0}}, Case{D::Bottom, {0.5f, 0}}, Case{D::RightBottom, {1, 0}},
                        Case{D::Right, {1, 0.5f}}, Case{D::RightTop, {1, 1}}, Case{D::Top, {0.5f, 1}}}) {
    // Adds the direction's number to a failure message, as the checks are the same for every case.
    SCOPED_TRACE(static_cast<int>(c.direction));
    // A null path takes the branch that sets the default texture directly, so no download is
    // involved and the result can be checked without running a frame.
    widget->UpdateEmblem(nullptr, c.direction);
    engine::RectTransform* rt = widget->emblem->rectTransform();
    EXPECT_EQ(widget->emblem->texture(), widget->emblemTexture);
    EXPECT_EQ(rt->sizeDelta(), (engine::Vector2{48, 40}));
    EXPECT_EQ(rt->pivot(), c.point);
    EXPECT_EQ(rt->anchorMin(), c.point);
    EXPECT_EQ(rt->anchorMax(), c.point);
    EXPECT_EQ(widget->direction, c.direction);
  }
}

TEST_F(EmblemWidgetTest, TheArtistsPositionSitsBesideTheNameOneFrameLater) {
  auto* entry = root_->AddComponent<EachArtist>();
  // The name sits at x -40 and the position word at y 7, both away from zero, so the checks show
  // that the name's own x is added and that the word's y is kept.
  entry->artistName = engine::ui::MakeText(*root_, "Name", engine::ui::Place::Center({300, 30}, {-40, 0}),
                                           {.size = 20}, "");
  entry->posName = engine::ui::MakeText(*root_, "Pos", engine::ui::Place::Center({80, 30}, {0, 7}), {.size = 20}, "");
  entry->UpdateArtistName("Mira", EachArtist::PositionType::Dance);
  EXPECT_EQ(entry->artistName->text(), "Mira");
  EXPECT_EQ(entry->posName->text(), "Dance");
  // The setter changes the word at once but only raises the flag for the move; x stays at 0 until
  // `Update` runs.
  EXPECT_FLOAT_EQ(entry->posName->rectTransform()->anchoredPosition().x, 0) << "not moved before the next frame";
  engine_.RunFrames(1);
  // The width is asked from the text itself, so the expectation holds for whatever font is in use.
  // A width of 60 would give 28.
  const float expected = -40 + entry->artistName->preferredWidth() + 8;
  EXPECT_FLOAT_EQ(entry->posName->rectTransform()->anchoredPosition().x, expected);
  EXPECT_FLOAT_EQ(entry->posName->rectTransform()->anchoredPosition().y, 7);

  // With no position the word is emptied in the same call, so no frame has to run before the
  // check.
  entry->UpdateArtistName("Ren", std::nullopt);
  EXPECT_EQ(entry->posName->text(), "");
  entry->UpdateGroupDate("2020.01.01");  // no date text in this layout: nothing happens
  entry->UpdateTicketCount("3");
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// Five groups give two emblems. Group 1 has no major group and stands for itself; group 2 is the
// first of major group 7 and stands for it; groups 3 and 4 belong to the same major group; group 5
// has no emblem index.
TEST(EmblemGroupTableTest, AMajorGroupGivesOneEmblemFromItsFirstGroup) {
  engine::devtest::TempFolder folder;
  engine::Folders::SetFolders(folder.File("data"));
  TableType<int16_t, MajorGroupData> majors("MajorGroupData", [](const MajorGroupData& v) { return v.code; });
  // The major group has a picture of its own, distinct from those of its groups, so the url check
  // can tell which of them was used.
  ASSERT_TRUE(AssetControl::OpenStorage(R"([{"code":7,"emblemImage":"cdn:image/emblem/major7.i.bytes?2"}])", majors));
  MajorGroupControl::Open();
  TableType<int16_t, GroupData> groups("GroupData", [](const GroupData& v) { return v.code; });
  ASSERT_TRUE(AssetControl::OpenStorage(
      R"([{"code":1,"emblemIndex":4,"emblemBuiltInResId":"e1","emblemImage":"cdn:image/emblem/1.i.bytes?1"},)"
      R"({"code":2,"integrateCode":7,"emblemIndex":2,"emblemBuiltInResId":"e2","emblemImage":"cdn:image/emblem/2.i.bytes?1"},)"
      R"({"code":3,"integrateCode":7,"emblemIndex":3,"emblemBuiltInResId":"e3","emblemImage":"cdn:image/emblem/3.i.bytes?1"},)"
      R"({"code":4,"integrateCode":7,"emblemIndex":5,"emblemBuiltInResId":"e4","emblemImage":"cdn:image/emblem/4.i.bytes?1"},)"
      R"({"code":5,"emblemBuiltInResId":"e5","emblemImage":"cdn:image/emblem/5.i.bytes?1"}])",
      groups));
  GroupControl::Open();

  const std::vector<EmblemInfo> list = EmblemInfo::FromGroupTable();
  ASSERT_EQ(list.size(), 2u) << "group 5 has no emblem index; groups 3 and 4 give none";
  EXPECT_EQ(list[0].code, 1);
  // Index 4 comes before index 2: `FromGroupTable` keeps table order and leaves sorting to the
  // build or the renewal.
  EXPECT_EQ(list[0].index, 4);
  // 100000 plus major code 7. The id "e2" and index 2 below still come from group 2, the first
  // group of that major.
  EXPECT_EQ(list[1].code, 100007);
  EXPECT_EQ(list[1].id, "e2");
  EXPECT_EQ(list[1].index, 2);
  EXPECT_NE(list[1].emblemImageUrl.find("major7"), std::string::npos) << list[1].emblemImageUrl;

  // The catalogues and their tables are shared by the whole process, so they are closed and the
  // folders reset; otherwise later tests would see these groups.
  GroupControl::Close();
  MajorGroupControl::Close();
  Storage<int16_t, GroupData>::Close();
  Storage<int16_t, MajorGroupData>::Close();
  engine::Folders::UseDefaultFolders();
}

}  // namespace
}  // namespace gn

namespace gn {
namespace {

// The build and the renewal in a temporary data folder; the package's copy of
// the list is the one the build writes into the built-in resources. The frame
// tasks run on a manual engine.
class EmblemFileTest : public ::testing::Test {
 protected:
  // The data folder is set before the install paths are taken, so the list file lies in the
  // temporary folder. The task manager is added last; the build and renewal tasks are handed to it
  // and advance as frames run.
  void SetUp() override {
    engine::Folders::SetFolders(folder_.File("data"));
    EmblemInfo::SetInstallPaths(AssetControl::PATH_FOLDER_IMAGE_EMBLEM(),
                                AssetControl::PATH_FOLDER_IMAGE_EMBLEM() + "loading.csv");
    engine::GameObject::Create("Game")->AddComponent<CoroutineTaskManager>();
  }
  // The list, header records and loaded flag in `emblem_info.cpp` are not reset here and carry
  // over to the next test, so a test should build before it reads them.
  void TearDown() override {
    EmblemInfo::PATH_INSTALL_FOLDER.clear();
    EmblemInfo::PATH_INSTALL_CSV.clear();
    engine::Folders::UseDefaultFolders();
  }
  static void Write(const std::string& path, const std::string& text) {
    // The parent folders are made first, as opening an output stream does not create them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps "\r\n" as written on every platform, so that `Read` can be compared byte
    // for byte.
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Puts the three header records in front, so `lines` begins at the first record that is read as
  // an emblem.
  static std::string List(const std::string& lines) { return "h1\r\nh2\r\nh3\r\n" + lines; }
  static std::vector<int32_t> Codes() {
    std::vector<int32_t> codes;
    for (const EmblemInfo& e : EmblemInfo::OrderList()) codes.push_back(e.code);
    return codes;
  }
  // Builds the list and runs frames until it is loaded or 20 frames passed.
  void Build(std::shared_ptr<Ext::Async::CancellableSignal> signal = nullptr) {
    EmblemInfo::BuildEmblemsRuntime(std::move(signal));
    // Starting a build clears the loaded flag at once, so the loop cannot stop on an earlier
    // result. The limit of 20 frames ends the wait for a cancelled build, which never sets the
    // flag.
    for (int i = 0; i < 20 && !EmblemInfo::IsLoaded(); ++i) engine_.RunFrames(1);
  }

  engine::devtest::TempFolder folder_;
  engine::ManualEngine engine_{60};
};

TEST_F(EmblemFileTest, TheBuildSortsTheDevicesListByIndexAndRenumbersIt) {
  // The file holds indexes 5, 2, 9 for codes 1, 2, 3, so sorting gives the codes 2, 1, 3. The gaps
  // between the indexes make the renumbering visible.
  Write(EmblemInfo::PATH_INSTALL_CSV, List("a,1,5,u1?1\r\nb,2,2,u2?1\r\nc,3,9,u3?1\r\n"));
  Build();
  ASSERT_TRUE(EmblemInfo::IsLoaded());
  EXPECT_EQ(Codes(), (std::vector<int32_t>{2, 1, 3})) << "indexes 2, 5, 9 in that order; the package copy unread";
  std::vector<int32_t> indexes;
  for (const EmblemInfo& e : EmblemInfo::OrderList()) indexes.push_back(e.index);
  EXPECT_EQ(indexes, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(EmblemInfo::CsvHeader().size(), 3u);
}

TEST_F(EmblemFileTest, EveryUncancelledEndMarksTheListLoaded) {
  // Without a device file the package's copy is read: the sample groups'
  // emblems, group 1 first and one for major group 1.
  Build();
  EXPECT_TRUE(EmblemInfo::IsLoaded());
  const std::vector<int32_t> packaged = Codes();
  ASSERT_FALSE(packaged.empty());
  EXPECT_EQ(packaged[0], 1);
  // The code 100001 is 100000 + 1, the entry that stands for major group 1.
  EXPECT_NE(std::find(packaged.begin(), packaged.end(), 100001), packaged.end());
  EXPECT_EQ(EmblemInfo::OrderList()[0].Version(), "b=1") << "its pictures are packaged too";

  // A device file that cannot be read as a list is kept aside: nothing, and
  // never the package's copy.
  Write(EmblemInfo::PATH_INSTALL_CSV, "\"open quote");
  Build();
  EXPECT_TRUE(EmblemInfo::IsLoaded());
  EXPECT_TRUE(Codes().empty());
  // Building only reads: a list that cannot be parsed is neither repaired nor removed.
  EXPECT_EQ(Read(EmblemInfo::PATH_INSTALL_CSV), "\"open quote") << "the device file is left as it is";

  // A list outside the data folder has no package copy at all.
  EmblemInfo::SetInstallPaths(folder_.File("elsewhere"), folder_.File("elsewhere") + "/none.csv");
  Build();
  EXPECT_TRUE(EmblemInfo::IsLoaded());
  EXPECT_TRUE(Codes().empty());

  // A cancelled build never marks it.
  auto signal = std::make_shared<Ext::Async::CancellableSignal>();
  // Cancelled before the build is started, so the task ends at its first check and the flag
  // cleared by `BuildEmblemsRuntime` stays false.
  Ext::Async::CancellableSignal::Cancel(signal);
  Build(signal);
  EXPECT_FALSE(EmblemInfo::IsLoaded());
}

TEST_F(EmblemFileTest, TheRenewalRewritesTheListOnlyForAnotherTableVersion) {
  const std::string& path = EmblemInfo::PATH_INSTALL_CSV;
  Write(path, List("a,1,0,u1?1\r\n"));
  // The version file sits beside the list under the same name plus ".ver"; the renewal compares
  // its text with the version it is given.
  Write(path + ".ver", "12");
  // Reads the headers h1, h2, h3 into the shared state. The later rewrite takes them from there,
  // so this build has to come first.
  Build();
  int calls = 0;
  auto renew = [&](const std::string& version, std::vector<EmblemInfo> emblems) {
    EmblemInfo::UpdateNewEmblems(nullptr, version, std::move(emblems), [&] { ++calls; });
    // Gives the renewal frames for its yields and for loading the pictures before the checks look
    // at the result.
    engine_.RunFrames(10);
  };

  // The same version: the file is untouched, the list still replaced.
  renew("12", {EmblemInfo("x", 4, 3, "u4?1"), EmblemInfo("y", 5, 1, "u5?1")});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Read(path), List("a,1,0,u1?1\r\n"));
  EXPECT_EQ(Codes(), (std::vector<int32_t>{5, 4})) << "sorted by index";

  // Another version: the list file is written from the sorted emblems with
  // the headers as read, then the version.
  renew("13", {EmblemInfo("x", 4, 3, "u4?1"), EmblemInfo("y", 5, 1, "u5?1")});
  // The callback has now run once for each renewal, with and without a rewritten file.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Read(path + ".ver"), "13");
  Build();  // the next start reads what was written
  // The file was written with indexes 0 and 1 for codes 5 and 4, so reading it back gives the same
  // order as the renewal did in memory.
  EXPECT_EQ(Codes(), (std::vector<int32_t>{5, 4}));
  EXPECT_EQ(EmblemInfo::OrderList()[0].id, "y");
  EXPECT_EQ(EmblemInfo::CsvHeader()[0], (std::vector<std::string>{"h1"}));

  // A list that cannot be written ends the renewal without its callback.
  std::filesystem::remove(path);
  // A folder in the place of the list file makes the write fail on purpose.
  std::filesystem::create_directories(path);
  renew("14", {EmblemInfo("z", 6, 0, "u6?1")});
  EXPECT_EQ(calls, 2);
  // The failed write returns before the list is replaced, so code 6 never appears.
  EXPECT_EQ(Codes(), (std::vector<int32_t>{5, 4})) << "the list stays as it was";

  // A cancelled renewal changes nothing either.
  std::filesystem::remove(path);
  auto signal = std::make_shared<Ext::Async::CancellableSignal>();
  EmblemInfo::UpdateNewEmblems(signal, "15", {EmblemInfo("z", 6, 0, "u6?1")}, [&] { ++calls; });
  // Cancelled before any frame runs. The list is replaced only after a yield followed by a check
  // of the signal, so neither the list nor the callback count can change.
  Ext::Async::CancellableSignal::Cancel(signal);
  engine_.RunFrames(10);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(Codes(), (std::vector<int32_t>{5, 4}));
}

}  // namespace
}  // namespace gn
