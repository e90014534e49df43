#pragma once
// Soldering widgets: the soldering table model, its cell editors and the soldering editor.
#include "kvx4_soldering.h"
#include "kvx4_ruletablewidgets.h"

#include "solderingeditor.h"
#include "solderingitemdelegate.h"
#include "solderingtablemodel.h"
