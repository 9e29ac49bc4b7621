#pragma once
// A control over one master-data table, as the start-up opens it: until its
// feature builds it out, a control is a named wrapper that, when opened,
// takes the row count of its table (none for controls that read no table).
// The controls are kept by name, created once per process.

#include <cstdint>
#include <memory>
#include <string>

#include "data/asset/table_decoder.h"

namespace gn {

class ContentControl {
 public:
  ContentControl(std::string name, std::string table);

  const std::string& Name() const { return name_; }
  const std::string& Table() const { return table_; }
  // Closes first, then opens over the table as it is now.
  void Open();
  void Close();
  bool IsOpened() const { return opened_; }
  int32_t Count() const { return count_; }
  int32_t Version() const { return version_; }
  void SetVersion(int32_t version) { version_ = version; }

  // The control of that name (created on first use with its table's name).
  static ContentControl& Get(const std::string& name, const std::string& table = {});
  // Null when no control of that name was created.
  static ContentControl* Find(const std::string& name);

 private:
  std::string name_;
  std::string table_;
  std::unique_ptr<ITableType> type_;
  bool opened_ = false;
  int32_t count_ = 0;
  int32_t version_ = 0;
};

}  // namespace gn
