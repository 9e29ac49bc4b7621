#pragma once
// The receiver of links from outside the game, on the kept scene object
// "URLSchemeReceiver": the last launch link and the last announcement link,
// each kept until the game has used it. The platform delivers links as the
// native message "Receive" to this object.

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace gn {

class URLSchemeReceiver : public engine::ComponentOf<URLSchemeReceiver> {
 public:
  static constexpr const char* kObjectName = "URLSchemeReceiver";
  // The receiver, made (and kept across scene loads) on first use.
  static URLSchemeReceiver* Instance();
  // The announcement marker: the package id as a scheme, then "://XXXXXX_".
  static std::string AnnouncementMarker();

  // A link holding the announcement marker goes, without the marker, to
  // strAnnounceReceived; any other link to received.
  void Receive(std::string_view url);
  void URLSchemeReceivedClear() { received.clear(); }
  void AnnouneQuilClear() { strAnnounceReceived.clear(); }

  // Whether the link is one this receiver holds (it came from another app).
  bool IsOutsideLink(std::string_view url) const {
    return !url.empty() && (url == received || url == strAnnounceReceived);
  }

  bool OnMessage(std::string_view method, std::string_view value) override;

  std::string received;
  std::string strAnnounceReceived;
};

}  // namespace gn
