#pragma once
// The server-synchronised clock lives with the shell.
#include "app/shell/time_control.h"
