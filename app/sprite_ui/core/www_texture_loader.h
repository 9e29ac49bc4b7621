#pragma once
// The kit's texture loader over the CDN file loader: texture widgets filled
// with UIWidgetExtension::SetTexture load their pictures through WWWFile (its
// memory cache, the versioned file cache and the CDN). The framework layer
// registers it when it opens the CDN loader, and takes it back when it
// terminates it.

namespace gn {

class WWWTextureLoader {
 public:
  static void Register();
  static void Unregister();
};

}  // namespace gn
