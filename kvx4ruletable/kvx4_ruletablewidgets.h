#pragma once
// Widgets of the rule-table editors.
#include "error_reports.h"
#include "kvx4_modules.h"
#include "ploxqmessagebox.h"
#include "lineedit.h"
