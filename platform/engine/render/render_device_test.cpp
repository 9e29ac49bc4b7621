#include "engine/render/render_device.h"

#include <gtest/gtest.h>

#include "engine/render/render_test_util.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/text_generator.h"

namespace engine {
namespace {

// An orthographic camera that maps one world unit to one pixel, origin at the
// frame's centre.
RenderCamera PixelCamera(int height, Color background = Color(0.1f, 0.1f, 0.12f, 1)) {
  RenderCamera cam;
  cam.orthographic = true;
  cam.orthographicSize = static_cast<float>(height) / 2;
  cam.SetPose({0, 0, -10}, Quaternion::identity());
  cam.clearFlags = CameraClearFlags::SolidColor;
  cam.backgroundColor = background;
  return cam;
}

DrawItem Item(const Mesh& mesh, const Material& material, Vector3 position = {}, int sortingOrder = 0, int layer = 0) {
  DrawItem item;
  item.mesh = &mesh;
  item.SetMaterial(&material);
  item.localToWorld = Matrix4x4::TRS(position, Quaternion::identity(), Vector3::one());
  item.sortingOrder = sortingOrder;
  item.layer = layer;
  return item;
}

Mesh Quad(Rect rect, Color32 color = {255, 255, 255, 255}) {
  Mesh m;
  AppendQuad(m, rect, Rect(0, 0, 1, 1), color);
  return m;
}

// Pixel at a point given in the frame's world units (origin at the centre).
Color32 At(const Texture& frame, float wx, float wy) {
  return frame.GetPixel(static_cast<int>(frame.width() / 2 + wx), static_cast<int>(frame.height() / 2 + wy));
}

std::unique_ptr<RenderDevice> Headless(int w, int h) {
  std::string error;
  auto device = RenderDevice::CreateHeadless(w, h, &error);
  EXPECT_TRUE(device) << error;
  return device;
}

TEST(RenderDeviceTest, SmallSceneMatchesTheReferenceImage) {
  auto device = Headless(320, 192);
  ASSERT_TRUE(device);

  // A checker texture drawn on a quad.
  std::vector<Color32> checker(8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      checker[static_cast<size_t>(y * 8 + x)] = ((x / 2 + y / 2) % 2) ? Color32(240, 200, 40) : Color32(40, 90, 200);
  auto checkerTex = std::make_shared<Texture>(8, 8, checker);
  checkerTex->SetFilterMode(FilterMode::Point);
  Material checkerMat;
  checkerMat.SetMainTexture(checkerTex);
  Mesh checkerMesh = Quad(Rect(-120, 24, 64, 64));

  // A 12 × 12 frame sprite: 4-pixel red border, white middle, sliced to 120 × 40.
  std::vector<Color32> frame(12 * 12, Color32(255, 255, 255));
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x < 4 || y < 4 || x >= 8 || y >= 8) frame[static_cast<size_t>(y * 12 + x)] = Color32(200, 30, 30);
  auto frameTex = std::make_shared<Texture>(12, 12, frame);
  frameTex->SetFilterMode(FilterMode::Point);
  auto sliced = Sprite::Create(frameTex, Rect(0, 0, 12, 12), {0.5f, 0.5f}, 100, Vector4(4, 4, 4, 4));
  Material slicedMat;
  slicedMat.SetMainTexture(frameTex);
  slicedMat.SetColor(Color(1, 1, 0.6f, 1));  // tint
  Mesh slicedMesh;
  AppendSlicedSprite(slicedMesh, *sliced, Rect(-40, 40, 120, 40), Color32(255, 255, 255));

  // A triangle with one colour per corner, no texture.
  Mesh tri;
  std::vector<Vector3> tv = {{-120, -90, 0}, {-70, 10, 0}, {-20, -90, 0}};
  std::vector<Color32> tc = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  std::vector<int32_t> ti = {0, 1, 2};
  tri.SetVertices(tv);
  tri.SetColors32(tc);
  tri.SetTriangles(ti);
  Material plain;

  // Two half-transparent quads, the second additive.
  Mesh blendA = Quad(Rect(-10, -20, 40, 40), Color32(0, 200, 255, 128));
  Mesh blendB = Quad(Rect(10, -40, 40, 40), Color32(255, 120, 0, 160));
  Material additive("Unlit/Additive Colored");

  // Latin, Korean and Japanese lines with a colour tag.
  TextSettings ts;
  ts.fontSize = 16;
  ts.extents = {150, 80};
  ts.pivot = {0, 1};
  ts.alignment = TextAnchor::UpperLeft;
  TextMesh text;
  text.Update("Hello <color=#FFD040>World</color>\n안녕하세요\nこんにちは 日本", ts);
  std::vector<Material> textMats(text.textures().size());
  for (size_t i = 0; i < textMats.size(); ++i) textMats[i].SetMainTexture(text.textures()[i]);

  DrawList list;
  list.AddCamera(PixelCamera(192));
  list.Add(Item(checkerMesh, checkerMat));
  list.Add(Item(slicedMesh, slicedMat));
  list.Add(Item(tri, plain));
  list.Add(Item(blendA, plain, {}, 1));
  list.Add(Item(blendB, additive, {}, 2));
  DrawItem textItem = Item(text.mesh(), textMats[0], {40, 10, 0}, 3);
  for (size_t i = 1; i < textMats.size(); ++i) textItem.AddMaterial(&textMats[i]);
  list.Add(textItem);

  device->Draw(list);
  Texture shot(0, 0);
  ASSERT_TRUE(device->ReadPixels(shot));
  render_test::ExpectMatchesReference(shot, render_test::ReferencePath(__FILE__, "small_scene.png"));

  // A few facts that do not depend on the reference.
  EXPECT_EQ(At(shot, 0, -90), Color32(26, 26, 31, 255));  // background
  Color32 corner = At(shot, -38, 42);                     // sliced border, tinted
  EXPECT_GT(corner.r, 150);
  EXPECT_LT(corner.g, 60);
  Color32 middle = At(shot, 20, 60);                      // sliced middle, tinted white
  EXPECT_GT(middle.r, 240);
  EXPECT_LT(middle.b, 170);
  EXPECT_GT(device->stats().drawCalls, 5);
}

TEST(RenderDeviceTest, SortingOrderDecidesWhatIsOnTopAndLayersOutsideTheMaskAreNotDrawn) {
  auto device = Headless(32, 32);
  ASSERT_TRUE(device);
  Material m;
  Mesh red = Quad(Rect(-8, -8, 16, 16), Color32(255, 0, 0));
  Mesh green = Quad(Rect(-8, -8, 16, 16), Color32(0, 255, 0));
  Mesh blue = Quad(Rect(-16, -16, 32, 32), Color32(0, 0, 255));
  struct Case {
    int redOrder, greenOrder;
    float redZ, greenZ;
    Color32 expected;
  };
  const Case cases[] = {
      {1, 0, 0, 0, {255, 0, 0, 255}},   // higher order on top, whatever the list order
      {0, 1, 0, 0, {0, 255, 0, 255}},
      {0, 0, 5, 1, {0, 255, 0, 255}},   // same order: nearer (smaller z) on top
      {0, 0, 1, 5, {255, 0, 0, 255}},
      {0, 0, 2, 2, {0, 255, 0, 255}},   // all equal: the later item on top
  };
  for (const Case& c : cases) {
    DrawList list;
    RenderCamera cam = PixelCamera(32);
    cam.cullingMask = Layers::Everything & ~Layers::Mask(8);
    list.AddCamera(cam);
    list.Add(Item(red, m, {0, 0, c.redZ}, c.redOrder));
    list.Add(Item(green, m, {0, 0, c.greenZ}, c.greenOrder));
    list.Add(Item(blue, m, {0, 0, 0}, 100, 8));  // culled: would cover everything
    device->Draw(list);
    auto shot = device->ReadPixels();
    ASSERT_TRUE(shot);
    EXPECT_EQ(At(*shot, 0, 0), c.expected) << c.redOrder << " " << c.greenOrder << " " << c.redZ << " " << c.greenZ;
  }
}

TEST(RenderDeviceTest, CamerasDrawInDepthOrderIntoTheirViewportsWithTheirClearFlags) {
  auto device = Headless(40, 20);
  ASSERT_TRUE(device);
  Material m;
  Mesh white = Quad(Rect(-100, -100, 200, 200), Color32(255, 255, 255));
  DrawList list;
  // Listed first but deeper: draws last, over the left half only, clearing nothing.
  RenderCamera top = PixelCamera(20);
  top.depth = 5;
  top.rect = Rect(0, 0, 0.5f, 1);
  top.clearFlags = CameraClearFlags::Depth;
  top.cullingMask = Layers::Mask(3);
  list.AddCamera(top);
  RenderCamera bottom = PixelCamera(20, Color(0, 0, 1, 1));
  bottom.depth = -1;
  bottom.cullingMask = Layers::Mask(0);
  list.AddCamera(bottom);
  RenderCamera off = PixelCamera(20, Color(1, 0, 0, 1));
  off.enabled = false;
  off.depth = 10;
  list.AddCamera(off);
  list.Add(Item(white, m, {}, 0, 3));
  device->Draw(list);
  auto shot = device->ReadPixels();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->GetPixel(5, 10), Color32(255, 255, 255, 255));
  EXPECT_EQ(shot->GetPixel(35, 10), Color32(0, 0, 255, 255));
  EXPECT_EQ(device->stats().cameras, 2);
}

TEST(RenderDeviceTest, ItemsBoundToACameraAndGivenASortDistance) {
  auto device = Headless(20, 10);
  ASSERT_TRUE(device);
  Material m;
  Mesh red = Quad(Rect(-100, -100, 200, 200), Color32(255, 0, 0));
  Mesh green = Quad(Rect(-100, -100, 200, 200), Color32(0, 255, 0));
  DrawList list;
  RenderCamera left = PixelCamera(10, Color(0, 0, 0, 1));
  left.rect = Rect(0, 0, 0.5f, 1);
  RenderCamera right = left;
  right.rect = Rect(0.5f, 0, 0.5f, 1);
  right.cullingMask = Layers::Nothing;  // a bound item ignores the mask
  list.AddCamera(left);
  const int rightIndex = list.AddCamera(right);
  DrawItem onlyRight = Item(red, m);
  onlyRight.camera = rightIndex;
  list.Add(onlyRight);
  // Green is nearer, but a sort distance puts it behind the item after it.
  DrawItem g = Item(green, m, {0, 0, -5});
  g.hasSortDistance = true;
  g.sortDistance = 10;
  list.Add(g);
  DrawItem r = Item(red, m, {0, 0, 5});
  r.hasSortDistance = true;
  r.sortDistance = 10;
  list.Add(r);
  device->Draw(list);
  auto shot = device->ReadPixels();
  EXPECT_EQ(shot->GetPixel(5, 5), Color32(255, 0, 0, 255));   // left: green then red (list order)
  EXPECT_EQ(shot->GetPixel(15, 5), Color32(255, 0, 0, 255));  // right: only the bound item
  EXPECT_EQ(device->stats().drawCalls, 3);
}

TEST(RenderDeviceTest, ClipRectCutsAnItemAndAppliedPixelsAreUploadedAgain) {
  auto device = Headless(20, 20);
  ASSERT_TRUE(device);
  auto tex = std::make_shared<Texture>(1, 1, std::vector<Color32>{{255, 0, 0, 255}});
  Material m;
  m.SetMainTexture(tex);
  Mesh quad = Quad(Rect(-10, -10, 20, 20));
  DrawList list;
  list.AddCamera(PixelCamera(20, Color(0, 0, 0, 1)));
  DrawItem item = Item(quad, m);
  item.hasClipRect = true;
  item.clipRect = Rect(0, 0, 10, 10);  // the upper-right quarter
  list.Add(item);
  device->Draw(list);
  auto shot = device->ReadPixels();
  EXPECT_EQ(At(*shot, 5, 5), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(*shot, -5, -5), Color32(0, 0, 0, 255));
  EXPECT_EQ(device->stats().textureUploads, 1);
  // A material's clip rectangle cuts too (here to the upper-left quarter, which
  // leaves nothing of the item's upper-right one).
  m.SetClipRect(Rect(-10, 0, 10, 10));
  device->Draw(list);
  EXPECT_EQ(At(*device->ReadPixels(), 5, 5), Color32(0, 0, 0, 255));
  EXPECT_EQ(device->stats().drawCalls, 0);
  item.hasClipRect = false;
  list.Clear();
  list.AddCamera(PixelCamera(20, Color(0, 0, 0, 1)));
  list.Add(item);
  device->Draw(list);
  EXPECT_EQ(At(*device->ReadPixels(), -5, 5), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(*device->ReadPixels(), 5, 5), Color32(0, 0, 0, 255));
  m.ClearClipRect();
  list.Clear();
  list.AddCamera(PixelCamera(20, Color(0, 0, 0, 1)));
  item.hasClipRect = true;
  list.Add(item);

  // Unchanged texture: no upload. New pixels without Apply: still the old ones.
  device->Draw(list);
  EXPECT_EQ(device->stats().textureUploads, 0);
  tex->SetPixel(0, 0, Color32(0, 255, 0, 255));
  device->Draw(list);
  EXPECT_EQ(At(*device->ReadPixels(), 5, 5), Color32(255, 0, 0, 255));
  tex->Apply();
  device->Draw(list);
  EXPECT_EQ(device->stats().textureUploads, 1);
  EXPECT_EQ(At(*device->ReadPixels(), 5, 5), Color32(0, 255, 0, 255));
}

TEST(RenderDeviceTest, DepthOnlyMaterialsDrawNothingAndSecondMaterialRedrawsTheLastSubMesh) {
  auto device = Headless(10, 10);
  ASSERT_TRUE(device);
  Material depth("Unlit/Depth Cutout");
  Material visible;
  visible.SetColor(Color(0, 1, 0, 1));
  Mesh quad = Quad(Rect(-5, -5, 10, 10));
  DrawList list;
  list.AddCamera(PixelCamera(10, Color(0, 0, 0, 1)));
  DrawItem item = Item(quad, depth);
  item.AddMaterial(&visible);
  list.Add(item);
  device->Draw(list);
  EXPECT_EQ(At(*device->ReadPixels(), 0, 0), Color32(0, 255, 0, 255));
  EXPECT_EQ(device->stats().drawCalls, 1);
}

// Headless, a written frame lets go of the backend's texture copies: the
// next capture uploads what it draws again, and draws the same.
TEST(RenderDeviceTest, SaveFrameWritesAPngOfTheFrameAndHeadlessLetsItsTexturesGo) {
  auto device = Headless(8, 4);
  ASSERT_TRUE(device);
  // Red on the top half, green on the bottom one, a texel a pixel: the file
  // keeps the frame's way up.
  auto tex = std::make_shared<Texture>(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, y >= 2 ? Color32(255, 0, 0, 255) : Color32(0, 255, 0, 255));
  tex->SetFilterMode(FilterMode::Point);
  tex->Apply();
  Material m;
  m.SetMainTexture(tex);
  Mesh quad = Quad(Rect(-4, -2, 8, 4));
  DrawList list;
  list.AddCamera(PixelCamera(4, Color(0, 0, 1, 1)));
  list.Add(Item(quad, m));
  const std::string path = ::testing::TempDir() + "frame_test.png";
  for (int capture = 0; capture < 2; ++capture) {
    SCOPED_TRACE(capture);
    device->Draw(list);
    EXPECT_EQ(device->stats().textureUploads, 1);
    ASSERT_TRUE(device->SaveFrame(path));
    auto back = Texture::LoadFile(path);
    std::remove(path.c_str());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 8);
    EXPECT_EQ(back->GetPixel(3, 3), Color32(255, 0, 0, 255));
    EXPECT_EQ(back->GetPixel(3, 0), Color32(0, 255, 0, 255));
  }
  EXPECT_FALSE(RenderDevice::CreateHeadless(0, 10));
}

}  // namespace
}  // namespace engine
