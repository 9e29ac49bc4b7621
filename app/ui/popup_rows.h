#pragma once
// What the facade's two row tables (system popups, feature notices) share: a
// row looked up by its operation, the parameters made from a row's locale
// codes, and a result handler that takes no arguments.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/ui/popup.h"
#include "app/ui/view_control.h"

namespace gn::popup_rows {

// The row of an operation that the facade's own code names; a missing one is
// a fault of that code.
template <class RowT>
const RowT& Require(const RowT* row, std::string_view table, std::string_view operation) {
  if (!row) throw std::logic_error("no " + std::string(table) + " " + std::string(operation));
  return *row;
}

// Icon, title, message, OK and Cancel from the row's locale codes; a message
// code of 0 takes `message`.
template <class RowT>
std::shared_ptr<Popup::Params> ParamsOf(const RowT& row, std::string_view message = {}) {
  auto p = std::make_shared<Popup::Params>();
  p->icon = ViewControl::Text(row.icon);
  p->title = ViewControl::Text(row.title);
  p->message = row.message ? ViewControl::Text(row.message) : std::string(message);
  p->btnOkText = ViewControl::Text(row.ok);
  p->btnCancelText = ViewControl::Text(row.cancel);
  return p;
}

inline Popup::OnResultCallback Plain(ViewControl::PlainCallback callback) {
  if (!callback) return {};
  return [cb = std::move(callback)](Popup*, Popup::Result&) { cb(); };
}

}  // namespace gn::popup_rows
