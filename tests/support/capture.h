#pragma once
// Error capture and display units for the rule table suites.
#include "logcapture.h"

#include <brimel_generics.h>

#include <QStringList>

namespace TestSupport {

// Captures log lines, error boxes and the error sound while alive.
class Capture
{
public:
    Capture();
    ~Capture();

    QStringList lines() const { return mLog.lines(); }
    QStringList boxes() const { return mBoxes; }
    int sounds() const;
    bool logged(const QString& text) const { return mLog.logged(text); }

private:
    LogCapture mLog;
    QStringList mBoxes;
    int mSoundsAtStart;
};

// The display units an editor would report.
class UnitsProvider : public BrimelGenerics::UnitsSensitiveEntity_Interface
{
public:
    explicit UnitsProvider(int units = 0) : mValue(static_cast<BrimelGenerics::Units::UnitsEnum>(units)) {}
    BrimelGenerics::Units::UnitsEnum getUnits() const override { return mValue; }
    void setUnits(const BrimelGenerics::Units::UnitsEnum& units) override { mValue = units; }

private:
    BrimelGenerics::Units::UnitsEnum mValue;
};

} // namespace TestSupport
