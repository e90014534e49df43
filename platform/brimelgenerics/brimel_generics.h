#pragma once
// Rule-set library (namespace BrimelGenerics): rule sets, conditions, terms, rules, rule tables,
// units conversion, permitted options, string-list filters, a text-file reader and the JSON files.
#include "brimel_atomic_file_writer.h"
#include "brimel_condition.h"
#include "brimel_lead_rule.h"
#include "brimel_lead_rule_condition.h"
#include "brimel_lead_rule_table.h"
#include "brimel_lead_rules_set.h"
#include "brimel_permitted_options.h"
#include "brimel_rule_set_json.h"
#include "brimel_string_list_filter.h"
#include "brimel_term.h"
#include "brimel_types.h"
#include "brimel_units.h"
#include "brimel_util_helpers.h"
#include "brimel_wildcard.h"
