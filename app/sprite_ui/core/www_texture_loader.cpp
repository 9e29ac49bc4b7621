/*
 * Connects the kit's texture requests to WWWFile loads. Register installs Load, which starts a
 * WWWFile load for a request and returns a handle that can be polled or cancelled. When the load
 * ends, its result is reduced to a success flag and a texture for the kit's answer.
 */
#include "app/sprite_ui/core/www_texture_loader.h"

#include <memory>
#include <optional>
#include <string>

#include "app/sprite_ui/core/ui_widget_extension.h"
#include "data/cdn/www_file.h"

namespace gn {
namespace {

using Kit = UIWidgetExtension;

// A running WWWFile load as the kit sees it.
class WWWLoadHandle final : public Kit::LoadHandle {
 public:
  void Set(WWWFile::ResultPtr result) { result_ = std::move(result); }
  // Until Set has stored a result, the handle counts as not done and Cancel does nothing.
  bool IsDone() const override { return result_ && result_->data() && result_->data()->IsDone; }
  void Cancel() override {
    if (result_) result_->Cancel();
  }

 private:
  WWWFile::ResultPtr result_;
};

// Turns an empty text into "not given", the form in which WWWFile takes an optional path or
// version.
std::optional<std::string> Given(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

Kit::LoadHandlePtr Load(const Kit::TextureRequest& request, Kit::LoadAnswer answer) {
  auto handle = std::make_shared<WWWLoadHandle>();
  WWWFile::LocationList locations{WWWFile::Location::CreateAuto(request.filePath, request.url, Given(request.version))};
  // The memory key is the address, as for every picture of the game.
  handle->Set(WWWFile::LoadFrom_Ram_or_File_or_Location(
      WWWFile::TYPE::Texture, request.url, Given(request.filePath), Given(request.version), std::move(locations),
      request.options, WWWFile::ORDER::Default, [answer = std::move(answer)](const WWWFile::ResultPtr& r) {
        const WWWFile::DataPtr& data = r ? r->data() : nullptr;
        // A load that succeeded but holds no texture is answered as a failure, so a true answer
        // always comes with a picture.
        const bool ok = data && data->IsSucceed && data->Texture() != nullptr;
        answer(ok, ok ? data->Texture() : nullptr);
      }));
  return handle;
}

}  // namespace

void WWWTextureLoader::Register() { Kit::SetLoader(&Load); }
void WWWTextureLoader::Unregister() { Kit::SetLoader(nullptr); }

}  // namespace gn
