#pragma once
// DPRS rule table widgets: the table models of the seven DPRS rule types, their cell editors and the
// DPRS editor.
#include "kvx4_dprstable.h"
#include "kvx4_ruletablewidgets.h"

#include "dprseditor.h"
#include "dprstableitemdelegate.h"
#include "dprstablemodels.h"
