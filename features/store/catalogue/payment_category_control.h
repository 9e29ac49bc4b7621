#pragma once
// The rules on item kinds that the store, rewards, mail, the card book and
// the arena share: which kinds are card packs (premium, yearly) or shown as
// cards, which currency a kind stands for, the caps of the currency counters,
// and the icons and sprites of the currencies. Pure functions and constants.

#include <cstdint>
#include <memory>

#include "client/model/payment_category.h"
#include "data/cdn/download_path.h"
#include "engine/render/sprite.h"

namespace gn {

class PaymentCategoryControl {
 public:
  class PaymentCard {
   public:
    static constexpr int32_t CARD_PACK_PREMIUM = 1;
    static constexpr int32_t CARD_PACK_YEAR_2015 = 18;
    static constexpr int32_t CARD_PACK_YEAR_2018 = 21;
    static constexpr int32_t CARD_PACK_PREMIUM_5 = 29;
    static constexpr int32_t CARD_PACK_PREMIUM_10 = 30;
    static constexpr int32_t CARD_PACK_PREMIUM_30 = 31;
    static constexpr int32_t CARD_PACK_YEAR_2019 = 39;
    static constexpr int32_t CARD_PACK_YEAR_2030 = 50;

    static bool IsPaymentTypeCardPack(PaymentCategory category);
    static bool IsPaymentTypeCard(PaymentCategory category);
    static bool IsPaymentTypePremiumCardPack(PaymentCategory category);
    static bool IsCardPackPremium(PaymentCategory category);
    static bool IsCardPackYear(PaymentCategory category);
  };

  class PaymentCash {
   public:
    enum class TYPE : int32_t { Diamond = 0, RhythmPoint = 1, Headphone = 2, VintreCoin = 3, ArenaCoin = 4, Mic = 5, NONE = 6 };
    struct Max {
      static constexpr int32_t DIAMOND = 9999999;
      static constexpr int32_t RHYTHMPOINT = 999999999;
      static constexpr int32_t HEADPHONE = 99999;
      static constexpr int32_t VINTRECOIN = 9999999;
      static constexpr int32_t ARENACOIN = 9999999;
      static constexpr int32_t SELECT_CARD = 999;
    };
    enum class Cash_Size_Type : int32_t { SIZE_190X201 = 0, SIZE_80X80 = 1, SIZE_50x50 = 2, SIZE_42x37 = 3, SIZE_34x34 = 4 };
    enum class ExtraResourceCashType : int32_t {
      Mic_34x34 = 600,
      NONE = 601,
      Mic_50x50 = 601,
      ArenaCoin_34x34 = 602,
      ArenaCoin_50x50 = 603,
      RhythmPoint_50x50 = 604,
      Diamond_50x50 = 605,
      Headphone_50x50 = 606,
      VintreCoin_50x50 = 607,
      RhythmPoint_42x37 = 700,
      Diamond_42x37 = 701,
      VintreCoin_42x37 = 702,
      Headphone_42x37 = 703,
      Diamond_190x201 = 201,
      RhythmPoint_190x201 = 202,
      VintreCoin_190x201 = 221,
      Diamond_80x80 = 222,
      RhythmPoint_80x80 = 223,
      Headphone_80x80 = 224,
      VintreCoin_80x80 = 225,
    };

    static TYPE GetPaymentCashType(PaymentCategory category);
    static bool IsPaymentDiamond(PaymentCategory category);
    static bool IsPaymentRhythmPoint(PaymentCategory category);
    static bool IsPaymentHeadphone(PaymentCategory category);
    static bool IsPaymentVintreCoin(PaymentCategory category);
    static bool IsPaymentArenaCoin(PaymentCategory category);
    static bool IsPaymentMic(PaymentCategory category);

    // NONE for an empty cell of the icon table or a size outside it.
    static ExtraResourceCashType Get_TYPE_EXTRA_Diamond(Cash_Size_Type size);
    static ExtraResourceCashType Get_TYPE_EXTRA_RhythmPoint(Cash_Size_Type size);
    static ExtraResourceCashType Get_TYPE_EXTRA_Headphone(Cash_Size_Type size);
    static ExtraResourceCashType Get_TYPE_EXTRA_VintreCoin(Cash_Size_Type size);
    static ExtraResourceCashType Get_TYPE_EXTRA_ArenaCoin(Cash_Size_Type size);
    static ExtraResourceCashType Get_TYPE_EXTRA_Mic(Cash_Size_Type size);
    // The icon code of a currency at a size; NONE for NONE and out-of-range values.
    static ExtraResourceCashType GetExtraResourceCashType(TYPE cashType, Cash_Size_Type size);

    // None for NONE or a code the extra resources lack.
    static std::shared_ptr<WWWFile::DownloadPath> GetCashExtraResourcePath(ExtraResourceCashType code);
    static std::shared_ptr<WWWFile::DownloadPath> GetCashExtraResourcePath(TYPE cashType, Cash_Size_Type size);

    // The currency sprite of the pop-up root; none without a root or sprite.
    static std::shared_ptr<engine::Sprite> GetSprite(TYPE cashType);
    static std::shared_ptr<engine::Sprite> GetSprite(PaymentCategory category);
  };
};

}  // namespace gn
