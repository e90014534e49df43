#pragma once
#include "pageframe.h"

#include <gen_gui.h>

class QButtonGroup;
class QRadioButton;
class QTableWidget;
class QLabel;

namespace KVX4DataDef {
class SingleToneManager;
}

// Page 2: where the data comes from (data root, suppliers and their rule files, the test design) and the
// display units.
class SettingsPage : public PageFrame
{
    Q_OBJECT
public:
    explicit SettingsPage(KVX4DataDef::SingleToneManager* service, QWidget* parent = nullptr);

    // Reads the suppliers and their rule counts from the service again.
    void reload();
    // Shows the units without emitting unitsRequested.
    void setUnits(gen_units_enum units);
    QTableWidget* supplierTable() const { return mSuppliers; }
    // How the data root is open (a working copy, or in place), shown under its path.
    void setRootNote(const QString& note);
    QLabel* dataRootLabel() const { return mDataRoot; }
    QLabel* rootNoteLabel() const { return mRootNote; }

signals:
    void unitsRequested(gen_units_enum units);

private:
    KVX4DataDef::SingleToneManager* mService;
    QLabel* mDataRoot;
    QLabel* mRootNote;
    QLabel* mDesign;
    QRadioButton* mImperial;
    QRadioButton* mMetric;
    QButtonGroup* mGroup = nullptr;
    QTableWidget* mSuppliers;
};
