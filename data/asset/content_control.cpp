/*
 * Keeps one control per name for the life of the process and lets it take the row count of its
 * table on opening. The table's type is looked up once, at construction, so opening again
 * refreshes the count but not the table.
 */
#include "data/asset/content_control.h"

#include <map>

#include "data/asset/asset_table_map.h"

namespace gn {
namespace {

std::map<std::string, std::unique_ptr<ContentControl>>& Controls() {
  static std::map<std::string, std::unique_ptr<ContentControl>> controls;
  return controls;
}

}  // namespace

ContentControl::ContentControl(std::string name, std::string table) : name_(std::move(name)), table_(std::move(table)) {
  if (table_.empty()) return;
  for (auto& entry : AssetTableMap::Build(Channel::ANDROID)) {
    if (entry.serverKey == table_) {
      type_ = std::move(entry.type);
      break;
    }
  }
}

void ContentControl::Open() {
  Close();
  // An unknown or unopened table counts as 0 rows, and the control still becomes opened.
  count_ = type_ && type_->IsOpened() ? type_->Count() : 0;
  opened_ = true;
}

void ContentControl::Close() {
  opened_ = false;
  count_ = 0;
}

ContentControl& ContentControl::Get(const std::string& name, const std::string& table) {
  auto& slot = Controls()[name];
  // `table` matters only on the first call for a name; later calls get the existing control
  // whatever they pass.
  if (!slot) slot = std::make_unique<ContentControl>(name, table);
  return *slot;
}

ContentControl* ContentControl::Find(const std::string& name) {
  auto found = Controls().find(name);
  return found == Controls().end() ? nullptr : found->second.get();
}

}  // namespace gn
