#pragma once
// Data-definition service (namespace KVX4DataDef): the suppliers of a data root and their rule sets per
// rule kind, storing, DPRS rule-type names, display-name translators, designs and the test functions.
#include "datadef_database.h"
#include "datadef_design.h"
#include "datadef_proxybase.h"
#include "datadef_translators.h"
#include "datadef_types.h"
#include "singletone_manager.h"
