/*
 * Turns texts, status numbers and caught exceptions into one modal error box. Every helper ends in
 * ErrorMessage(const QString&), and reportCaughtException picks the helper by exception type.
 */
#include "error_reports.h"
#include "ploxqmessagebox.h"

#include <QCursor>

namespace KVX4RuleTable {

void ErrorMessage(const QString& text)
{
    PloxQMessageBox box;
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    // Lies on top of any cursor already set, and the restore after exec uncovers that one again.
    QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    box.exec();
    QGuiApplication::restoreOverrideCursor();
}

void ErrorMessage(const char* text)
{
    // A null text opens an empty box.
    ErrorMessage(QString::fromLocal8Bit(text ? text : ""));
}

void ErrorMessageExc(const InternalException& e)
{
    ErrorMessage(e.getMessage());
}

void ErrorMessageStatus(int status)
{
    ErrorMessage(QStringLiteral("Internal exception. status = %1").arg(status, 0, 10, QLatin1Char(' ')));
}

void UnknownErrorMessageExc()
{
    ErrorMessage(InternalException::getDefaultMsg());
}

void reportCaughtException(std::exception_ptr error)
{
    try {
        // Rethrowing makes the stored exception's type available to the catch clauses; error must
        // not be null.
        std::rethrow_exception(error);
    } catch (const InternalException& e) {
        ErrorMessageExc(e);
    } catch (...) {
        UnknownErrorMessageExc();
    }
    // ErrorMessage has already removed its own arrow, so this takes off a cursor the failed work
    // left set.
    QGuiApplication::restoreOverrideCursor();
}

} // namespace KVX4RuleTable
