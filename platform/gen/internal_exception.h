#pragma once
// The one exception type of the system: an integer code, and a readable message for it.
#include <QString>
#include <exception>

#include "kvx4gen_export.h"

class KVX4GEN_EXPORT InternalException : public std::exception
{
public:
    explicit InternalException(int code);

    int getCode() const { return mCode; }
    // A readable text for the code; always names the code.
    QString getMessage() const;
    // The text shown for a failure that carries no code of ours.
    static QString getDefaultMsg();

    const char* what() const noexcept override;

    // Code thrown by a failed fatal internal check.
    static constexpr int InternalCheckFailed = 876001;

private:
    int mCode;
    QByteArray mWhat;
};
