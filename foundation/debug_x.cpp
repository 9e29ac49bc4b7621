/*
 * Sends finished text to the platform logger at three levels, with kTAG as a separate argument,
 * not joined to the message here.
 */
#include "foundation/debug_x.h"

#include "engine/log/logger.h"

namespace gn::Ext {

void DebugX::Log(std::string_view message) { engine::Logger::Log(engine::LogType::Log, kTAG, message); }

void DebugX::LogWarning(std::string_view message) {
  engine::Logger::Log(engine::LogType::Warning, kTAG, message);
}

void DebugX::LogError(std::string_view message) { engine::Logger::Log(engine::LogType::Error, kTAG, message); }

}  // namespace gn::Ext
