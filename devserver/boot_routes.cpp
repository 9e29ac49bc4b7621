/*
 * Registers two GET routes: a manifest put together for each request, from the default text or the
 * configured override, and a fixed maintenance page.
 */
#include "devserver/boot_routes.h"

#include <httplib.h>


namespace gn::devserver {

// The address is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
std::string ManifestText(const std::string& baseUrl, bool encryptAnswers) {
  return std::string("{\"ActiveVersion_Android\":\"\",\"ActiveVersion_IOS\":\"\",") + "\"ServerUrl\":\"" + baseUrl +
         "/api\",\"TermsVersion\":\"1\",\"MusicRankServerUrl\":\"" + baseUrl + "/ranking/\",\"Cryption\":\"" +
         (encryptAnswers ? "1" : "0") +
         "\",\"OfferwallSuffix\":\"\",\"MaintenanceUrl\":\"\",\"ProbabilityUrl\":\"\",\"DateOfBirth\":\"1\","
         "\"furl_jp\":\"\",\"furl_zh\":\"\",\"TesterIp\":[]}";
}

// The handler keeps its own copy of the config, but whatever the two callbacks refer to must live
// as long as the routes do.
void AddBootRoutes(httplib::Server& http, BootRouteConfig config) {
  // Server codes and versions are plain names: letters, digits, '_', '-', '.'.
  http.Get(R"(/manifest/([A-Za-z0-9_\-]+)/version/([0-9.]+)\.txt)",
           [config](const httplib::Request&, httplib::Response& res) {
             const std::string base = config.baseUrl();
             std::string text = config.manifestOverride ? config.manifestOverride() : std::string();
             if (text.empty()) {
               text = ManifestText(base, config.encryptAnswers);
             } else {
               // The search resumes behind the inserted address, so inserted text is not scanned
               // again and the loop ends.
               for (size_t at = text.find("{base}"); at != std::string::npos; at = text.find("{base}", at + base.size()))
                 text.replace(at, 6, base);
             }
             res.set_content(text, "text/plain");
           });
  http.Get(R"(/maintenance/([A-Za-z0-9_\-.]+))", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html><body>maintenance</body></html>", "text/html");
  });
}

}  // namespace gn::devserver
