#pragma once
// The store's screens built in code: the store popup "Custom/Popup_Store"
// with its tabs, header, lists, grids, item views and cell templates.

namespace gn {

void RegisterStoreTemplates();

}  // namespace gn
