#pragma once
// The help scene: six tabs over a horizontally paged list of help pictures.
// Five tabs show a help topic; the sixth opens the probability page as an
// in-app link. Every topic's pictures (the probability topic's too) are
// loaded before the first page shows; back returns to the scene it was
// opened from.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/scene.h"
#include "app/ui/view.h"
#include "data/cdn/www_file.h"
#include "engine/ui/recycling_scroll_list.h"

namespace engine {
class Button;
class RawImage;
class ScrollRect;
class Text;
class Texture;
}  // namespace engine

namespace gn {

// One page of the list.
class HelpItemView : public engine::ComponentOf<HelpItemView, engine::RecyclingCellView> {
 public:
  using ButtonCallback = std::function<void(int32_t)>;
  // Shows the picture; the button only with a label.
  void SetItem(std::shared_ptr<engine::Texture> texture, const std::string& buttonText, ButtonCallback callbackButton);
  void OnClickButton();
  void Awake() override;
  void OnDestroy() override;
  void VisitRefs(engine::RefVisitor& v) override { v(rawImage, buttonBase, textButton); }

  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::Button> buttonBase;
  engine::Ref<engine::Text> textButton;
  ButtonCallback callbackButton;
};

class HelpView : public engine::ComponentOf<HelpView, SceneView>, public engine::RecyclingListDataSource {
 public:
  static constexpr const char* kTemplate = "Prefabs/Help/HelpScene";
  enum class TabButtonTypes : int32_t { Main = 0, SelectMusic = 1, Card = 2, CardBook = 3, FAQ = 4, Probability = 5 };
  static constexpr int kTabCount = 6;
  enum class EVENT : int32_t { Select = 0, Probability = 1 };
  using PageJumpDelegate = std::function<void(int32_t page)>;

  struct TabButtons {
    engine::Ref<engine::Button> button;  // named with its index ("0" ... "5")
    engine::Ref<engine::GameObject> normalObj;
    engine::Ref<engine::GameObject> selectedObj;
    std::vector<engine::Ref<engine::Text>> texts;
  };

  std::array<TabButtons, kTabCount> tabButtons;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RecyclingScrollList> scroller;
  engine::Ref<HelpItemView> cellViewPrefab;
  float itemSize = 0;
  // The time of an animated page jump.
  float pageTime = 0.3f;
  std::vector<std::shared_ptr<engine::Texture>> dataList;
  std::string buttonText;
  HelpItemView::ButtonCallback callbackButton;
  engine::Ref<engine::GameObject> arrow;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  engine::Ref<engine::Button> backButton;
  PageJumpDelegate PageJumpComplete;
  bool isInit = false;
  int32_t pageIndex = 0;

  void SetButtonState(int32_t index);
  void SetTabLabel(int32_t index, const std::string& text);
  void SetData(const std::vector<std::shared_ptr<engine::Texture>>& textures, const std::string& buttonText,
               HelpItemView::ButtonCallback callbackButton, int32_t page);
  void JumpToDataIndex(int32_t dataIndex, bool isTween);
  void OnLeft() { JumpToDataIndex(pageIndex - 1, true); }
  void OnRight() { JumpToDataIndex(pageIndex + 1, true); }
  void OnClickTabButton(engine::GameObject* button);
  void OnBack(engine::GameObject* button);

  int GetNumberOfCells(engine::RecyclingScrollList& list) override;
  float GetCellViewSize(engine::RecyclingScrollList& list, int dataIndex) override;
  engine::RecyclingCellView* GetCellView(engine::RecyclingScrollList& list, int dataIndex, int cellIndex) override;

  void Awake() override;
  void VisitRefs(engine::RefVisitor& v) override;

 private:
  void OnSnapped(int index);
};

class HelpScene : public Scene {
 public:
  enum class STATE : int32_t { Wait = 0, WaitDone = 1, Menu = 2 };
  struct Item {
    std::vector<WWWFile::ResultPtr> SaveResults;
    std::vector<std::shared_ptr<engine::Texture>> Textures;
    std::string ButtonText;
    bool IsWait = true;
  };
  static constexpr int32_t kTabLabelBase = 20905001;
  static constexpr int32_t kProbabilityLocale = 63214997;

  static int32_t OpenTab;
  static int32_t OpenPage;
  static void ResetOpenPage(int32_t tab, int32_t page);

  HelpScene();
  ~HelpScene() override;

  void OnOpen() override;
  void OnClose() override;
  void OnBack() override;

  void OnSelect(int32_t index);
  void OnOpenProbability();
  void OnClickButton(int32_t index);

  const std::map<int32_t, std::shared_ptr<Item>>& helpItemList() const { return helpItemList_; }
  int32_t selectedIndex() const { return selectedIndex_; }
  HelpView* View() const { return sceneView_.get(); }

 private:
  void SetStateWait();
  void UpdateWait();
  void SetStateWaitDone();
  void Menu(int32_t index, int32_t page);

  engine::Ref<HelpView> sceneView_;
  std::map<int32_t, std::shared_ptr<Item>> helpItemList_;
  int32_t selectedIndex_ = 0;
  // Read by the picture tasks: they stop once the scene has closed.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void RegisterHelpSceneTemplate();

}  // namespace gn
