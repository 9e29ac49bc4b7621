// The reward popup chain: one queued kind at a time, each popup's close
// applying its counted items and running the next step; the caller called
// back exactly once with whether an offered item was used.

#include <algorithm>
#include <random>
#include <utility>

#include "app/ui/loading_indicator.h"
#include "app/ui/view_control.h"
#include "client/client.h"
#include "client/model/protocol_enums.h"
#include "client/response_code.h"
#include "data/asset/asset_control.h"
#include "data/asset/music_download.h"
#include "engine/core/random.h"
#include "features/account/player/profile_control.h"
#include "features/account/player/user_control.h"
#include "features/card/card_item.h"
#include "features/card_book/point_reward/point_reward_assist.h"
#include "features/card_book/select_card_control.h"
#include "features/league/league_control.h"
#include "features/league/league_weekly_reward_control.h"
#include "features/lobby/mail/message_control.h"
#include "features/store/catalogue/payment_category_control.h"
#include "features/reward/provide_control.h"
#include "features/reward/provide_state.h"
#include "features/reward/reward_popup.h"
#include "foundation/debug_x.h"
#include "foundation/format.h"
#include "services/ad/ad_assist.h"
#include "services/ad/ad_control.h"

namespace gn {

using reward_detail::S;

namespace {

const std::string kAll = "all";
// An empty tag stands for the record kept under "all". The result refers to the argument or to
// kAll, so it must not outlive the tag passed in.
const std::string& KeyOf(const std::string& tag) { return tag.empty() ? kAll : tag; }

// Null when no record is kept under the tag. The close callbacks hold the tag and look the record
// up again here, since it may be gone by the time a popup closes.
ProvideControl::Provide* RecordOf(const std::string& tag) { return ProvideControl::FindProvide(KeyOf(tag)); }

std::string Text(int32_t code) { return ViewControl::Text(code); }

// Runs the next step once, and only while the chain that asked is the one
// running: a second close, or a popup of a chain that was replaced, does
// nothing more.
std::function<void()> Next(const std::string& tag) {
  // Copies of a std::function copy its captures, so the flag is shared: a plain bool would let
  // each copy run the step once.
  auto fired = std::make_shared<bool>(false);
  // Taken when the step opens, not when its popup closes; read at closing time it would always
  // match and a replaced chain could go on.
  const int64_t generation = S().generation;
  return [fired, generation, tag] {
    if (*fired || generation != S().generation) return;
    *fired = true;
    ProvideControl::OpenPopup(tag);
  };
}

// The callback is moved out and the slot emptied before the call, so a callback that opens a new
// chain finds no earlier one waiting, and the callback it stores is not wiped afterwards.
void Finish() {
  auto callback = std::move(S().callback);
  S().callback = nullptr;
  if (callback) callback(S().isUsing);
}

std::shared_ptr<RewardPopup::Params> BaseParams(const ProvideControl::Param& p, RewardPopup::TYPE type, int32_t value) {
  auto params = std::make_shared<RewardPopup::Params>();
  params->icon = p.icon;
  params->title = p.title;
  params->message = p.message;
  // AddParams makes the same substitution when it queues a param.
  params->btnOkText = p.btnOkText.empty() ? p.okText : p.btnOkText;
  params->type = type;
  params->value = value;
  params->isStore = p.isStore;
  return params;
}

// Passes on each closing that is reported. Guarding against a second one is left to the callers,
// through Next or a fired flag of their own.
void OpenReward(std::shared_ptr<RewardPopup::Params> params, std::function<void(bool isOk)> closed) {
  ViewControl::OpenPopup(RewardPopup::kName, std::move(params),
                         [closed = std::move(closed)](Popup*, Popup::Result& r) {
                           if (closed) closed(r.isOk);
                         });
}

// Adds to a paid and free pair of the player and zeroes the record's pair.
template <class GetP, class SetP, class GetF, class SetF>
void ApplyPair(int32_t& paid, int32_t& free, GetP getPaid, SetP setPaid, GetF getFree, SetF setFree) {
  // Zeroing makes a repeated close add nothing: with 40 paid and 60 free the first call adds both,
  // the second finds 0 and 0. A negative amount is dropped, not subtracted.
  if (paid > 0) setPaid(getPaid() + paid);
  if (free > 0) setFree(getFree() + free);
  paid = 0;
  free = 0;
}

// Runs `apply` on the tag's record, when it is still there.
template <class F>
void WithRecord(const std::string& tag, F apply) {
  // Without a record the amounts are skipped, but the callers still run their next step, so the
  // chain does not stall.
  if (ProvideControl::Provide* r = RecordOf(tag)) apply(*r);
}

// Declared ahead because OpenKind starts them. Each can show several popups for one queued kind
// and runs Next itself when its list is used up.
void OpenSelectCards(const ProvideControl::Param& p, const std::string& tag, size_t index);
void OpenMaterialCards(const ProvideControl::Param& p, const std::string& tag);
void OpenProfiles(const ProvideControl::Param& p, const std::string& tag);
void OpenPointRewardSelects(const std::string& tag);

// Unlike OpenReward it calls `closed` without testing it, so the function passed must not be
// empty.
void OpenNotice(const ProvideControl::Param& p, std::string message, std::function<void()> closed) {
  auto params = std::make_shared<Popup::Params>();
  params->icon = p.icon;
  params->title = p.title;
  params->message = std::move(message);
  params->btnOkText = p.btnOkText.empty() ? p.okText : p.btnOkText;
  ViewControl::OpenPopup(ViewControl::kNotice1Btn, std::move(params),
                         [closed = std::move(closed)](Popup*, Popup::Result&) { closed(); });
}

// The line shows the bonus text and colour of the weekly reward row of the
// player's class; an empty text and the zero colour when the class has none.
RewardPopup::Bonus LeagueBonus(int32_t bonus) {
  RewardPopup::Bonus b;
  // Validity follows the amount alone; class, text and colour are filled in even when the bonus is
  // 0.
  b.isValid = bonus > 0;
  b.bonus = bonus;
  b.leagueClass = static_cast<int16_t>(LeagueControl::LeagueClass());
  if (const auto* row = LeagueWeeklyRewardControl::FindClass(b.leagueClass)) {
    b.text = row->BonusText();
    const engine::Color32 c = row->ClassColor();
    // Colour channels go from 0..255 to 0..1: 215 becomes about 0.843.
    b.classColor = engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
  }
  return b;
}

void OpenRhythm(const ProvideControl::Param& p, const std::string& tag, ProvideControl::Provide& r) {
  // The value leaves the three bonuses out, as each has its own line: 40 paid, 60 free and a
  // burning time bonus of 20 give a value of 100, not 120.
  auto params = BaseParams(p, RewardPopup::TYPE::RhythmPoint, r.PaidRhythmPoint + r.FreeRhythmPoint);
  params->burningTime = {Text(100703017), r.BurningTimeBonusRhythmPoint > 0, r.BurningTimeBonusRhythmPoint, 0, {}};
  params->comeback = {Text(100703020), r.ComebackBonusRhythmPoint > 0, r.ComebackBonusRhythmPoint, 0, {}};
  params->leagueBonus = LeagueBonus(r.LeagueBonusRhythmPoint);
  const auto next = Next(tag);
  auto apply = [tag, next] {
    WithRecord(tag, [](ProvideControl::Provide& rec) {
      ApplyPair(rec.PaidRhythmPoint, rec.FreeRhythmPoint, &UserControl::PaidRhythmPoint,
                &UserControl::SetPaidRhythmPoint, &UserControl::FreeRhythmPoint, &UserControl::SetFreeRhythmPoint);
      // Bonuses are credited as free points, on top of the free amount just applied: 60 free and a
      // bonus of 20 raise the balance by 80. They are zeroed for the same reason as the pair.
      for (int32_t* bonus : {&rec.BurningTimeBonusRhythmPoint, &rec.ComebackBonusRhythmPoint, &rec.LeagueBonusRhythmPoint}) {
        if (*bonus > 0) UserControl::SetFreeRhythmPoint(UserControl::FreeRhythmPoint() + *bonus);
        *bonus = 0;
      }
    });
    next();
  };
  // The button needs both the param's request and the server's ad switch.
  params->showAd = p.showAd && ADControl::IsEnabled(ADType::Reward);
  if (params->showAd) {
    const int64_t generation = S().generation;
    params->callbackClickedAd = [generation](RewardPopup* popup) {
      if (Popup::PlaySound) Popup::PlaySound(AssetControl::SOUND_SELECT);
      // The ad may outlast the popup, so its answer checks that the popup is still there and open
      // before touching it.
      engine::Ref<RewardPopup> ref(popup);
      // Hidden, not closed: closing would apply the points and move the chain on while the ad
      // runs. An ad not watched to the end brings the popup back, waiting for an ordinary close.
      popup->Hide();
      ADAssist::Open(ADType::Reward, 17, [ref, generation](bool watched) {
        RewardPopup* pop = ref.get();
        if (!pop || !pop->IsOpened()) return;
        pop->Show();
        if (!watched) return;
        // Set before OnOk, because closing the popup may end the chain, and Finish reads the flag
        // then.
        if (generation == S().generation) S().isUsing = true;
        pop->OnOk();
      });
    };
  }
  // How the popup was closed is ignored, so the points are credited on cancel or back as well as
  // on OK.
  OpenReward(params, [apply](bool) { apply(); });
}

// Opens one queued kind. The record reference is used just during this call; the callbacks keep
// the tag instead. A kind with nothing to show calls next() directly, which takes the following
// kind from the queue within the same call stack.
void OpenKind(const ProvideControl::Param& p, const std::string& tag, ProvideControl::Provide& r) {
  using T = ProvideControl::TYPE;
  using RT = RewardPopup::TYPE;
  const auto next = Next(tag);
  switch (p.type) {
    // There is no amount to test, so a queued Unlock opens its popup whatever the record holds.
    case T::Unlock: {
      auto params = BaseParams(p, RT::Unlock, 0);
      params->message.clear();
      return OpenReward(params, [next](bool) { next(); });
    }
    // Starts at the first sheet; the card sequence walks the later ones by itself and creates its
    // own Next when it ends.
    case T::Card: return ProvideControl::OpenCard(tag, p, ProvideControl::CARD_TYPE::Pack);
    case T::Diamond: {
      if (r.PaidDiamond + r.FreeDiamond < 1) return next();
      auto params = BaseParams(p, RT::Diamond, r.PaidDiamond + r.FreeDiamond);
      const int64_t generation = S().generation;
      // Under this tag the offerwall button follows the server's switch alone; the param's showAd
      // is not consulted.
      if (tag == "adminReward" && ADControl::IsEnabled(ADType::Offerwall)) {
        params->showAd = true;
        params->adText = Text(21700223);
        params->callbackClickedAd = [generation](RewardPopup*) {
          // A click marks the offer as used without closing the popup, so the diamonds still wait
          // for the close.
          if (generation == S().generation) S().isUsing = true;
        };
      }
      return OpenReward(params, [tag, next](bool) {
        WithRecord(tag, [](ProvideControl::Provide& rec) {
          ApplyPair(rec.PaidDiamond, rec.FreeDiamond, &UserControl::PaidDiamond, &UserControl::SetPaidDiamond,
                    &UserControl::FreeDiamond, &UserControl::SetFreeDiamond);
        });
        next();
      });
    }
    case T::Rhythm:
      if (r.PaidRhythmPoint + r.FreeRhythmPoint < 1) return next();
      return OpenRhythm(p, tag, r);
    // The amounts shown and credited for this kind are the headphone pair.
    case T::Ticket:
      if (r.PaidHeadphone + r.FreeHeadphone < 1) return next();
      return OpenReward(BaseParams(p, RT::Headphone, r.PaidHeadphone + r.FreeHeadphone), [tag, next](bool) {
        WithRecord(tag, [](ProvideControl::Provide& rec) {
          ApplyPair(rec.PaidHeadphone, rec.FreeHeadphone, &UserControl::PaidHeadphone, &UserControl::SetPaidHeadphone,
                    &UserControl::FreeHeadphone, &UserControl::SetFreeHeadphone);
        });
        next();
      });
    case T::NicknameChanger:
      if (r.NicknameChanger < 1) return next();
      return OpenNotice(p, Format(Text(70603001), r.NicknameChanger), [tag, next] {
        WithRecord(tag, [](ProvideControl::Provide& rec) {
          if (rec.NicknameChanger > 0) UserControl::SetNicknameChanger(UserControl::NicknameChanger() + rec.NicknameChanger);
          rec.NicknameChanger = 0;
        });
        next();
      });
    case T::CardInventoryExpand:
      if (r.CardInventoryExpand < 1) return next();
      return OpenNotice(p, Format(Text(36013214), r.CardInventoryExpand), [tag, next] {
        WithRecord(tag, [](ProvideControl::Provide& rec) {
          // Raises the size limit of the card inventory, where the other counted kinds raise a
          // balance.
          if (rec.CardInventoryExpand > 0)
            UserControl::SetCardInvenMaxCount(UserControl::CardInvenMaxCount() + rec.CardInventoryExpand);
          rec.CardInventoryExpand = 0;
        });
        next();
      });
    case T::Special:
      if (r.PaidVintreCoin + r.FreeVintreCoin < 1) return next();
      return OpenReward(BaseParams(p, RT::VintrCoin, r.PaidVintreCoin + r.FreeVintreCoin), [tag, next](bool) {
        WithRecord(tag, [](ProvideControl::Provide& rec) {
          ApplyPair(rec.PaidVintreCoin, rec.FreeVintreCoin, &UserControl::PaidVintreCoin,
                    &UserControl::SetPaidVintreCoin, &UserControl::FreeVintreCoin, &UserControl::SetFreeVintreCoin);
        });
        next();
      });
    case T::ThemeChanger: {
      if (r.ThemeChanger < 1) return next();
      auto params = BaseParams(p, RT::ThemeChanger, r.ThemeChanger);
      params->btnCancelText = Text(21700003);
      params->btnUseText = Text(21700013);
      const int64_t generation = S().generation;
      return OpenReward(params, [tag, next, generation](bool ok) {
        // An assignment, not an "or": the flag holds the answer of the last popup that sets it, so
        // a cancel here replaces a use noted earlier in the chain. The changers are credited
        // either way.
        if (generation == S().generation) S().isUsing = ok;
        WithRecord(tag, [](ProvideControl::Provide& rec) {
          if (rec.ThemeChanger > 0) UserControl::SetThemeChanger(UserControl::ThemeChanger() + rec.ThemeChanger);
          rec.ThemeChanger = 0;
        });
        next();
      });
    }
    case T::SelectCard:
      if (r.SelectCardCount < 1) return next();
      return OpenSelectCards(p, tag, 0);
    case T::MaterialCard:
      if (r.MaterialCardSheet.empty()) return next();
      {
        const auto& first = r.MaterialCardSheet.front();
        // The info is keyed by the id of the sheet's first card, or by the sheet's own code when
        // it holds no cards. OpenMaterialCards repeats the lookup, as it is also entered again
        // after each close.
        auto info = r.MaterialCardInfoSheet.find(first.CardItems.empty() ? first.code : first.CardItems.front()->CardID());
        if (info == r.MaterialCardInfoSheet.end() || info->second.count < 1) return next();
      }
      return OpenMaterialCards(p, tag);
    case T::JumpUpTicket: {
      if (r.JumpUpTicketCount < 1) return next();
      auto params = BaseParams(p, RT::JumpUpTicket, r.JumpUpTicketCount);
      params->btnCancelText = Text(21700003);
      params->btnUseText = Text(21700013);
      return OpenReward(params, [next](bool) { next(); });
    }
    case T::Profile:
      if (r.ProfileCount < 1) return next();
      return OpenProfiles(p, tag);
    case T::PointRewardSelect:
      if (r.PointRewardSelect.empty()) return next();
      return OpenPointRewardSelects(tag);
    case T::All: return next();  // never queued itself
  }
  // Reached by a type value that matches no case; the chain moves on instead of leaving its caller
  // waiting.
  next();
}

// Shows the tickets from `index` on, one popup per entry and not per ticket, as the count is the
// popup's value. With entries of codes 2 and 7, the first opens a popup; its close comes back with
// index 1, code 7 is skipped, and the loop runs out into the next queued kind.
void OpenSelectCards(const ProvideControl::Param& p, const std::string& tag, size_t index) {
  ProvideControl::Provide* r = RecordOf(tag);
  for (; r && index < r->SelectCardSheet.size(); ++index) {
    const ConsumableItemCount& entry = r->SelectCardSheet[index];
    if (entry.code < 0 || entry.code > 4 || entry.count < 1) continue;
    auto params = BaseParams(p, RewardPopup::TYPE::SelectCard, static_cast<int32_t>(entry.count));
    // A ticket missing from the table still gets its popup, just without an image path.
    if (const SelectCardControlData* ticket = SelectCardControl::Find(entry.paymentCategory, entry.code))
      params->itemPath = ticket->ProductImagePath();
    params->btnCancelText = Text(21700003);
    params->btnUseText = Text(21700013);
    const int64_t generation = S().generation;
    // Next cannot be used here, since it moves to the next queued kind and not to the next entry;
    // the flag and the generation give the same once-per-chain guard.
    auto fired = std::make_shared<bool>(false);
    return OpenReward(params, [p, tag, index, generation, fired](bool ok) {
      if (*fired || generation != S().generation) return;
      *fired = true;
      S().isUsing = ok;
      OpenSelectCards(p, tag, index + 1);
    });
  }
  // Reached when the sheet is used up or the record is gone; the step is created and run at once.
  Next(tag)();
}

// Shows the front sheet and consumes the list from the front, one popup per material kind.
void OpenMaterialCards(const ProvideControl::Param& p, const std::string& tag) {
  ProvideControl::Provide* r = RecordOf(tag);
  auto done = [tag] {
    // Both counters are reset before the chain moves on, so a later run does not start from this
    // one's counts.
    S().materialOpenCount = 0;
    S().materialTypeCount = 0;
    Next(tag)();
  };
  if (!r || r->MaterialCardSheet.empty()) return done();
  const auto& first = r->MaterialCardSheet.front();
  const int16_t code = first.CardItems.empty() ? first.code : first.CardItems.front()->CardID();
  auto info = r->MaterialCardInfoSheet.find(code);
  if (info == r->MaterialCardInfoSheet.end() || info->second.count < 1) return done();
  auto params = BaseParams(p, RewardPopup::TYPE::MaterialCard, info->second.count);
  params->itemPath = info->second.path;
  params->btnCancelText = Text(21700003);
  params->btnUseText = Text(21700013);
  const int64_t generation = S().generation;
  auto fired = std::make_shared<bool>(false);
  OpenReward(params, [p, tag, generation, fired, done](bool ok) {
    if (*fired || generation != S().generation) return;
    *fired = true;
    S().isUsing = ok;
    ProvideControl::Provide* rec = RecordOf(tag);
    // With a type count of 2, the first close sees 0 < 1, erases the front sheet and opens the
    // second; the second close sees 1 < 1 fail and ends. The last sheet therefore stays in the
    // record.
    if (rec && S().materialOpenCount < S().materialTypeCount - 1 && !rec->MaterialCardSheet.empty()) {
      rec->MaterialCardSheet.erase(rec->MaterialCardSheet.begin());
      ++S().materialOpenCount;
      if (!rec->MaterialCardSheet.empty()) return OpenMaterialCards(p, tag);
    }
    done();
  });
}

// One popup per sheet, each showing the pictures of the front sheet's profiles. It ends when
// either the count or the list runs out.
void OpenProfiles(const ProvideControl::Param& p, const std::string& tag) {
  ProvideControl::Provide* r = RecordOf(tag);
  if (!r || r->ProfileCount < 1 || r->ProfileSheet.empty()) return Next(tag)();
  auto params = BaseParams(p, RewardPopup::TYPE::Profile, 0);
  params->message.clear();
  params->profileMsg = Text(70001001);
  // Codes missing from the profile table are left out of the picture list.
  for (const ProfileContext& profile : r->ProfileSheet.front())
    if (const auto* entry = ProfileControl::Find(profile.profileCode))
      params->profileList.push_back(entry->ProfileImagePath());
  const int64_t generation = S().generation;
  auto fired = std::make_shared<bool>(false);
  // The pictures are in memory before the popup shows them.
  LoadingIndicator::Active();
  MusicDownload::PreloadTextureList(params->profileList, [params, p, tag, generation, fired] {
    // Completed before the generation check, so a chain replaced during loading still switches its
    // indicator off.
    LoadingIndicator::Complete();
    if (generation != S().generation) return;
    OpenReward(params, [p, tag, generation, fired](bool) {
      if (*fired || generation != S().generation) return;
      *fired = true;
      if (ProvideControl::Provide* rec = RecordOf(tag)) {
        // Count and list shrink before the call below; otherwise the same sheet would be shown
        // again.
        --rec->ProfileCount;
        if (!rec->ProfileSheet.empty()) rec->ProfileSheet.erase(rec->ProfileSheet.begin());
      }
      OpenProfiles(p, tag);
    });
  });
}

// One card choice per entry, each opened when the one before has closed.
void OpenPointRewardSelects(const std::string& tag) {
  ProvideControl::Provide* r = RecordOf(tag);
  if (!r || r->PointRewardSelect.empty()) return Next(tag)();
  const int64_t generation = S().generation;
  // The popup is not told which entry it serves. The front entry is removed once it has answered,
  // and the recursion ends when the list is empty.
  PointRewardAssist::OpenPointRewardSelectPopup([tag, generation] {
    if (generation != S().generation) return;
    if (ProvideControl::Provide* rec = RecordOf(tag))
      if (!rec->PointRewardSelect.empty()) rec->PointRewardSelect.erase(rec->PointRewardSelect.begin());
    OpenPointRewardSelects(tag);
  });
}

}  // namespace

// Queues one kind, or expands All into its single kinds. Nothing opens until Open runs, so several
// params can be lined up first.
void ProvideControl::AddParams(Param p) {
  if (p.btnOkText.empty()) p.btnOkText = p.okText;
  if (p.type != TYPE::All) {
    S().queue.push_back(std::move(p));
    return;
  }
  // The numeric order of TYPE fixes the popup order, and values outside 1 to 13 are not expanded,
  // so renumbering the enum changes what All shows. Grade-up is always on and the ad off here,
  // whatever the given param says.
  for (int32_t k = 1; k <= 13; ++k)
    S().queue.push_back(Param(static_cast<TYPE>(k), p.icon, p.title, p.message, p.btnOkText, p.isStore, true, false));
}

void ProvideControl::Open(Param p, std::function<void(bool)> callback, const std::string& tag) {
  // Tested before AddParams so that a refused call leaves nothing in the queue for a later chain.
  if (!S().opened) {
    Ext::DebugX::LogWarning("ProvideControl.Open: delivery is closed; the chain answers false");
    if (callback) callback(false);
    return;
  }
  AddParams(std::move(p));
  Open(std::move(callback), tag);
}

// Runs whatever AddParams has queued. Without new mail the first popup may open, or the callback
// may even run, before this returns.
void ProvideControl::Open(std::function<void(bool)> callback, const std::string& tag) {
  if (!S().opened) {
    Ext::DebugX::LogWarning("ProvideControl.Open: delivery is closed; the chain answers false");
    if (callback) callback(false);
    return;
  }
  // An earlier chain still waiting is completed first with false.
  if (auto earlier = std::move(S().callback)) {
    S().callback = nullptr;
    earlier(false);
  }
  // Callbacks of the earlier chain hold the old number, so from here on their closes no longer
  // move the queue.
  ++S().generation;
  S().callback = std::move(callback);
  // Cleared so that a use noted in the earlier chain does not show up in this one's answer.
  S().isUsing = false;
  if (!Client::isNewMessage()) return OpenPopup(tag);
  LoadingIndicator::Active();
  const int64_t generation = S().generation;
  MessageControl::GetMessageList(true, [tag, generation](int32_t code) {
    // Comes before the generation check, so the indicator ends even when another chain has taken
    // over.
    LoadingIndicator::Complete();
    if (generation != S().generation) return;
    if (code != ResponseCode::OK) {
      // The chain goes on without the notice rather than leaving its caller waiting.
      Ext::DebugX::LogWarning("ProvideControl.Open: the mail refresh failed with " + std::to_string(code));
      // With the flag down, CloseCards goes straight to the grade-up popup instead of showing the
      // inventory-full popup first.
      MessageControl::SetIsNewInventoryFullMessage(false);
    }
    OpenPopup(tag);
  });
}

// Takes one param per call; an empty queue ends the chain.
void ProvideControl::OpenPopup(const std::string& tag) {
  if (!S().queue.empty()) {
    if (Provide* r = RecordOf(tag)) {
      // Moved out and popped before OpenKind, which can come back here in the same call when the
      // kind has nothing to show. The local copy stays valid through that.
      Param p = std::move(S().queue.front());
      S().queue.pop_front();
      return OpenKind(p, tag, *r);
    }
    // The remaining kinds would find no record either; left in the queue they would run in the
    // next chain.
    S().queue.clear();
    S().materialTypeCount = 0;
  }
  Finish();
}

int32_t ProvideControl::QueuedCount() { return static_cast<int32_t>(S().queue.size()); }
// Reads the waiting callback, so it is already false while Finish calls that callback, and a chain
// opened without one does not count as running.
bool ProvideControl::IsRunning() { return static_cast<bool>(S().callback); }

// ---- the card reveal sequence

void ProvideControl::SetCardRevealOpener(CardRevealOpener opener) { S().cardReveal = std::move(opener); }

// Chooses the reveal's presentation from the payment category; the listed cases win over the
// premium test below.
ProvideControl::CardReveal::ItemType ProvideControl::ItemTypeOf(PaymentCategory kind) {
  using IT = CardReveal::ItemType;
  switch (kind) {
    case PaymentCategory::CARD_PACK_NORMAL:
    case PaymentCategory::CARD_PACK_MATERIAL: return IT::Normal;
    case PaymentCategory::CARD_PACK_SPECIAL:
    case PaymentCategory::CARD_PACK_EVENT:
    case PaymentCategory::SELECT_CARD_SELECTED:
    case PaymentCategory::SELECT_ARTIST_CARD_SELECTED:
    case PaymentCategory::SELECT_GROUP_CARD_SELECTED: return IT::One;
    default: break;
  }
  // Premium packs are recognised by the payment table's own test, and a category that nothing
  // recognises is shown as One.
  return PaymentCategoryControl::PaymentCard::IsPaymentTypePremiumCardPack(kind) ? IT::Premium : IT::One;
}

namespace {

using CT = ProvideControl::CARD_TYPE;

// Points into the record, so it is valid no longer than the record's list is. Null marks a step
// without a sheet.
std::vector<ProvideControl::CardRaw>* SheetOf(ProvideControl::Provide& r, CT step) {
  switch (step) {
    case CT::Pack: return &r.CardPack;
    case CT::Normal: return &r.NormalCardSheet;
    case CT::Premium: return &r.PremiumCardSheet;
    case CT::Super: return &r.SuperCardSheet;
    case CT::Special: return &r.SpecialCardSheet;
    case CT::Event: return &r.EventCardSheet;
    default: return nullptr;
  }
}

// Ends the card sequence: the inventory-full popup first if flagged, then the grade-up popup,
// whose close runs the next queued kind.
void CloseCards(const std::string& tag, const ProvideControl::Param& p) {
  const int64_t generation = S().generation;
  if (MessageControl::IsNewInventoryFullMessage()) {
    auto fired = std::make_shared<bool>(false);
    ViewControl::OpenInventoryFullPopup([tag, p, generation, fired] {
      if (*fired || generation != S().generation) return;
      *fired = true;
      // Lowered before the call below, which then skips this branch; left up, the same popup would
      // open again and again.
      MessageControl::SetIsNewInventoryFullMessage(false);
      CloseCards(tag, p);
    });
    return;
  }
  const auto next = Next(tag);
  ViewControl::OpenCardBookGradeupPopup([next] { next(); }, p.gradeUp);
}

// Declared ahead because Reveal and RevealNext call each other.
void Reveal(const std::string& tag, const ProvideControl::Param& p, CT step, size_t index);

// Finds the next entry to show: the given index of this step's sheet, or else the start of the
// next sheet. After a pack sheet of 2 entries, index 2 fails the test and the search goes on at
// Normal, index 0.
void RevealNext(const std::string& tag, const ProvideControl::Param& p, CT step, size_t index) {
  ProvideControl::Provide* r = RecordOf(tag);
  std::vector<ProvideControl::CardRaw>* list = r ? SheetOf(*r, step) : nullptr;
  if (list && index < list->size()) return Reveal(tag, p, step, index);
  // A lost record or an unknown step ends the sequence too, so the chain goes on.
  if (step == CT::Event || !list) return CloseCards(tag, p);
  // Counting up relies on the CARD_TYPE values running without gaps from Pack to Event, with Event
  // last.
  RevealNext(tag, p, static_cast<CT>(static_cast<int32_t>(step) + 1), 0);
}

// RevealNext has already checked the record, the sheet and the index, so they are used here
// without tests.
void Reveal(const std::string& tag, const ProvideControl::Param& p, CT step, size_t index) {
  ProvideControl::Provide* r = RecordOf(tag);
  // A copy, because the preload, the popup and the equip step use it after this call, when the
  // record may have changed.
  const ProvideControl::CardRaw entry = (*SheetOf(*r, step))[index];
  ProvideControl::CardReveal reveal;
  reveal.icon = p.icon;
  reveal.title = p.title;
  reveal.message = p.message;
  reveal.cards = entry.CardItems;
  reveal.kind = entry.PaymentCat;
  reveal.iconPath = entry.iconPath;
  reveal.isMaterialCard = entry.PaymentCat == PaymentCategory::CARD_PACK_MATERIAL;
  reveal.itemType = ProvideControl::ItemTypeOf(entry.PaymentCat);
  const bool pack = step == CT::Pack;
  if (pack) {
    // The order of a pack's views carries no meaning: shuffled from the
    // engine's seedable source so that a seeded run repeats it.
    auto& cards = reveal.cards;
    // Swaps from the back: with 3 cards, slot 2 trades with one of slots 0 to 2, then slot 1 with
    // slot 0 or 1. It works on the reveal's copy, so entry.CardItems keeps its order for
    // equipping.
    for (size_t i = cards.size(); i > 1; --i)
      std::swap(cards[i - 1], cards[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(i)))]);
  }
  // For this tutorial pack the cards are equipped before the reveal opens, not after the player's
  // answer.
  reveal.preEquip = pack && tag.find("tutorialNormalCardPack30") != std::string::npos;
  const int64_t generation = S().generation;
  // Continues with the following entry of the same sheet, unless another chain has taken over
  // meanwhile.
  auto go_on = [tag, p, step, index, generation] {
    if (generation != S().generation) return;
    RevealNext(tag, p, step, index + 1);
  };
  auto open = [reveal, entry, go_on, generation] {
    auto fired = std::make_shared<bool>(false);
    auto answered = [entry, go_on, fired, preEquip = reveal.preEquip](bool isEquip) {
      if (*fired) return;
      *fired = true;
      // Cards equipped beforehand are not equipped a second time. Otherwise the sequence waits for
      // the equip step, which is handed go_on to continue with.
      if (isEquip && !preEquip) return InventoryControl::AutoEquipCard(entry.CardItems, go_on);
      go_on();
    };
    // Checked again here, as equipping and preloading may end after the chain was replaced.
    if (generation != S().generation) return;
    if (S().cardReveal) return S().cardReveal(reveal, answered);
    // With no opener registered the reveal counts as answered without equipping, so the chain does
    // not wait for a popup that never comes.
    answered(false);
  };
  // The cards' large pictures are in memory before the popup shows them,
  // with the loading indicator on meanwhile.
  auto preloadThenOpen = [cards = reveal.cards, open] {
    InventoryControl::PathList paths;
    for (const auto& card : cards)
      if (card) card->ExtractLargeImagePath(paths);
    LoadingIndicator::Active();
    MusicDownload::PreloadTextureList(std::move(paths), [open] {
      LoadingIndicator::Complete();
      open();
    });
  };
  // The preload is handed over as the continuation, so it starts after the equip step and the
  // reveal opens last.
  if (reveal.preEquip) return InventoryControl::AutoEquipCard(entry.CardItems, preloadThenOpen);
  preloadThenOpen();
}

}  // namespace

void ProvideControl::OpenCard(const std::string& tag, const Param& param, CARD_TYPE step) {
  // A step past Event has no sheet left and goes straight to the closing popups.
  if (static_cast<int32_t>(step) > static_cast<int32_t>(CT::Event)) return CloseCards(tag, param);
  RevealNext(tag, param, step, 0);
}

}  // namespace gn
