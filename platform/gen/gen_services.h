#pragma once
// Low-level services: logging, the error sound, internal checks, message keys, unit names,
// window-system state and InternalException.
#include "gen_checks.h"
#include "gen_gui.h"
#include "gen_log.h"
#include "gen_nls.h"
#include "internal_exception.h"
