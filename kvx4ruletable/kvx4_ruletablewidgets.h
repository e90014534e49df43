#pragma once
// Widgets of the rule-table editors: model, proxy, rule filter, view, delegate, value entry, editor frame.
#include "editorbehaviour.h"
#include "error_reports.h"
#include "kvx4_modules.h"
#include "lineedit.h"
#include "ploxqmessagebox.h"
#include "rulefilter.h"
#include "ruletableeditor.h"
#include "ruletableitemdelegate.h"
#include "ruletablemodel.h"
#include "ruletablesortfilterproxymodel.h"
#include "ruletableview.h"
#include "cmpclasseditor.h"
