#pragma once
// The emblem list the game keeps in its package: "gn/image/emblem/loading.csv"
// (three header records, then one record per group emblem: id, code, index,
// address) with the emblem pictures beside it. The game reads it at its first
// start, before any group table has been downloaded; each address carries the
// built-in version "b=1", so its picture is read from the package too.

#include <string>

namespace gn::content {

// The list file's place under the package's folder.
constexpr const char* kBuiltInEmblemList = "gn/image/emblem/loading.csv";

// Writes the list and its pictures under `folder` from the group and major
// group tables of `sourceFolder`, as the game's group catalogue lists them:
// one emblem per group with an emblem index, and one per major group (coded
// 100000 + its code, described by its first group). False with `error` set on
// unreadable tables or a failed write.
bool WriteBuiltInEmblems(const std::string& folder, const std::string& sourceFolder, std::string* error);

}  // namespace gn::content
