/*
 * Maps an integer code to a readable sentence and keeps a local 8-bit copy of it, made once at
 * construction, for what() to hand out. getMessage() builds its text anew from the code on each
 * call.
 */
#include "internal_exception.h"

// mCode must stay declared before mWhat: members are initialised in declaration order, and
// getMessage() already reads mCode while mWhat is being filled.
InternalException::InternalException(int code)
    : mCode(code), mWhat(getMessage().toLocal8Bit())
{
}

QString InternalException::getMessage() const
{
    switch (mCode) {
    case InternalCheckFailed:
        return QStringLiteral("An internal check failed (code %1). The operation was not completed; "
                              "the log names the check.").arg(mCode);
    case 2:
        return QStringLiteral("The data could not be stored (code %1). See the log for the file.").arg(mCode);
    case 3:
        return QStringLiteral("The data could not be read (code %1). See the log for the file.").arg(mCode);
    case 4:
        return QStringLiteral("Unknown supplier, rule type or design (code %1).").arg(mCode);
    // Save refusals and failures of the data-definition service (its Status codes).
    case 877006:
        return QStringLiteral("The rule set could not be written (code %1). The file on disk is unchanged and "
                              "the changes are kept unsaved; the log names the file.").arg(mCode);
    case 877010:
        return QStringLiteral("Nothing was saved: a rule-set file changed on disk since it was read (code %1). "
                              "The changes are kept unsaved; the log names the file.").arg(mCode);
    case 877011:
        return QStringLiteral("Nothing was saved: a rule-set file that was read as broken is not replaced "
                              "without asking (code %1). The changes are kept unsaved; the log names the file.")
            .arg(mCode);
    // A code without a case still gets a text that names it: 5 gives "Internal exception (code
    // 5)."
    default:
        return QStringLiteral("Internal exception (code %1).").arg(mCode);
    }
}

QString InternalException::getDefaultMsg()
{
    return QStringLiteral("An unexpected error occurred. The operation was not completed.");
}

// The pointer refers to bytes owned by this object, so it is usable only while the exception
// lives. No text is built here, which suits noexcept.
const char* InternalException::what() const noexcept
{
    return mWhat.constData();
}
