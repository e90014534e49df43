#pragma once
// Internal checks. Each takes the module name that log lines carry ("kvx4_ruletable", ...).
//   KVX4_CHECK(module, expr)          fatal: log "(expr) at module line", sound, status check (0, 0),
//                                     throw InternalException(876001)
//   KVX4_SOFT_CHECK(module, expr)     soft: log and sound, then continue; evaluates to the check's result
//   KVX4_STATUS_CHECK(module, status) a non-zero service status: status check, throw InternalException(status)
#include "internal_exception.h"
#include "kvx4gen_export.h"

[[noreturn]] KVX4GEN_EXPORT void gen__internal_check_failed(const char* expression, const char* module, int line);
KVX4GEN_EXPORT void gen__internal_check_soft_failed(const char* expression, const char* module, int line);
KVX4GEN_EXPORT void gen__internal_status_check(int status, const char* module, int line);

#define KVX4_CHECK(module, expr) \
    do { \
        if (!(expr)) \
            gen__internal_check_failed(#expr, (module), __LINE__); \
    } while (0)

#define KVX4_CHECK_TEXT(module, expr, text) \
    do { \
        if (!(expr)) \
            gen__internal_check_failed((text), (module), __LINE__); \
    } while (0)

#define KVX4_SOFT_CHECK(module, expr) \
    (static_cast<bool>(expr) ? true : (gen__internal_check_soft_failed(#expr, (module), __LINE__), false))

#define KVX4_STATUS_CHECK(module, status) gen__internal_status_check((status), (module), __LINE__)
