#include "data/cdn/www_managed.h"

#include "engine/render/texture.h"

namespace gn {

namespace {

std::map<const void*, WWWFile::ResultPtr>& Handling() {
  static std::map<const void*, WWWFile::ResultPtr> map;
  return map;
}

}  // namespace

bool WWWManaged::IsHandling(const void* target) { return Handling().count(target) != 0; }

WWWFile::ResultPtr WWWManaged::Load(const void* target, WWWFile::TYPE type, const WWWFile::DownloadPath* path,
                                    WWWFile::OnResultCallback callback) {
  auto& handling = Handling();
  if (auto it = handling.find(target); it != handling.end()) {
    WWWFile::ResultPtr earlier = std::move(it->second);
    handling.erase(it);
    if (earlier) earlier->Cancel();
  }
  handling[target] = nullptr;
  using Ext = WWWFile_DownloadPathExternalInterface;
  WWWFile::ResultPtr result = WWWFile::LoadFrom_Ram_or_File_or_Location(
      type, Ext::Url(path), Ext::FilePath(path), Ext::Version(path), Ext::Locations(path), WWWFile::OPTION_AUTO_DELETE,
      WWWFile::ORDER::Default, [target, callback = std::move(callback)](const WWWFile::ResultPtr& done) {
        if (!callback) return;
        callback(done);
        // Only this load's entry goes: a later load of the target keeps its own.
        auto& map = Handling();
        if (auto it = map.find(target); it != map.end() && (!it->second || it->second == done)) map.erase(it);
      });
  if (auto it = handling.find(target); it != handling.end()) it->second = result;
  return result;
}

WWWFile::ResultPtr WWWManaged::SetCdnTexture(const std::shared_ptr<ICdnTextureTarget>& target,
                                             const WWWFile::DownloadPath* path, WWWFile::TexturePtr emptyTexture,
                                             HandleResult handleResult, bool autoSize, bool autoEnabled,
                                             OnPostProcess processing) {
  if (!target || target->IsDestroyed()) return nullptr;
  if (autoEnabled) target->SetEnabled(false);
  std::weak_ptr<ICdnTextureTarget> weak = target;
  return Load(target.get(), WWWFile::TYPE::Texture, path,
              [weak, emptyTexture = std::move(emptyTexture), handleResult = std::move(handleResult), autoSize,
               autoEnabled, processing = std::move(processing)](const WWWFile::ResultPtr& result) {
                std::shared_ptr<ICdnTextureTarget> widget = weak.lock();
                const WWWFile::DataPtr& data = result->data();
                if (!data || data->IsCanceled || !widget || widget->IsDestroyed() || !result->IsNotCanceled()) return;
                WWWFile::TexturePtr texture = data->IsSucceed ? data->Texture() : nullptr;
                if (!data->IsSucceed) {
                  if (!emptyTexture) {
                    if (handleResult) handleResult(false, nullptr);
                    return;
                  }
                  texture = emptyTexture;
                }
                if (processing) texture = processing(texture);
                widget->SetTexture(texture);
                if (texture && autoSize) widget->SetNativeSize(texture->width(), texture->height());
                if (autoEnabled) widget->SetEnabled(true);
                widget->SetLocalZ(1);
                widget->SetLocalZ(0);
                if (handleResult) handleResult(true, texture);
              });
}

}  // namespace gn
