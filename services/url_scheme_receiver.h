#pragma once
// The receiver of links from outside the game, on the kept scene object
// "URLSchemeReceiver": the last launch link and the last announcement link,
// each kept until the game has used it.

#include <string>

#include "engine/core/component.h"

namespace gn {

class URLSchemeReceiver : public engine::ComponentOf<URLSchemeReceiver> {
 public:
  static constexpr const char* kObjectName = "URLSchemeReceiver";
  // The receiver, made (and kept across scene loads) on first use.
  static URLSchemeReceiver* Instance();

  void URLSchemeReceivedClear() { received.clear(); }
  void AnnouneQuilClear() { strAnnounceReceived.clear(); }

  std::string received;
  std::string strAnnounceReceived;
};

}  // namespace gn
