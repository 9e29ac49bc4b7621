#pragma once
// Where the client's frame tasks run: the game's one task host. The first
// step of a started task runs inside Start; later steps run in the frame's
// task pass. Start answers an empty handle when no task can run.

#include "engine/tasks/task.h"

namespace gn::ClientTasks {

engine::TaskHandle Start(engine::Task task);

}  // namespace gn::ClientTasks
