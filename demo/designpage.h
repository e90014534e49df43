#pragma once
#include "pageframe.h"

#include <gen_gui.h>

#include <QString>

class QTableWidget;
class QTabWidget;

namespace KVX4DataDef {
class SingleToneManager;
}

// Page 0: the components and board items of the design the tests run against, read through the
// data-definition service. Lengths follow the display units.
class DesignPage : public PageFrame
{
    Q_OBJECT
public:
    explicit DesignPage(KVX4DataDef::SingleToneManager* service, QWidget* parent = nullptr);

    // Reads the service's default design again.
    void reload();
    void setUnits(gen_units_enum units);

    QString designName() const { return mDesignName; }
    // Why the design could not be shown; empty when it is shown.
    QString errorText() const { return mError; }
    QTableWidget* componentTable() const { return mComponents; }
    QTableWidget* itemTable() const { return mItems; }

private:
    void fillLengths();

    KVX4DataDef::SingleToneManager* mService;
    gen_units_enum mUnits = GEN_UNITS_IMPERIAL;
    QString mDesignName;
    QString mDescription;
    QString mError;
    QString mSummary;
    QTabWidget* mTabs;
    QTableWidget* mComponents;
    QTableWidget* mItems;
};
