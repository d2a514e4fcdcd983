#pragma once
// CLI11 without the standard stream objects' start-up (see no_stream_objects.h).
#include "cli/no_stream_objects.h"
// The line above comes first.
#include <CLI/CLI.hpp>
