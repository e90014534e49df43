/*
 * Routes log text into a list while the object lives; the sink captures this, so the destructor
 * must unset it before the list goes.
 */
#include "logcapture.h"

#include <gen_services.h>

#include <string>

namespace TestSupport {

LogCapture::LogCapture()
{
    gen__log_set_sink([this](const std::string&, const std::string& text) {
        mLines.append(QString::fromStdString(text));
    });
}

LogCapture::~LogCapture()
{
    gen__log_set_sink(nullptr);
}

bool LogCapture::logged(const QString& text) const
{
    for (const QString& line : mLines) {
        if (line.contains(text))
            return true;
    }
    return false;
}

} // namespace TestSupport
