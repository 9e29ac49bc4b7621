/*
 * Maps the three facade levels to the platform logger's record types and passes the text on
 * without a tag argument.
 */
#include "foundation/debug_k.h"

#include "engine/log/logger.h"

namespace gn::Kelma::detail {

void Write(Level level, std::string_view text) {
  switch (level) {
    case Level::Info: engine::Logger::Log(engine::LogType::Log, text); return;
    case Level::Warning: engine::Logger::Log(engine::LogType::Warning, text); return;
    case Level::Error: engine::Logger::Log(engine::LogType::Error, text); return;
  }
}

}  // namespace gn::Kelma::detail
