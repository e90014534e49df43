#pragma once
// The C functions of the data-definition service. Strings are zero-terminated, in the local 8-bit
// encoding; every function works on SingleToneManager::GetInstance(). 0 is success.
#include "kvx4datadef_export.h"

// Size of the buffer kvx4__proxybase_eda_zvq_pkg_type_description writes into.
#define KVX4_PKG_TYPE_DESCRIPTION_SIZE 512

extern "C" {

// Writes the description of a package type (a classification condition name) into `description`, a
// buffer of KVX4_PKG_TYPE_DESCRIPTION_SIZE bytes: the description from package_types.json, else the
// name itself; cut at a character boundary to fit and always zero-terminated. Non-zero only for a null
// buffer.
KVX4DATADEF_EXPORT int kvx4__proxybase_eda_zvq_pkg_type_description(const char* name, char* description);

// Classifies every component of the design named by `argument` (a name from getTestArgument) with the
// supplier's classification rules; the results stay in the service (lastTestResults).
KVX4DATADEF_EXPORT int kvx4__proxybase_set_package_type(const char* supplier, const char* argument);

// Matches the board items of the default design against the supplier's DPRS rules of a type ("Component",
// ... "Label"): each item gets the first rule that matches it.
KVX4DATADEF_EXPORT int kvx4__proxybase_dprs_run_test(const char* supplier, const char* typeName);

// As kvx4__proxybase_dprs_run_test for the one rule of `condition`: every item it matches.
KVX4DATADEF_EXPORT int kvx4__proxybase_cond_dprs_run_test(const char* supplier, const char* typeName,
                                                          const char* condition);

} // extern "C"
