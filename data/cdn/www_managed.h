#pragma once
// At most one CDN load per display target, and CDN textures put into image
// widgets. A new load for a target cancels the target's earlier one, so a
// recycled list cell never shows the picture of the row it showed before.

#include <functional>
#include <map>
#include <memory>

#include "data/cdn/download_path.h"
#include "data/cdn/www_file.h"

namespace gn {

// The image widget side of a CDN texture.
class ICdnTextureTarget {
 public:
  virtual ~ICdnTextureTarget() = default;
  virtual bool IsDestroyed() const = 0;
  virtual void SetTexture(const WWWFile::TexturePtr& texture) = 0;
  // Sizes the widget to the texture's own size.
  virtual void SetNativeSize(int width, int height) = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void SetLocalZ(float z) = 0;
};

class WWWManaged {
 public:
  using OnPostProcess = std::function<WWWFile::TexturePtr(const WWWFile::TexturePtr&)>;
  using HandleResult = std::function<void(bool ok, const WWWFile::TexturePtr& texture)>;

  // Loads the path for the target, keyed in the RAM cache by its url; an
  // earlier load of the same target is cancelled first.
  static WWWFile::ResultPtr Load(const void* target, WWWFile::TYPE type, const WWWFile::DownloadPath* path,
                                 WWWFile::OnResultCallback callback);
  // Shows the texture of the path in the widget and answers the load's
  // handle; none for an absent or destroyed widget, and none when the answer
  // comes before this returns: for no path (a failure) and for a picture the
  // memory cache holds already (neither allocates).
  static WWWFile::ResultPtr SetCdnTexture(const std::shared_ptr<ICdnTextureTarget>& target,
                                          const WWWFile::DownloadPath* path, WWWFile::TexturePtr emptyTexture,
                                          HandleResult handleResult, bool autoSize, bool autoEnabled,
                                          OnPostProcess processing);
  // Whether a load is being followed for the target (tests).
  static bool IsHandling(const void* target);
};

}  // namespace gn
