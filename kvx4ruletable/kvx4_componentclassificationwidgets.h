#pragma once
// Component classification widgets: the classification table model and cell editors.
#include "kvx4_componentclassification.h"
#include "kvx4_ruletablewidgets.h"

#include "cmpclassitemdelegate.h"
#include "cmpclasstablemodel.h"
#include "cmpclasseditor.h"
