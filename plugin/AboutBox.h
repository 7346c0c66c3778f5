// The About command.
#pragma once

#include "PluginExport.h"

/// Shows the About box, owned by the host's main window; does nothing before setInfo.
void TW_HOST_CALL showAbout();
