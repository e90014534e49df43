#pragma once
// DPRS rule table widgets: the table models of the seven DPRS rule types.
#include "kvx4_dprstable.h"
#include "kvx4_ruletablewidgets.h"

#include "dprstablemodels.h"
