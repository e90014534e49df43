#pragma once
// Collects the log lines written while it lives.
#include <QString>
#include <QStringList>

namespace TestSupport {

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return mLines; }
    void clear() { mLines.clear(); }
    QString joined() const { return mLines.join(QString()); }
    // True when a line contains `text`.
    bool logged(const QString& text) const;

private:
    QStringList mLines;
};

} // namespace TestSupport
