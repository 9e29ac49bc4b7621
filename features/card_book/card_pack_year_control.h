#pragma once
// The yearly card packs, as far as the membership popups use them: a pack's
// record by code, its name's locale code and its icon picture for a pack size.

#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/records/catalogue_records.h"

namespace gn {

class CardPackYearControl {
 public:
  class Data {
   public:
    explicit Data(std::shared_ptr<const CardPackYearData> model) : model_(std::move(model)) {}
    // The locale code of the name, as text.
    const std::string& Name() const { return model_->name; }
    // Empty without icons; otherwise icon 0, except for a yearly pack, where
    // 10 cards take icon 1 and 30 icon 2 when the list is long enough.
    std::string GetIconPath(int32_t count) const;
    const CardPackYearData& model() const { return *model_; }

   private:
    std::shared_ptr<const CardPackYearData> model_;
  };

  // None when the table is closed or holds no such code.
  static std::optional<Data> Find(int32_t code);
};

}  // namespace gn
