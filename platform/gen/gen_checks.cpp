/*
 * Logs a failed check before a fatal one throws InternalException, so the record exists even if
 * the exception ends the program; a soft failure returns to its caller, and a zero status does
 * nothing.
 */
#include "gen_checks.h"
#include "gen_log.h"

void gen__internal_check_failed(const char* expression, const char* module, int line)
{
    gen__log_write("INTERNAL", "(%s) at %s %d\n", expression, module, line);
    gen__err_sound();
    gen__log_status_check(0, 0, 0);
    throw InternalException(InternalException::InternalCheckFailed);
}

void gen__internal_check_soft_failed(const char* expression, const char* module, int line)
{
    gen__log_write("INTERNAL", "(%s) at %s %d\n", expression, module, line);
    gen__err_sound();
}

void gen__internal_status_check(int status, const char* module, int line)
{
    if (status == 0)
        return;
    gen__log_status_check(status, module, line);
    throw InternalException(status);
}
