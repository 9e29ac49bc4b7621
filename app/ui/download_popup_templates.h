#pragma once
// The templates of a song's download: "System/Popup_Gauge" (the progress
// gauge), "System/Popup_Gauge_Failed" (the retry question after a failed
// download) and "Custom/Popup_Download_Confirm" (the size question).

namespace gn {

void RegisterDownloadPopupTemplates();

}  // namespace gn
