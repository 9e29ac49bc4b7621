/*
 * Keeps the latest outside links on one named scene object that is found or made on demand. A
 * platform message passes through OnMessage to Receive, which uses the announcement marker to
 * choose one of two fields. A link stays there until it is cleared or a later link of the same
 * kind replaces it.
 */
#include "services/uri/url_scheme_receiver.h"

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "foundation/debug_x.h"
#include "foundation/project_info.h"
#include "foundation/uri_helpers.h"

namespace gn {

URLSchemeReceiver* URLSchemeReceiver::Instance() {
  if (engine::GameObject* object = engine::GameObject::Find(kObjectName)) {
    if (auto* receiver = object->GetComponent<URLSchemeReceiver>()) return receiver;
    return object->AddComponent<URLSchemeReceiver>();
  }
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  engine::Object::DontDestroyOnLoad(object);
  return object->AddComponent<URLSchemeReceiver>();
}

std::string URLSchemeReceiver::AnnouncementMarker() {
  return std::string(ProjectInfo::ETCInfo::GetPackageName()) + "://XXXXXX_";
}

void URLSchemeReceiver::Receive(std::string_view url) {
  // The query may carry personal data: only the head is logged.
  Ext::DebugX::Log("URLSchemeReceiver: received " + Ext::String::UriQuery::ExtractHeadText(url));
  const std::string marker = AnnouncementMarker();
  if (const size_t at = url.find(marker); at != std::string_view::npos) {
    std::string rest(url);
    rest.erase(at, marker.size());
    strAnnounceReceived = std::move(rest);
  } else {
    received = std::string(url);
  }
}

bool URLSchemeReceiver::OnMessage(std::string_view method, std::string_view value) {
  if (method != "Receive") return false;
  Receive(value);
  return true;
}

}  // namespace gn
