#pragma once
// Error reports: the message helpers every part calls, and the error handler that GUI entry points wrap
// around their work.
#include "kvx4ruletable_global.h"

#include <QGuiApplication>
#include <QString>
#include <internal_exception.h>
#include <type_traits>

namespace KVX4RuleTable {

// Shows text in an error box, with an arrow override cursor while it is open.
KVX4RULETABLE_EXPORT void ErrorMessage(const QString& text);
// text in the local 8-bit encoding.
KVX4RULETABLE_EXPORT void ErrorMessage(const char* text);
KVX4RULETABLE_EXPORT void ErrorMessageExc(const InternalException& e);
KVX4RULETABLE_EXPORT void ErrorMessageStatus(int status);
KVX4RULETABLE_EXPORT void UnknownErrorMessageExc();

// Reports an exception caught by the error handler and restores the override cursor once.
KVX4RULETABLE_EXPORT void reportCaughtException(std::exception_ptr error);

// The error handler: runs work; an exception leaving it is reported (InternalException with its message,
// anything else with the default message), the override cursor is restored once, and failureResult is
// returned instead.
template <typename Work, typename Result = std::invoke_result_t<Work>>
Result runInErrorHandler(Work&& work, Result failureResult)
{
    try {
        return work();
    } catch (...) {
        reportCaughtException(std::current_exception());
    }
    return failureResult;
}

// The error handler for work without a result: true when the work finished, false when it failed.
template <typename Work>
bool runInErrorHandler(Work&& work)
{
    try {
        work();
        return true;
    } catch (...) {
        reportCaughtException(std::current_exception());
    }
    return false;
}

} // namespace KVX4RuleTable
