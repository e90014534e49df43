#pragma once
// Filter-table widgets: the sort/filter proxy with a value filter per column, the table view with a
// filter box per header section, and the check-box list combo box.
#include "bcheckboxlist.h"
#include "filterheaderview.h"
#include "filterpopup.h"
#include "filterproxymodel.h"
#include "filtervalueorder.h"
#include "isupportfilterheader.h"
#include "tableviewwithfilterboxesheader.h"
