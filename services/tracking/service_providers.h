#pragma once
// Chooses the providers of the outside services at start-up by the host
// setting GN_SERVICE_PROVIDERS: "test" installs the scripted analytics
// service (connected, placements with content), attribution tracker and
// crash reporter that stand in for a device's; anything else puts back the
// desktop ones, which record on the machine and send nothing.

#include <string_view>

namespace gn {

inline constexpr const char* kServiceProvidersSetting = "GN_SERVICE_PROVIDERS";

void InstallServiceProviders(std::string_view choice);
// Reads the host setting and installs by it.
void InstallServiceProviders();

}  // namespace gn
