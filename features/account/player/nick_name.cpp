/*
 * Draws a nickname in one of two forms, with the normal and special objects switched so that one
 * shows at a time. SetNickName fills the texts, then for a special user adds the coloured text,
 * passes icon and effect on to SpecialUser, and may start a task that narrows the text over
 * several frames. Names are escaped before they enter a rich text, so a player's own markup is
 * shown and not applied.
 */
#include "features/account/player/nick_name.h"

#include "data/cdn/urls_control.h"
#include "engine/render/text_generator.h"
#include "foundation/coroutine_task_manager.h"
#include "foundation/debug_x.h"

namespace gn {

// Codes count from 1 and indices from 0: code 2 of 3 effects gives 1, code 4 of 3 gives 0. With no
// effects it still returns 0, so the caller must check the index against the list.
size_t SpecialUser::EffectIndex(int16_t effectCode, size_t effectCount) {
  if (effectCode < 1 || static_cast<size_t>(effectCode) > effectCount) return 0;
  return static_cast<size_t>(effectCode) - 1;
}

void SpecialUser::UpdateIcon(const std::shared_ptr<WWWFile::DownloadPath>& path, int16_t effectCode) {
  if (iconImage) {
    // Made once and kept for later updates, so it stays bound to the image that was set at the
    // first call.
    if (!target_) target_ = std::make_shared<RawImageTextureTarget>(iconImage.get());
    if (path) {
      URLsControl::SetCdnTexture(target_, path.get(), defaultIcon, nullptr, true, true, nullptr);
    } else {
      Ext::DebugX::LogError("Special User 데이터 시트의 ImageURL이 없습니다. 확인해주세요.");
      iconImage->SetTexture(defaultIcon);
    }
    // Takes the size of whichever texture the image holds at this moment.
    if (const auto& texture = iconImage->texture()) target_->SetNativeSize(texture->width(), texture->height());
  }
  // Everything goes off first, so an effect left from an earlier code doesn't stay on beside the
  // new one.
  for (auto& fx : fxList)
    if (fx) fx->SetActive(false);
  if (effectCode < 1 || static_cast<size_t>(effectCode) > fxList.size())
    Ext::DebugX::LogError("Special User 데이터 시트의 이펙트코드와 작업된 이펙트의 숫자가 맞지 않습니다. 확인해주세요. > effectCode:{0}",
                          effectCode);
  const size_t index = EffectIndex(effectCode, fxList.size());
  if (index < fxList.size() && fxList[index]) fxList[index]->SetActive(true);
}

bool SpecialUser::IsDone() const {
  // A hidden view counts as done, so that waiting for it can't hold up a screen.
  if (!gameObject() || !gameObject()->activeInHierarchy()) return true;
  return iconImage && iconImage->enabled();
}

void SpecialUser::VisitRefs(engine::RefVisitor& v) { v(iconImage, fxList); }

std::string NickName::SpecialText(std::string_view color, std::string_view nickname) {
  const std::string name = engine::EscapeRichText(nickname);
  if (!SpecialUserControl::IsColorText(color)) return name;
  std::string out = "<color=#";
  out.append(color).append(">").append(name).append("</color>");
  return out;
}

namespace {
// Lowers the font one point a frame while the text is wider than the width,
// at most kMaxShrink points below the size it started with.
engine::Task Shrink(engine::Ref<engine::Text> text, float width) {
  co_await engine::NextFrame{};
  // The text may be destroyed during any wait, so the reference is tested again after each one.
  if (!text) co_return;
  const int start = text->fontSize();
  // The limit counts from the size found after the first frame: a start of 30 stops at 20 even if
  // the text is still too wide.
  while (text && text->preferredWidth() > width && start - text->fontSize() < NickName::kMaxShrink) {
    text->SetFontSize(text->fontSize() - 1);
    co_await engine::NextFrame{};
  }
}
}  // namespace

void NickName::SetNickName(const NickNameParams& params, bool shrink, float width) {
  const std::string plain = engine::EscapeRichText(params.nickName);
  // Index 1 gets the plain name too; for a special user it is replaced below by the coloured one.
  for (auto& text : nickname)
    if (text) text->SetText(plain);
  const bool isSpecial = params.specialUserType != SPECIAL_USER_TYPE::NORMAL;
  if (normal) normal->SetActive(!isSpecial);
  if (special) special->SetActive(isSpecial);
  if (!isSpecial) return;
  if (nickname.size() > 1 && nickname[1]) nickname[1]->SetText(SpecialText(params.nickNameColor, params.nickName));
  if (specialUser) specialUser->UpdateIcon(params.iconPath, params.effectCode);
  if (shrink && width > 0 && nickname.size() > 1 && nickname[1]) {
    // An earlier shrink is stopped first, or two tasks would lower the same font, each with its
    // own starting size. Shrink takes its reference by value, because the coroutine outlives this
    // call.
    CoroutineTaskManager::RemoveTask(shrinkTask_);
    shrinkTask_ = CoroutineTaskManager::AddTask(Shrink(nickname[1], width));
  }
}

void NickName::VisitRefs(engine::RefVisitor& v) { v(normal, special, nickname, specialUser); }

}  // namespace gn
