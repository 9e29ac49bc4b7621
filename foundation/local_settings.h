#pragma once
// Settings kept out of the program text (keys, addresses of a local run): the
// environment variable of that name, else the last line "NAME=value" of
// settings.conf in the data folder (white space around the name, the "=" and
// the value ignored); empty when neither holds one. Values are never logged.

#include <string>

namespace gn {

std::string ReadLocalSetting(const char* name);

}  // namespace gn
