#pragma once
// Soldering widgets: the soldering table model.
#include "kvx4_soldering.h"
#include "kvx4_ruletablewidgets.h"

#include "solderingtablemodel.h"
