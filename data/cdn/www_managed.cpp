#include "data/cdn/www_managed.h"

#include "engine/render/texture.h"

namespace gn {

namespace {

std::map<const void*, WWWFile::ResultPtr>& Handling() {
  static std::map<const void*, WWWFile::ResultPtr> map;
  return map;
}

// An earlier load of the target is cancelled and forgotten.
void CancelEarlier(const void* target) {
  auto& handling = Handling();
  if (auto it = handling.find(target); it != handling.end()) {
    WWWFile::ResultPtr earlier = std::move(it->second);
    handling.erase(it);
    if (earlier) earlier->Cancel();
  }
}

// Puts a finished load into the widget: its texture, or the stand-in texture
// of a failed load (none loaded); without a stand-in a failure is only
// reported.
void Show(ICdnTextureTarget& widget, const WWWFile::TexturePtr& loaded, bool succeeded,
          const WWWFile::TexturePtr& emptyTexture, const WWWManaged::HandleResult& handleResult, bool autoSize,
          bool autoEnabled, const WWWManaged::OnPostProcess& processing) {
  WWWFile::TexturePtr texture = succeeded ? loaded : nullptr;
  if (!succeeded) {
    if (!emptyTexture) {
      if (handleResult) handleResult(false, nullptr);
      return;
    }
    texture = emptyTexture;
  }
  if (processing) texture = processing(texture);
  widget.SetTexture(texture);
  if (texture && autoSize) widget.SetNativeSize(texture->width(), texture->height());
  if (autoEnabled) widget.SetEnabled(true);
  widget.SetLocalZ(1);
  widget.SetLocalZ(0);
  if (handleResult) handleResult(true, texture);
}
void Show(ICdnTextureTarget& widget, const WWWFile::Data& data, const WWWFile::TexturePtr& emptyTexture,
          const WWWManaged::HandleResult& handleResult, bool autoSize, bool autoEnabled,
          const WWWManaged::OnPostProcess& processing) {
  Show(widget, data.IsSucceed ? data.Texture() : nullptr, data.IsSucceed, emptyTexture, handleResult, autoSize,
       autoEnabled, processing);
}

}  // namespace

bool WWWManaged::IsHandling(const void* target) { return Handling().count(target) != 0; }

WWWFile::ResultPtr WWWManaged::Load(const void* target, WWWFile::TYPE type, const WWWFile::DownloadPath* path,
                                    WWWFile::OnResultCallback callback) {
  CancelEarlier(target);
  auto& handling = Handling();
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
  // A picture already in memory is shown at once, as its load would show it
  // from the memory cache, but without a handle, a callback or copies of the
  // path: a recycled list cell redraws without allocating.
  // No path has nothing to load: it fails at once, as its load would a frame
  // later (the stand-in texture, or the failure reported).
  CancelEarlier(target.get());
  if (path == nullptr) {
    Show(*target, nullptr, false, emptyTexture, handleResult, autoSize, autoEnabled, processing);
    return nullptr;
  }
  if (WWWFile::DataPtr cached = WWWFile::FindDoneInRam(path->UnsafeAccess_Url())) {
    if (!cached->IsCanceled) Show(*target, *cached, emptyTexture, handleResult, autoSize, autoEnabled, processing);
    return nullptr;
  }
  std::weak_ptr<ICdnTextureTarget> weak = target;
  return Load(target.get(), WWWFile::TYPE::Texture, path,
              [weak, emptyTexture = std::move(emptyTexture), handleResult = std::move(handleResult), autoSize,
               autoEnabled, processing = std::move(processing)](const WWWFile::ResultPtr& result) {
                std::shared_ptr<ICdnTextureTarget> widget = weak.lock();
                const WWWFile::DataPtr& data = result->data();
                if (!data || data->IsCanceled || !widget || widget->IsDestroyed() || !result->IsNotCanceled()) return;
                Show(*widget, *data, emptyTexture, handleResult, autoSize, autoEnabled, processing);
              });
}

}  // namespace gn
