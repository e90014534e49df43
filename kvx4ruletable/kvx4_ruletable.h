#pragma once
// Rule data core: the column definition and the rule table manager.
#include "error_reports.h"
#include "kvx4_modules.h"
#include "ruletablemanager.h"
#include "termdata.h"
